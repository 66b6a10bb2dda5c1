// The program's arguments: mode, path, geometry and delimiter, and the
// usage text shown when they do not fit.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kd5817/block_header.h"

namespace kd {

enum class Mode { Encode, EncodeSplit, Decode, Test };

struct Options {
  Mode mode = Mode::Encode;
  std::string path;  // as given
  int cols = kDefaultCols;
  int rows = kDefaultRows;
  char delimiter = kDefaultDelimiter;
};

inline bool IsEncoding(Mode mode) { return mode == Mode::Encode || mode == Mode::EncodeSplit; }

// The arguments after the program name; nothing when the usage is to be shown.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args);

// The usage text, CR LF line ends.
std::string_view UsageText();

}  // namespace kd
