// The settings window: the colours change on the screen at once, behind the
// window too; the sort order steps; texts are edited, cleaned and checked;
// a new packet directory lists its packets.
#include <gtest/gtest.h>

#include "reader_fixture.h"

namespace {

using namespace reader_test;
using readerunit::ColourPreset;
using readerunit::PresetColours;
namespace role = readerunit::role;

TEST(SettingsWindow, AColourChangeShowsAtOnceOnEveryRowOfTheScreen) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys;
  keys.Key(kF2);
  const size_t opened = keys.Look();
  keys.Key(kRight);
  const size_t green = keys.Look();
  // The scheme is GREEN by now, so the first Left goes back to CYAN and the second on to BLUE.
  keys.Key(kLeft).Key(kLeft);
  const size_t blue = keys.Look();
  keys.Key(kEsc);
  const size_t closed = keys.Look();
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[opened], 8), "║     ┌──────────────────────────── Settings ────────────────────────────┐     ║");
  EXPECT_EQ(Row(seen[opened], 10), "║     │ Colours            CYAN                                          │     ║");
  EXPECT_EQ(Row(seen[opened], 11), "║     │ Sort order         NUMBER                                        │     ║");
  EXPECT_EQ(Row(seen[opened], 12), "║     │ Text extension     PAS                                           │     ║");
  const struct {
    size_t at;
    ColourPreset preset;
  } looks[] = {{opened, ColourPreset::Cyan}, {green, ColourPreset::Green}, {blue, ColourPreset::Blue},
               {closed, ColourPreset::Blue}};
  // The first four cells lie outside the window: column 3 of rows 2 to 4, and the status row. They
  // have to change while the window is still open, not when it closes. The last look expects BLUE
  // again after Esc, so closing must keep the colour.
  for (const auto& look : looks) {
    const readerunit::ColourScheme& colours = PresetColours(look.preset);
    const console::Screen& screen = seen[look.at];
    EXPECT_EQ(screen.At(2, 3).attr, colours[role::kListFrame]) << "the heading";
    EXPECT_EQ(screen.At(4, 3).attr, colours[role::kListRows]) << "a row";
    EXPECT_EQ(screen.At(3, 3).attr, colours[role::kBar]) << "the highlight";
    EXPECT_EQ(screen.At(25, 1).attr, colours[role::kBody]) << "the status row";
    // Row 10, column 9 is the first letter of "Colours" inside the window; once the window is
    // closed, that cell belongs to the list behind it.
    if (look.at != closed) {
      EXPECT_EQ(screen.At(10, 9).attr, colours[role::kBody]) << "the window";
    }
  }
  EXPECT_EQ(Row(seen[blue], 10), "║     │ Colours            BLUE                                          │     ║");
  EXPECT_EQ(settings.scheme, PresetColours(ColourPreset::Blue));
}

TEST(SettingsWindow, TextsAreEditedCleanedAndCheckedBeforeTheyAreTaken) {
  Collection c;
  fs::create_directory(c.dir / "other");
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys;
  // The highlight starts on the colours, so one Down reaches the sort order, and Right steps it
  // from NUMBER, order 0, to FROM, order 1.
  keys.Key(kF2).Key(kDown).Key(kRight);                           // sort: FROM
  keys.Key(kDown).Key(kEnter).Key(kCtrlY).Key("*.txt").Key(kEnter);  // extension
  keys.Key(kDown).Key(kEnter).Key(kCtrlY).Key("lpt2x").Key(kEnter);  // printer
  // Two Downs pass over the packet directory to the extraction directory. The path does not exist,
  // so the entry is refused and the highlight stays there, ready for the Enter of the next
  // attempt.
  keys.Key(kDown).Key(kDown).Key(kEnter).Key(kCtrlY).Key((c.dir / "nowhere").string()).Key(kEnter);
  const size_t refused = keys.Look();
  keys.Key(kEnter).Key(kCtrlY).Key((c.dir / "other").string()).Key(kEnter);
  // Up goes to the packet directory, which is why that setting must still equal the collection's
  // path at the end.
  keys.Key(kUp).Key(kEnter).Key("X").Key(kEsc);  // an edit left with Esc keeps the old text
  const size_t edited = keys.Look();
  keys.Key(kEsc);
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[refused], 16).rfind("║     │ Not a directory: " + (c.dir / "nowhere").string() + " ", 0), 0u)
      << Row(seen[refused], 16);
  EXPECT_EQ(Row(seen[edited], 11), "║     │ Sort order         FROM                                          │     ║");
  EXPECT_EQ(settings.sortOrder, 1);
  EXPECT_EQ(settings.textExtension, "TXT");
  EXPECT_EQ(settings.printer.substr(0, 3), "LPT");
  EXPECT_EQ(settings.packetDirectory, c.packets.string());
  // An accepted directory is stored in DOS form, so it is turned back into the host's spelling
  // before it is compared.
  EXPECT_EQ(ShownPathOf(settings.extractDirectory), (c.dir / "other").string());
}

TEST(SettingsWindow, ANewPacketDirectoryListsItsPackets) {
  Collection c;
  fs::create_directory(c.dir / "second");
  // The file holds BETA.VSK's bytes under another name, hence the title, the 4 members and the
  // 1012 bytes expected below.
  testing_support::WriteFileBytes(c.dir / "second" / "ONLY.VSK", BetaPacket());
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys;
  keys.Key(kF2);
  // Four Downs go from the colours past sort order, text extension and printer to the packet
  // directory.
  for (int i = 0; i < 4; ++i) keys.Key(kDown);
  keys.Key(kEnter).Key(kCtrlY).Key((c.dir / "second").string()).Key(kEnter).Key(kEsc);
  const size_t listed = keys.Look();
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_NE(Row(seen[listed], 1).find(" VESK Reader : " + (c.dir / "second").string() + " "), std::string::npos)
      << Row(seen[listed], 1);
  EXPECT_EQ(Row(seen[listed], 3), "║ ONLY.VSK     Sorting and mice                                4       1012    ║");
  // A blank second row shows that the packets of the first directory are gone from the list.
  EXPECT_EQ(Row(seen[listed], 4), "║                                                                              ║");
  EXPECT_EQ(ShownPathOf(settings.packetDirectory), (c.dir / "second").string());
}

}  // namespace
