// F2 on the packet list: the colour preset, the sort order, the text
// extension, the printer and the packet and extraction directories, each
// change on the screen at once and kept in READER.INI at exit.
#pragma once
#include <functional>

#include "reader/reader_run.h"

namespace reader {

// `redrawBelow` draws the screen under the window again, in new colours.
// True when the packet directory was changed (this run's packets with it).
bool RunSettingsWindow(ReaderRun& run, const std::function<void()>& redrawBelow);

}  // namespace reader
