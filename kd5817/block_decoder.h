// Modes D and T: scan, check, and decode or test every block of the text,
// in block-number order whatever order the text holds them in.
#pragma once
#include "kd5817/kd_run.h"
#include "kd5817/text_source.h"

namespace kd {

// The whole decode (D) or test (T) of `text`; in D mode the output is
// created in the current directory.
void DecodeFile(KdRun& run, TextSource& text);

}  // namespace kd
