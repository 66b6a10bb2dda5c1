// vesk in a real terminal: the title typed on the bottom row, the metadata
// window filled in, Esc in the window, and the run's lines left on the
// normal screen afterwards.
#include "tmux_harness.h"
#include "vesk_support.h"

using namespace vesk_test;
using tmux_harness::Quoted;
using TmuxSession = tmux_harness::Terminal;

namespace {

// The frame characters take three bytes each in UTF-8, so std::string(n, c) cannot repeat them. A
// count of zero or below gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Start() is for what needs a screen and keys; the inherited Vesk() takes its input from a string
// and serves to build a packet beforehand. A test waits for each prompt before it sends the
// answer, and for Ended() before it reads the packet.
class VeskTerminal : public VeskRun {
 protected:
  void SetUp() override {
    if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
    VeskRun::SetUp();
  }
  // vesk with `args` in the work folder; its exit code goes to the file "status".
  std::unique_ptr<TmuxSession> Start(const std::string& args) {
    // The semicolon before echo lets a failing run record its code too. The sleep keeps the pane
    // open, so that the lines left on the normal screen can still be read. `args` goes in
    // unquoted, for the shell to split into words.
    const std::string command = "cd " + Quoted(Work().string()) + " && env -u PKTMP TMPDIR=" +
                                Quoted(Temp().string()) + " " + Quoted(PROGRAM_VESK) + " " + args +
                                "; echo $? > " + Quoted((scratch_ / "status").string()) + "; sleep 3600";
    return std::make_unique<TmuxSession>(command);
  }
  // The shell writes the status only after vesk has returned, so from then on the packet and the
  // screen rows are final.
  bool Ended() { return tmux_harness::WaitForExitStatus(scratch_ / "status"); }
  // The window's frame row with its centred title, as the 80-column screen shows it.
  static std::string FrameTop(const std::string& fileName) {
    const std::string title = " Filename : " + fileName + " ";
    // The frame is 76 columns wide with its corners, 74 between them. For A.PAS the title has 18
    // characters: left is (76 - 19) / 2 = 28 and 28 remain on the right. An odd length puts the
    // extra dash on the left. Lengths are in bytes, so the name must be ASCII.
    const int left = (76 - int(title.size() + 1)) / 2;
    return "  ┌" + Repeat("─", left) + title + Repeat("─", 76 - 2 - left - int(title.size())) + "┐";
  }
  // A seven-character prompt, 66 columns of value and the leading space fill the 74 columns inside
  // the frame. `value` must be ASCII and at most 66 long, as a longer one would wrap the unsigned
  // padding count.
  static std::string FieldRow(const std::string& prompt, const std::string& value) {
    return "  │ " + prompt + value + std::string(66 - value.size(), ' ') + "│";
  }
};

TEST_F(VeskTerminal, TitleAndMetadataTypedInTheTerminalEndUpInTheHeaders) {
  // Neither file has a VESK= line, which is what brings up the metadata window for each.
  Put("A.PAS", "program a;\n");
  Put("B.PAS", "program b;\n");
  auto term = Start("/A PKT A.PAS B.PAS");
  ASSERT_TRUE(term->WaitForText("ENTER VESK TITLE :")) << term->Screen();
  EXPECT_EQ(term->Row(25), "ENTER VESK TITLE :");
  term->Keys("'my title'");
  ASSERT_TRUE(term->WaitForText("MY TITLE")) << term->Screen();
  EXPECT_EQ(term->Row(25), "ENTER VESK TITLE : MY TITLE");
  term->Keys("Enter");

  ASSERT_TRUE(term->WaitForText(" Filename : A.PAS ")) << term->Screen();
  EXPECT_EQ(term->Row(6), FrameTop("A.PAS"));
  EXPECT_EQ(term->Row(8), FieldRow("From : ", ""));
  EXPECT_EQ(term->Row(9), FieldRow("Subj : ", "A.PAS"));
  EXPECT_EQ(term->Row(10), FieldRow("Keys : ", ""));
  // The first key typed in Subj replaces the offered A.PAS, so the header holds "Sorting" alone.
  // From is stored in capitals, and the space between the keys becomes a comma: SORT,STRINGS.
  term->Keys("guest Enter Sorting Enter 'sort strings' Enter");

  // The second file offers the first one's author.
  ASSERT_TRUE(term->WaitForText(" Filename : B.PAS ")) << term->Screen();
  EXPECT_EQ(term->Row(8), FieldRow("From : ", "GUEST"));
  // The first Enter accepts the offered GUEST, "Bee" replaces B.PAS, and the last Enter leaves
  // Keys empty.
  term->Keys("Enter Bee Enter Enter");
  ASSERT_TRUE(Ended()) << term->Screen();

  const std::vector<std::string> rows = term->Rows();
  const std::vector<std::string> expected = {
      "VESK v1.0  Snippet packet archiver", "Adding files to Archive (PKT.VSK)", "VESK Title : MY TITLE",
      "Updating PKT.VSK", "A.PAS (0001)", "  Stored (100%)", "B.PAS (0002)", "  Stored (100%)"};
  // Fatal, because the iterator range below would run past the end of a shorter screen. Only the
  // leading rows are compared.
  ASSERT_GE(rows.size(), expected.size()) << term->Screen();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + long(expected.size())), expected);
  EXPECT_EQ(testing_support::ReadFileBytes(scratch_ / "status"), "0\n");

  const std::vector<writer_test::Member> members = Members("PKT.VSK");
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].header.from.Str(), "GUEST");
  EXPECT_EQ(members[0].header.subject.Str(), "Sorting");
  EXPECT_EQ(members[0].header.keys.Str(), "SORT,STRINGS");
  EXPECT_EQ(members[1].header.from.Str(), "GUEST");
  EXPECT_EQ(members[1].header.subject.Str(), "Bee");
  EXPECT_EQ(members[1].header.keys.Str(), "");
  EXPECT_EQ(Title("PKT.VSK").title.Str(), "MY TITLE");
}

TEST_F(VeskTerminal, AccentedLettersAreTypedAndShiftTabGoesBackAField) {
  Put("A.PAS", "program a;\n");
  auto term = Start("/A PKT A.PAS");
  ASSERT_TRUE(term->WaitForText("ENTER VESK TITLE :")) << term->Screen();
  term->Keys("'Café crème'");
  // Upper-cased as code page 437 does it: é has a capital there, è not.
  ASSERT_TRUE(term->WaitForText("CAFÉ CREME")) << term->Screen();
  EXPECT_EQ(term->Row(25), "ENTER VESK TITLE : CAFÉ CREME");
  term->Keys("Enter");
  ASSERT_TRUE(term->WaitForText(" Filename : A.PAS ")) << term->Screen();
  // From, then Subj, back to From with Shift-Tab, then on through Subj to Keys.
  term->Keys("guest Tab 'Crème brûlée £5' BTab");
  ASSERT_TRUE(term->WaitForText("│ Subj : Crème brûlée £5    ")) << term->Screen();
  // "señor" replaces the "guest" already in From; the second Enter passes Subj without typing,
  // which must keep the text entered before Shift-Tab.
  term->Keys("señor Enter Enter '€sort' Enter");
  ASSERT_TRUE(Ended()) << term->Screen();

  const std::vector<writer_test::Member> members = Members("PKT.VSK");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].header.from.Str(), "SE\xa5OR");  // code page 437 capitals
  // Subj keeps its case, unlike From and the title. The literal is split after \x82 and \x9c
  // because a hex escape swallows every hex digit that follows: "\x82e" would be read as one
  // character.
  EXPECT_EQ(members[0].header.subject.Str(), "Cr\x8ame br\x96l\x82" "e \x9c" "5");
  EXPECT_EQ(members[0].header.keys.Str(), "SORT") << "the euro sign has no code page 437 glyph";
  EXPECT_EQ(Title("PKT.VSK").title.Str(), "CAF\x90 CREME");
}

TEST_F(VeskTerminal, EscInTheWindowAnsweredYesLeavesTheOldPacket) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\none\n");
  // ONE.PAS carries its own metadata and the "\r" keeps the title empty, so this run needs no
  // terminal. If it failed there would be no old packet to compare with, hence the fatal check.
  ASSERT_EQ(Vesk({"/A", "PKT", "ONE.PAS"}, "\r").exitCode, 0);
  const std::string before = Bytes("PKT.VSK");
  Put("A.PAS", "program a;\n");
  auto term = Start("/A PKT A.PAS");
  ASSERT_TRUE(term->WaitForText("ENTER VESK TITLE :")) << term->Screen();
  term->Keys("Enter");
  ASSERT_TRUE(term->WaitForText(" Filename : A.PAS ")) << term->Screen();
  term->Keys("Escape");
  ASSERT_TRUE(term->WaitForText("Quit Processing ??  (Y/N) [N]")) << term->Screen();
  term->Keys("y");
  ASSERT_TRUE(Ended()) << term->Screen();
  // The answer is taken like a file and the engine stops at its first progress check.
  const std::vector<std::string> rows = term->Rows();
  // A.PAS gets number 0002 since the old packet holds one member. It is still announced after the
  // Y, and the cancel line follows only once freezing has begun.
  const std::vector<std::string> expected = {
      "VESK v1.0  Snippet packet archiver", "Adding files to Archive (PKT.VSK)", "VESK Title :",
      "Updating PKT.VSK", "Quit Processing ??  (Y/N) [Y]", "A.PAS (0002)", "  Freezing  :",
      "Canceled on request, old archive was restored"};
  ASSERT_GE(rows.size(), expected.size()) << term->Screen();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + long(expected.size())), expected);
  // The whole file is compared, so a changed title or header would show as well as a lost member.
  EXPECT_EQ(Bytes("PKT.VSK"), before);
}

TEST_F(VeskTerminal, EscDuringCompressionCancelsAndLeavesTheOldPacket) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\none\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "ONE.PAS"}, "\r").exitCode, 0);
  const std::string before = Bytes("PKT.VSK");
  // Large enough that its compression is still running when the Esc is read.
  std::string big = "{VESK=ME,Big,BIG}\n";
  // 100003 is prime, so the numbers do not repeat within 100003 lines, which keeps the text from
  // compressing too quickly. At about 11 bytes a line the loop runs some 367,000 times and the
  // product nears 2.9 billion, more than a 32-bit int holds; hence the long long.
  for (long long i = 0; big.size() < 4000000; ++i) big += "line " + std::to_string(i * 7919 % 100003) + "\n";
  Put("BIG.PAS", big);
  auto term = Start("/A PKT BIG.PAS");
  ASSERT_TRUE(term->WaitForText("ENTER VESK TITLE :")) << term->Screen();
  term->Keys("Enter");
  ASSERT_TRUE(term->WaitForText("Compress BIG.PAS (Y/N/Q) [N]")) << term->Screen();
  // Both keys go in one call, so that the Esc is there early in the compression. Waiting for a
  // screen text in between could let the file finish first.
  term->Keys("y Escape");
  ASSERT_TRUE(Ended()) << term->Screen();
  // The newlines on both sides demand a whole row of its own, wherever on the screen it stands.
  EXPECT_NE(term->Screen().find("\nCanceled on request, old archive was restored\n"), std::string::npos)
      << term->Screen();
  EXPECT_EQ(Bytes("PKT.VSK"), before);
}

}  // namespace
