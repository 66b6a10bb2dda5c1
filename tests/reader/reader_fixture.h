// Test helper for the reader's screens: the packet list run over the test
// collection on a scripted console that keeps the screen at every key it
// reads, and the rows of those screens.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "reader/packet_list.h"
#include "reader/reader_run.h"
#include "readerunit/colour_scheme.h"
#include "readerunit/reader_settings.h"
#include "reader_collection.h"
#include "screen_at_keys.h"
#include "test_support.h"

namespace reader_test {

using namespace reader_collection;

constexpr char kEnter[] = "\r", kEsc[] = "\x1b", kUp[] = "\x1b[A", kDown[] = "\x1b[B", kEnd[] = "\x1b[F";
constexpr char kF1[] = "\x1bOP", kF2[] = "\x1bOQ", kF3[] = "\x1bOR", kF4[] = "\x1bOS", kF6[] = "\x1b[17~";
constexpr char kLeft[] = "\x1b[D", kRight[] = "\x1b[C", kCtrlY[] = "\x19";

// Keys for a run, and the places in them where the screen is looked at.
class KeyScript {
 public:
  KeyScript& Key(const std::string& bytes) {
    keys_ += bytes;
    afterEsc_ = bytes == kEsc;
    return *this;
  }
  // The screen as everything so far left it: a key that no screen acts on
  // follows, and the screen when it is asked for is the one. After a lone
  // Esc two follow: the console reads the key after an Esc with it, before
  // the Esc has been acted on.
  size_t Look() {
    if (afterEsc_) keys_ += kF6;
    const size_t at = keys_.size();
    keys_ += kF6;
    afterEsc_ = false;
    return at;
  }
  const std::string& Keys() const { return keys_; }

 private:
  std::string keys_;
  bool afterEsc_ = false;
};

// Settings as a run with READER.INI found would start: the CYAN preset,
// extraction into `out`.
inline readerunit::ReaderSettings SettingsFor(const Collection& c) {
  readerunit::ReaderSettings settings;
  settings.scheme = readerunit::PresetColours(readerunit::ColourPreset::Cyan);
  settings.packetDirectory = c.packets.string();
  settings.extractDirectory = c.out.string();
  return settings;
}

// Runs the packet list over `directory` on an 80 x 25 scripted console fed
// `keys`, which must end the list with Esc; the screens at each byte read.
inline std::vector<console::Screen> RunReader(const fs::path& directory, readerunit::ReaderSettings& settings,
                                              const KeyScript& keys) {
  screen_test::KeyedConsole keyed = screen_test::MakeKeyedConsole(keys.Keys() + kEsc);
  reader::ReaderRun run{*keyed.con, settings, directory.string()};
  reader::RunPacketList(run);
  return *keyed.seen;
}

// A directory setting (full, in DOS form) as the host spells it.
inline std::string ShownPathOf(const std::string& setting) { return reader::DirectoryOf(setting); }

// Row `row` as glyphs, trailing blanks dropped.
inline std::string Row(const console::Screen& screen, int row) {
  std::string text = screen_test::GlyphRow(screen, row, 1, screen.Cols());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The top row of a list screen with `title` centred on its frame.
inline std::string TitleRow(const std::string& title, int width = 80) {
  const int length = static_cast<int>(title.size()) + 2;
  const int start = (width - (length + 1)) / 2 + 2;  // as WindowTitle centres it
  std::string row = "╔";
  for (int col = 2; col < start; ++col) row += "═";
  row += " " + title + " ";
  for (int col = start + length; col < width; ++col) row += "═";
  return row + "╗";
}

inline std::vector<std::string> Rows(const console::Screen& screen, int top, int bottom) {
  std::vector<std::string> rows;
  for (int r = top; r <= bottom; ++r) rows.push_back(Row(screen, r));
  return rows;
}

}  // namespace reader_test
