// The reader's run: the console, the settings READER.INI keeps, the packet
// directory of this run, and the scheme colours its screens take.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "readerunit/reader_settings.h"

namespace reader {

// The scheme colours by what the reader's screens use them for.
namespace role {
constexpr int kBody = 0;       // window bodies and normal text
constexpr int kHighlight = 2;  // highlighted text and the progress bar
constexpr int kTitle = 3;      // window titles
constexpr int kValue = 4;      // highlighted values and key names
constexpr int kBar = 5;        // the highlighted row of a list
constexpr int kEntry = 6;      // an entry field
constexpr int kListFrame = 7;  // a list's frame, heading and hints
constexpr int kListRows = 8;   // a list's rows
}  // namespace role

struct ReaderRun {
  console::Console& con;
  readerunit::ReaderSettings& settings;
  std::string directory;  // where this run's packets are

  console::Attr Colour(int role) const { return settings.scheme[static_cast<size_t>(role)]; }
};

// A path as the operator reads it on this host: "/" between its parts.
std::string ShownPath(std::string_view path);
// The last part of a path.
std::string FileNameOf(std::string_view path);
// The packet directory a setting or an argument names, without a trailing
// separator (the root stays "/").
std::string DirectoryOf(std::string_view setting);

}  // namespace reader
