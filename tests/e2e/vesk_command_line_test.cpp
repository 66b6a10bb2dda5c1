// vesk's command line end to end: switches in either case and either form,
// invalid options, no mode, missing packets and the packet name's extension.
#include "vesk_support.h"

using namespace vesk_test;

namespace {

// Runs vesk as a whole program and checks three things: the printed text, the exit code and the
// packet left in the folder Work(). The string after the arguments is what the user types, so
// "T\r" enters the title T and "\r" just presses Enter at the title. MakePacket builds the
// starting packet through vesk itself, so a broken /A also fails the tests that begin with it.
// Names, Members, Title and Bytes then look at the packet on disk, which shows damage that the
// printed text would not.
class VeskCommandLine : public VeskRun {
 protected:
  // A packet PKT.VSK with two members whose files carry their metadata lines.
  void MakePacket(const std::string& packet = "PKT") {
    Put("ONE.PAS", "{VESK=ME,First,ONE}\r\none\r\n");
    Put("TWO.PAS", "{VESK=ME,Second,TWO}\r\ntwo\r\n");
    // A fatal assertion leaves only this helper, so the calling test still runs on without its
    // packet.
    ASSERT_EQ(Vesk({"/A", packet, "ONE.PAS", "TWO.PAS"}, "T\r").exitCode, 0);
  }
};

TEST_F(VeskCommandLine, RunsThatEndBeforeTheOperationPrintExactly) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int exitCode;
  };
  // The expected text omits the banner, which the loop puts in front. Asking for usage, or giving
  // too little to act on, ends with 0, while an operation on a missing packet ends with 1.
  const Case cases[] = {
      {{}, Usage(), 0},
      {{"/?"}, Usage(), 0},
      {{"-h", "PKT", "X.PAS"}, Usage(), 0},
      {{"/A", "PKT", "/X"}, "/X is an invalid option\n" + Usage(), 0},
      {{"/A"}, Usage(), 0},
      {{"PKT"}, "No Action (PKT.VSK)\n" + Usage(), 0},
      {{"PKT", "X.PAS"}, Usage(), 0},
      {{"/U", "MISSING"}, "Update Title in VESK file (MISSING.VSK)\nError reading VESK Header in MISSING.VSK\n", 1},
      {{"/D", "MISSING", "1"}, "Delete files in Archive (MISSING.VSK)\nError reading VESK Header in MISSING.VSK\n", 1},
      {{"/F", "MISSING"}, "Freshen File in Archive (MISSING.VSK)\nCan't find archive (MISSING.VSK) to freshen\n", 1},
  };
  for (const Case& c : cases) {
    const testing_support::RunResult run = Vesk(c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(run.out, kBanner + c.out) << line;
    EXPECT_EQ(run.exitCode, c.exitCode) << line;
    // Opening a missing packet for /U, /D or /F must not create it as a side effect.
    EXPECT_FALSE(std::filesystem::exists(Work() / "MISSING.VSK")) << line;
  }
  // Covers the rows naming PKT, above all "/A PKT /X", where the invalid option has to stop the
  // run before anything is added.
  EXPECT_FALSE(std::filesystem::exists(Work() / "PKT.VSK"));
}

TEST_F(VeskCommandLine, SwitchLettersInEitherCaseAndFormAreAlike) {
  Put("X.PAS", "{VESK=ME,Ex,EX}\r\nx\r\n");
  const testing_support::RunResult lower = Vesk({"/a", "pkt", "x.pas"}, "\r");
  const std::string first = Bytes("PKT.VSK");
  // Without this the second run would update the first run's packet instead of creating one, and
  // the outputs could not be compared.
  std::filesystem::remove(Work() / "PKT.VSK");
  const testing_support::RunResult upper = Vesk({"-A", "PKT", "*.PAS"}, "\r");
  // Equal output also means that pkt and x.pas are shown in upper case, and that the mask *.PAS
  // reports its one match like the plain name.
  EXPECT_EQ(lower.out, upper.out);
  EXPECT_NE(lower.out.find("Adding files to Archive (PKT.VSK)\n"), std::string::npos) << lower.out;
  EXPECT_EQ(Names("PKT.VSK"), std::vector<std::string>{"X.PAS"});
  // The member's date is the time of its preparation: compare what does not move.
  EXPECT_EQ(first.size(), Bytes("PKT.VSK").size());
}

TEST_F(VeskCommandLine, JoinedSwitchesGiveAddWithConfirmation) {
  Put("X.PAS", "{VESK=ME,Ex,EX}\r\nx\r\n");
  // Enter answers the title, then Y answers the question that /C adds for the file.
  const testing_support::RunResult run = Vesk({"/A/C", "PKT", "X.PAS"}, "\rY");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Adding files to Archive (PKT.VSK)\n"), std::string::npos);
  // The prompt ends in "[Y]", and two backspaces put the cursor back on the default letter, so the
  // typed answer overwrites it.
  EXPECT_NE(run.out.find("Compress X.PAS (Y/N/A/Q) [Y]\b\bY\n"), std::string::npos) << run.out;
  EXPECT_EQ(Names("PKT.VSK"), std::vector<std::string>{"X.PAS"});
}

TEST_F(VeskCommandLine, DeleteWinsOverAdd) {
  MakePacket();
  // /A comes first and still loses, so the order of the switches does not decide. The 1 is
  // therefore a member number, here ONE.PAS, and not a file to add.
  const testing_support::RunResult run = Vesk({"/A", "/D", "PKT", "1"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, std::string(kBanner) + "Delete files in Archive (PKT.VSK)\nVESK Title : T\n"
                         "Updating PKT.VSK\n  Deleting ONE.PAS\n");
  EXPECT_EQ(Names("PKT.VSK"), std::vector<std::string>{"TWO.PAS"});
  EXPECT_EQ(Title("PKT.VSK").memberCount, 1);
}

TEST_F(VeskCommandLine, SwitchLettersInsidePathsAreNotSwitches) {
  MakePacket();
  std::filesystem::create_directories(Work() / "src" / "d");
  Put("src/d/ONE.PAS", "{VESK=ME,One again,ONE}\r\nnew one\r\n");
  // Both paths contain "/d", and the absolute one even starts with a slash. Read as /D, either
  // would turn the run into a delete, since delete wins over add.
  const testing_support::RunResult run = Vesk({"/A", "PKT", "src/d/ONE.PAS", (Work() / "src/d/ONE.PAS").string()}, "\r");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("Adding files to Archive (PKT.VSK)\n"), std::string::npos) << run.out;
  // The same file given twice replaces the old ONE.PAS in its place, without adding a second
  // member.
  EXPECT_EQ(Names("PKT.VSK"), (std::vector<std::string>{"ONE.PAS", "TWO.PAS"}));
  EXPECT_EQ(Members("PKT.VSK").front().content, "new one\r\n");
}

TEST_F(VeskCommandLine, NoModeLeavesThePacketAsItWas) {
  MakePacket();
  const std::string before = Bytes("PKT.VSK");
  const testing_support::RunResult run = Vesk({"PKT"});
  EXPECT_EQ(run.out, std::string(kBanner) + "No Action (PKT.VSK)\n" + Usage());
  EXPECT_EQ(Bytes("PKT.VSK"), before);
}

TEST_F(VeskCommandLine, TitleOnlyIgnoresItsItems) {
  MakePacket();
  const size_t before = Bytes("PKT.VSK").size();
  const testing_support::RunResult run = Vesk({"/U", "PKT", "ONE.PAS"}, "NEW\r");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, std::string(kBanner) + "Update Title in VESK file (PKT.VSK)\nVESK Title : NEW\n");
  // The new title is added to the packet and the old one is not overwritten, so one update grows
  // the file by 129 bytes.
  EXPECT_EQ(Bytes("PKT.VSK").size(), before + 129);
  EXPECT_EQ(Title("PKT.VSK").title.Str(), "NEW");
  EXPECT_EQ(Names("PKT.VSK"), (std::vector<std::string>{"ONE.PAS", "TWO.PAS"}));
}

TEST_F(VeskCommandLine, PacketNameWithItsOwnExtensionKeepsIt) {
  MakePacket("PKT.OLD");
  EXPECT_TRUE(std::filesystem::exists(Work() / "PKT.OLD"));
  EXPECT_FALSE(std::filesystem::exists(Work() / "PKT.VSK"));
  EXPECT_EQ(Names("PKT.OLD"), (std::vector<std::string>{"ONE.PAS", "TWO.PAS"}));
}

TEST_F(VeskCommandLine, PacketsThatCannotBeUsedStopWithExitCode1) {
  std::filesystem::create_directory(Work() / "DIR.VSK");
  Put("JUNK.VSK", "hello, not a packet");
  // Members but no title record.
  Put("X.PAS", "x\r\n");
  // The engine is driven directly because a packet added through vesk gets a title. No title is
  // written between BeginBuild and EndBuild.
  PacketEngine builder;
  builder.BeginBuild(InWork("NOTITLE.VSK"));
  MemberHeader header;
  builder.FreezeFile(InWork("X.PAS"), header);
  builder.EndBuild();
  ASSERT_EQ(builder.PacketStatus, 0);
  const std::string untitled = Bytes("NOTITLE.VSK");

  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"/U", "DIR"}, "Update Title in VESK file (DIR.VSK)\nFailed to open DIR.VSK, ERROR: File access denied\n"},
      {{"/A", "JUNK", "X.PAS"}, "Adding files to Archive (JUNK.VSK)\nJUNK.VSK is not a valid VESK file\n"},
      {{"/D", "NOTITLE", "1"},
       "Delete files in Archive (NOTITLE.VSK)\nNOTITLE.VSK is not a valid VESK file or has a BAD VESK title header\n"},
  };
  for (const auto& [args, out] : cases) {
    const testing_support::RunResult run = Vesk(args, "\r");
    EXPECT_EQ(run.out, kBanner + out) << args[1];
    EXPECT_EQ(run.exitCode, 1) << args[1];
  }
  // A refused packet must keep its bytes, even when the file is not a packet at all.
  EXPECT_EQ(Bytes("JUNK.VSK"), "hello, not a packet");
  EXPECT_EQ(Bytes("NOTITLE.VSK"), untitled);
}

}  // namespace

namespace {

// Each argument is one item, blanks and all: a packet name with a blank
// names that packet, never two items.
TEST_F(VeskCommandLine, AnArgumentWithBlanksIsOneItem) {
  // MY.VSK is a decoy: if "my snippets/SPACE" were split at its blank, the run would work on this
  // packet.
  MakePacket("MY");
  const std::string mine = Bytes("MY.VSK");
  std::filesystem::create_directory(Work() / "my snippets");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::vector<std::string> names;  // of the packet the run must change
  };
  // The rows build on each other and must stay in order: the first creates ONE and TWO, the second
  // deletes member 1 and leaves TWO, and the third adds ONE again behind it.
  const Case cases[] = {
      {{"/A", "my snippets/SPACE", "ONE.PAS", "TWO.PAS"}, "T\r", {"ONE.PAS", "TWO.PAS"}},
      {{"/D", "my snippets/SPACE", "1"}, "", {"TWO.PAS"}},
      {{"/A /C", "my snippets/SPACE", "ONE.PAS"}, "\rY", {"TWO.PAS", "ONE.PAS"}},  // switches within an argument
  };
  for (const Case& c : cases) {
    const testing_support::RunResult run = Vesk(c.args, c.input);
    EXPECT_EQ(run.exitCode, 0) << c.args[0] << run.out;
    EXPECT_EQ(Names("my snippets/SPACE.VSK"), c.names) << c.args[0] << run.out;
    EXPECT_EQ(Bytes("MY.VSK"), mine) << c.args[0];
  }
  // A packet here would mean that the folder part of the name was lost.
  EXPECT_FALSE(std::filesystem::exists(Work() / "SPACE.VSK"));
}

// A file that masks cannot see (not an 8.3 name, or missing) is named in
// the report, and the run ends with code 1.
TEST_F(VeskCommandLine, AFileNotFoundIsNamedAndTheRunFails) {
  Put("my file.pas", "{VESK=ME,Spaced,SPACE}\r\nspaced\r\n");
  Put("X.PAS", "{VESK=ME,Ex,EX}\r\nx\r\n");
  // X.PAS does exist in Work(), so the last row shows that a bad folder is reported and not
  // dropped to find the file.
  const std::pair<const char*, const char*> cases[] = {
      {"my file.pas", "my file.pas: not an 8.3 name"},
      {"NOSUCH.PAS", "NOSUCH.PAS: not found"},
      {"nodir/X.PAS", "nodir/X.PAS: bad path name"},
  };
  for (const auto& [item, named] : cases) {
    // The good X.PAS comes first, yet one bad item fails the whole run and no packet is left.
    const testing_support::RunResult run = Vesk({"/A", "SNIP", "X.PAS", item}, "T\r");
    EXPECT_EQ(run.exitCode, 1) << item;
    EXPECT_NE(run.out.find("\r\nFailed because a file in the list "), std::string::npos) << run.out;
    // The newlines on both sides require the message to be a line of its own, with the item
    // spelled as it was typed.
    EXPECT_NE(run.out.find(std::string("\n") + named + "\n"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(Work() / "SNIP.VSK")) << item;
  }
}

}  // namespace
