// Test helper for the reader's screens: a collection of packets from the
// engine and from the tests' own builder (with a damaged packet, a message
// file and a file that is no packet), and the packet list run on a scripted
// console that keeps the screen at every key it reads.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "engine/content_id.h"
#include "engine/packet_builder.h"
#include "message_file_builder.h"
#include "reader/packet_list.h"
#include "reader/reader_run.h"
#include "readerunit/colour_scheme.h"
#include "readerunit/reader_settings.h"
#include "screen_at_keys.h"
#include "test_support.h"

namespace reader_test {

namespace fs = std::filesystem;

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

inline uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}

struct BuiltMember {
  std::string name, from, subject, keys, text;
  uint16_t date;
};

// A stored member with every descriptive field and its content identifier.
inline std::string MemberBytes(const BuiltMember& m) {
  MemberHeader h = packet_builder::StoredHeader(m.name, m.text);
  h.from.Assign(m.from);
  h.subject.Assign(m.subject);
  h.keys.Assign(m.keys);
  h.date = m.date;
  h.contentId = ContentId(reinterpret_cast<const uint8_t*>(m.text.data()), m.text.size());
  h.headerChecksum = HeaderChecksum(h);
  return packet_builder::Member(h, m.text);
}

// BETA.VSK's members, in packet order.
inline std::vector<BuiltMember> BetaMembers() {
  return {
      {"QSORT.PAS", "WIRTH", "Quick sort", "SORT,QUICK", "program qsort;\r\nbegin end.\r\n", DosDate(1994, 11, 5)},
      {"BSORT.PAS", "ADAMS", "Bubble sort", "SORT,BUBBLE", "program bsort;\r\n", DosDate(1993, 2, 1)},
      {"MOUSE.PAS", "KNUTH", "A mouse driver", "MOUSE,INT33", "uses dos;\r\n{ Interrupt 33h }\r\n",
       DosDate(1995, 7, 30)},
      {"WORDS.PAS", "ADAMS", "Counting words", "WORD,COUNT", "program words;\r\n", DosDate(1994, 1, 1)},
  };
}

inline std::string BetaPacket() {
  std::string bytes;
  for (const BuiltMember& m : BetaMembers()) bytes += MemberBytes(m);
  return bytes + std::string(1, '\0') + packet_builder::Title("Sorting and mice", 4);
}

// ALPHA.VSK (written by the engine, compressed), BETA.VSK (the tests' own
// builder), BROKEN.VSK (BETA cut inside its third header), OLDMSG.VSK (a
// message file of the older format) and README.VSK (plain text).
struct Collection {
  Collection() {
    fs::create_directory(packets);
    fs::create_directory(out);
    collection_builder::WritePacket(packets / "ALPHA.VSK",
                                    {{"ALPHA.VSK", "program alpha;\r\nwriteln('first');\r\n"},
                                     {"ALPHA.VSK", "program beta;\r\nwriteln('Interrupt');\r\n"}},
                                    "Engine written");
    const std::string beta = BetaPacket();
    testing_support::WriteFileBytes(packets / "BETA.VSK", beta);
    const size_t third = beta.find("MOUSE.PAS");
    testing_support::WriteFileBytes(packets / "BROKEN.VSK", beta.substr(0, third - 40));
    message_file_builder::Message message;
    message.text = "old text";
    testing_support::WriteFileBytes(packets / "OLDMSG.VSK",
                                    message_file_builder::PacketHeader(true, "1", "Old packet") +
                                        message_file_builder::MessageBytes(message));
    testing_support::WriteFileBytes(packets / "README.VSK", "This is no packet.\r\n");
    for (const auto& entry : fs::directory_iterator(packets))
      before[entry.path().filename().string()] = testing_support::ReadFileBytes(entry.path());
  }
  // Every packet still holds the bytes it held before the run.
  void ExpectUnchanged() const {
    std::map<std::string, std::string> now;
    for (const auto& entry : fs::directory_iterator(packets))
      now[entry.path().filename().string()] = testing_support::ReadFileBytes(entry.path());
    EXPECT_EQ(now, before);
  }

  testing_support::ScratchDir dir;
  fs::path packets = dir / "coll";
  fs::path out = dir / "out";
  std::map<std::string, std::string> before;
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
