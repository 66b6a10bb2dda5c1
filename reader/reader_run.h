// The reader's run: the console, the settings READER.INI keeps, the packet
// directory of this run, and the scheme colours its screens take.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "readerunit/reader_settings.h"

namespace reader {

// The reader's screens take their colours by the scheme's roles.
namespace role = readerunit::role;

struct ReaderRun {
  console::Console& con;
  readerunit::ReaderSettings& settings;
  std::string directory;  // where this run's packets are

  console::Attr Colour(size_t role) const { return settings.scheme[role]; }
};

// A path as the operator reads it on this host: "/" between its parts.
std::string ShownPath(std::string_view path);
// The last part of a path.
std::string FileNameOf(std::string_view path);
// The packet directory a setting or an argument names, without a trailing
// separator (the root stays "/").
std::string DirectoryOf(std::string_view setting);

}  // namespace reader
