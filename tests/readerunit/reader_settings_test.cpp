// READER.INI: the line parser, loading with its defaults, the printer
// check, writing the eight lines, and where the packet directory is looked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "screen_at_keys.h"
#include "test_support.h"
#include "textutil/printer.h"
#include "readerunit/colour_scheme.h"
#include "readerunit/packet_directory_search.h"
#include "readerunit/reader_settings.h"

namespace {

using readerunit::ColourPreset;
using readerunit::PresetColours;
using readerunit::ReaderSettings;

// A colour console, a scratch directory as the current one, and HOME and
// VESK pointing where no packet or READER.EXE can be found by accident.
class ReaderIni : public ::testing::Test {
 protected:
  // Entering the scratch directory first matters because loading looks for READER.INI in the
  // current directory. PATH and HOME share one empty folder, and VESK is cleared again before each
  // test because a value set by an earlier test would otherwise outlive it in the process
  // environment.
  void SetUp() override {
    keyed_.con->settings.displayKind = console::kVgaColour;
    dir_.Enter();
    std::filesystem::create_directory(dir_ / "home");
    setenv("HOME", (dir_ / "home").c_str(), 1);
    setenv("PATH", (dir_ / "home").c_str(), 1);
    unsetenv("VESK");
  }
  // Applies the lines in order to default-constructed settings and skips everything loading adds.
  // A field no line sets therefore shows its plain default here: a LightGray scheme and an empty
  // packet directory, where a loaded file gives Cyan and the current directory.
  ReaderSettings Parsed(std::initializer_list<const char*> lines) {
    ReaderSettings settings;
    for (const char* line : lines) readerunit::ApplySettingsLine(settings, *keyed_.con, line);
    return settings;
  }
  // Goes through the real file in the scratch directory, so the defaults filled in by loading are
  // part of the result. The bytes are written as given, which lets a test choose its own line
  // endings.
  ReaderSettings Loaded(const std::string& file) {
    testing_support::WriteFileBytes(dir_ / "READER.INI", file);
    ReaderSettings settings;
    readerunit::LoadReaderSettings(settings, *keyed_.con);
    return settings;
  }
  testing_support::ScratchDir dir_;
  screen_test::KeyedConsole keyed_ = screen_test::MakeKeyedConsole("");
};

// A file that exists but names no colour ends up Cyan, not the LightGray of untouched settings.
// The COLOR=RED behind the semicolon must leave no trace.
TEST_F(ReaderIni, SectionsAndCommentsAloneGiveCyanAndTheDefaults) {
  const ReaderSettings settings = Loaded("[READER]\r\n; a comment\r\n;COLOR=RED\r\n\r\n");
  EXPECT_EQ(settings.scheme, PresetColours(ColourPreset::Cyan));
  EXPECT_EQ(settings.sortOrder, 0);
  EXPECT_EQ(settings.textExtension, "PAS");
  EXPECT_EQ(settings.printer, "LPT1");
  EXPECT_TRUE(settings.additions);
  EXPECT_EQ(settings.packetDirectory, host::CurrentDirectory());
  EXPECT_EQ(settings.extractDirectory, host::CurrentDirectory());
}

// Values that are not recognised leave the field as it was: PINK keeps LightGray, xyz after Date
// keeps sort order 3, and maybe keeps the additions on. Long values are cut instead of refused,
// the extension to 8 characters (ABCDEFGHIJ gives ABCDEFGH) and the printer to 4 (lpt2x gives
// LPT2).
TEST_F(ReaderIni, KeysAndValuesAreReadInCapitals) {
  EXPECT_EQ(Parsed({"color=blue"}).scheme, PresetColours(ColourPreset::Blue));
  EXPECT_EQ(Parsed({"COLOR=PINK"}).scheme, PresetColours(ColourPreset::LightGray));
  EXPECT_EQ(Parsed({"SORT=Subject"}).sortOrder, 2);
  EXPECT_EQ(Parsed({"SORT=Date", "SORT=xyz"}).sortOrder, 3);
  EXPECT_EQ(Parsed({"SORT=from"}).sortOrder, 1);
  EXPECT_EQ(Parsed({"TEXTEXT=*.txt"}).textExtension, "*.TXT");
  EXPECT_EQ(Parsed({"TEXTEXT=ABCDEFGHIJ"}).textExtension, "ABCDEFGH");
  EXPECT_EQ(Parsed({"TEXTEXT="}).textExtension, "PAS");
  EXPECT_EQ(Parsed({"PRINTER=lpt2x"}).printer, "LPT2");
  EXPECT_FALSE(Parsed({"VESKADDS=false"}).additions);
  EXPECT_TRUE(Parsed({"VESKADDS=maybe"}).additions);
  EXPECT_TRUE(Parsed({"43/50=YES"}).lines43);
  EXPECT_FALSE(Parsed({"43/50=NO"}).lines43);
}

TEST_F(ReaderIni, MarksInsideALineAndStrayClosesAreConsumed) {
  // A comment after the value, a section in the middle, a close with no opening.
  EXPECT_EQ(Parsed({"COLOR=RED ; my colour"}).scheme, PresetColours(ColourPreset::Red));
  // With the bracketed part taken out, the two halves close up to COLOR, so the key still matches.
  EXPECT_EQ(Parsed({"COL[x]OR=GREEN"}).scheme, PresetColours(ColourPreset::Green));
  // A close without an opening takes the rest of the line with it. After RED that only loses the
  // junk, but at the start of the next line it loses the whole setting, so the default LightGray
  // remains.
  EXPECT_EQ(Parsed({"COLOR=RED]junk"}).scheme, PresetColours(ColourPreset::Red));
  EXPECT_EQ(Parsed({"}COLOR=RED"}).scheme, PresetColours(ColourPreset::LightGray));
  EXPECT_EQ(Parsed({"a}b{c}d]e[f"}).scheme, PresetColours(ColourPreset::LightGray));
}

// Spaces are not trimmed around the equals sign, so neither "SORT " nor " RED" matches anything.
// PKTS is created first so that a missing directory cannot be the reason the packet directory
// stays empty.
TEST_F(ReaderIni, SpacesBesideTheEqualsSignSetNothing) {
  std::filesystem::create_directory(dir_ / "PKTS");
  const ReaderSettings settings = Parsed({"VESKDIR = PKTS", "SORT =D", "COLOR= RED"});
  EXPECT_TRUE(settings.packetDirectory.empty());
  EXPECT_EQ(settings.sortOrder, 0);
  EXPECT_EQ(settings.scheme, PresetColours(ColourPreset::LightGray));
}

// The value is taken in capitals, so pkts is stored as PKTS. For the extract directory, a missing
// name, a plain file and a missing path above the current directory all fall back to the current
// directory.
TEST_F(ReaderIni, DirectoriesCountOnlyWhenTheyExist) {
  std::filesystem::create_directory(dir_ / "PKTS");
  testing_support::WriteFileBytes(dir_ / "AFILE", "x");
  const ReaderSettings settings = Parsed({"VESKDIR=pkts", "EXTRACTDIR=NOWHERE"});
  EXPECT_EQ(settings.packetDirectory, "PKTS");
  EXPECT_EQ(settings.extractDirectory, host::CurrentDirectory());
  EXPECT_EQ(Parsed({"EXTRACTDIR=AFILE"}).extractDirectory, host::CurrentDirectory());
  EXPECT_EQ(Parsed({"EXTRACTDIR=..\\..\\NOT-THERE"}).extractDirectory, host::CurrentDirectory());
}

// The display kind overrides both a named colour and the Cyan that loading an empty file would
// otherwise give. It must be set before the lines are applied, since the scheme is settled while
// they are read.
TEST_F(ReaderIni, ColoursOnAMonochromeDisplayAreMono) {
  keyed_.con->settings.displayKind = console::kVgaMonochrome;
  EXPECT_EQ(Parsed({"COLOR=BLUE"}).scheme, PresetColours(ColourPreset::Mono));
  EXPECT_EQ(Loaded("").scheme, PresetColours(ColourPreset::Mono));
  keyed_.con->settings.displayKind = 2;  // a colour adapter without the 8x8 font
  EXPECT_FALSE(Parsed({"43/50=TRUE"}).lines43);
}

TEST_F(ReaderIni, WritingAfterALoadWithoutColourWritesCyanAndTheEightLines) {
  std::filesystem::create_directory(dir_ / "OUT");
  ReaderSettings settings = Loaded("SORT=S\nTEXTEXT=TXT\nEXTRACTDIR=OUT\nVESKADDS=NO\n");
  readerunit::SaveReaderSettings(settings);
  const std::string here = host::CurrentDirectory();
  EXPECT_EQ(testing_support::ReadFileBytes(dir_ / "READER.INI"),
            "COLOR=CYAN\r\n43/50=NO\r\nSORT=SUBJECT\r\nTEXTEXT=TXT\r\nEXTRACTDIR=OUT\\\r\n"
            "PRINTER=LPT1\r\nVESKDIR=" + here + "\\\r\nVESKADDS=NO\r\n");
  // What was written reads back the same.
  ReaderSettings again;
  readerunit::LoadReaderSettings(again, *keyed_.con);
  EXPECT_EQ(again.sortOrder, 2);
  EXPECT_EQ(again.extractDirectory, "OUT\\");
  EXPECT_FALSE(again.additions);
  // The Mono scheme is written as a COLOR key with nothing after the equals sign.
  settings.scheme = PresetColours(ColourPreset::Mono);
  readerunit::SaveReaderSettings(settings);
  EXPECT_THAT(testing_support::ReadFileBytes(dir_ / "READER.INI"), ::testing::StartsWith("COLOR=\r\n"));
}

// No READER.INI is written here, so the search runs and the directory named by VESK is taken, in
// DOS form with a trailing backslash. The scheme stays LightGray because the change to Cyan
// belongs to loading an existing file.
TEST_F(ReaderIni, WithoutAFileThePacketDirectoryIsSearchedFor) {
  std::filesystem::create_directory(dir_ / "COLLECT");
  setenv("VESK", (dir_ / "COLLECT").c_str(), 1);
  ReaderSettings none;
  readerunit::LoadReaderSettings(none, *keyed_.con);
  EXPECT_EQ(none.packetDirectory, host::DosPathFromHost((dir_ / "COLLECT").string()) + "\\");
  EXPECT_EQ(none.scheme, PresetColours(ColourPreset::LightGray));
  // The search notice on the bottom row; READER.EXE is nowhere, so the file
  // would be the current directory's.
  EXPECT_EQ(screen_test::GlyphRow(keyed_.con->screen, 25, 1, 23), "..Searching for VESK ..");
  EXPECT_EQ(none.settingsFileName, host::CurrentDirectory() + "\\READER.INI");
}

// The steps build on each other to show the precedence. A VESK that names no directory is ignored,
// then a packet below HOME is found, and finally a valid VESK wins although that packet is still
// there. The packet holds a single byte, so its contents play no part in the search.
TEST_F(ReaderIni, PacketDirectoryFromTheVariableAFoundPacketOrTheCurrentDirectory) {
  EXPECT_EQ(readerunit::FindPacketDirectory(), host::CurrentDirectory());
  setenv("VESK", "NOT-A-DIR", 1);
  EXPECT_EQ(readerunit::FindPacketDirectory(), host::CurrentDirectory());
  std::filesystem::create_directory(dir_ / "home" / "PKTS");
  testing_support::WriteFileBytes(dir_ / "home" / "PKTS" / "DOS.VSK", "x");
  EXPECT_EQ(readerunit::FindPacketDirectory(),
            host::DosPathFromHost((dir_ / "home" / "PKTS").string()) + "\\");
  // A relative value is completed from the current directory, and its lower case is kept.
  setenv("VESK", "home", 1);
  EXPECT_EQ(readerunit::FindPacketDirectory(), host::CurrentDirectory() + "\\home\\");
}

TEST(PrinterCheck, PortsBeyondTheMachinesAreLptOne) {
  struct Case {
    const char* printer;
    int ports;
    const char* after;
    int selected;  // the program's printer port afterwards
  };
  // Only LPT3 on a two-port machine has its name rewritten. LPT2 with one port and LPT4 with three
  // keep their names while the selected port stays 1, so the stored name and the port in use can
  // differ.
  const Case cases[] = {
      {"LPT3", 2, "LPT1", 1}, {"LPT2", 2, "LPT2", 2}, {"LPT1", 2, "LPT1", 1},
      {"LPT2", 1, "LPT2", 1}, {"PRN", 2, "PRN", 1},   {"LPT4", 3, "LPT4", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.printer) + " with " + std::to_string(c.ports));
    // The printer is shared by the whole process. Without this reset, port 2 chosen by the second
    // row could carry over into the rows that follow and hide what the check itself selects.
    textutil::SelectPrinter(1);
    ReaderSettings settings;
    settings.printer = c.printer;
    readerunit::CheckPrinter(settings, c.ports);
    EXPECT_EQ(settings.printer, c.after);
    EXPECT_EQ(textutil::ThePrinter().Port(), c.selected);
  }
}

}  // namespace
