// F1 on any reader screen: the keys of that screen in a framed window,
// shown until a key is pressed.
#pragma once
#include <string_view>
#include <vector>

#include "reader/reader_run.h"

namespace reader {

// `lines` are "KEY         what it does"; at most the screen's rows less six.
void ShowHelp(ReaderRun& run, std::string_view screen, const std::vector<std::string_view>& lines);

}  // namespace reader
