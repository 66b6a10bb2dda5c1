// vesk /A and /F end to end: metadata lines and the window, the prepared
// content and its identifier, the size rule, confirmations, member numbers,
// replacement in place, the empty-packet question and freshening.
#include <chrono>

#include "vesk_support.h"

using namespace vesk_test;
using NameList = std::vector<std::string>;

namespace {

// Runs the built program with its answers typed ahead on standard input, then checks the output,
// the exit code and the packet as read back. The answers are used up in order: first the title,
// then whatever each file gives rise to. A source that starts with a metadata line opens no
// window, so tests about other matters use such files and need only the Enter for the title. Where
// a run must change nothing, the packet's bytes are taken beforehand and compared afterwards.
class VeskAdd : public VeskRun {};

TEST_F(VeskAdd, MetadataLineGivesTheHeaderFieldsAndIsLeftOutOfTheMember) {
  struct Case {
    const char* file;
    const char* from;
    const char* subject;
    const char* keys;
    const char* content;
  };
  // The first comma ends the author and the second ends the subject; the rest is keywords, commas
  // included, so "SORT, QUICK" stays whole. Blanks around a field are dropped, as " Title " shows,
  // and missing fields are stored empty.
  const Case cases[] = {
      {"{VESK=GUEST AUTHOR,Quick sort,SORT, QUICK}\r\nabc\r\n", "GUEST AUTHOR", "Quick sort", "SORT, QUICK", "abc\r\n"},
      {"VESK=\r\nbody", "", "", "", "body\r\n"},
      {"{VESK=Just the author}\nbody\n", "Just the author", "", "", "body\r\n"},
      // A comment opener before the mark is not part of the author.
      {"// VESK=ME, Title , A,B\nx", "ME", "Title", "A,B", "x\r\n"},
  };
  for (const Case& c : cases) {
    Put("X.PAS", c.file);
    // Each case gets a new packet, so a member left by the case before cannot satisfy the checks.
    std::filesystem::remove(Work() / "PKT.VSK");
    const testing_support::RunResult run = Vesk({"/A", "PKT", "X.PAS"}, "\r");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<writer_test::Member> members = Members("PKT.VSK");
    ASSERT_EQ(members.size(), 1u) << c.file;
    const MemberHeader& h = members[0].header;
    EXPECT_EQ(h.from.Str(), c.from) << c.file;
    EXPECT_EQ(h.subject.Str(), c.subject) << c.file;
    EXPECT_EQ(h.keys.Str(), c.keys) << c.file;
    EXPECT_EQ(h.packetName.Str(), "PKT.VSK");
    EXPECT_EQ(members[0].content, c.content) << c.file;
    EXPECT_EQ(Bytes("X.PAS"), c.file) << "the operator's file is never rewritten";
  }
}

TEST_F(VeskAdd, IdentifierIsTheRegisterOverThePreparedText) {
  Put("ABC.PAS", "{VESK=A,B,C}\r\nabc\r\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "ABC.PAS"}, "\r").exitCode, 0);
  // The prepared text is just abc, CR and LF, because the metadata line is taken out first. Any
  // change to the preparation changes this number.
  EXPECT_EQ(Members("PKT.VSK")[0].header.contentId, 0x134A8BBDu);
}

TEST_F(VeskAdd, LinesKeep255CharactersEndInCrLfAndStopAtCtrlZ) {
  const std::string longLine(300, 'L');
  // The literal is split after \x1a because a hex escape takes every hex digit that follows, and
  // the "af" of "after" would become part of it.
  Put("LONG.PAS", longLine + "\nsecond\rthird\r\nlast" + "\x1a" + "after the end\r\n");
  // No metadata line: the window keeps its defaults (three Enters).
  ASSERT_EQ(Vesk({"/A", "PKT", "LONG.PAS"}, "\r\r\r\r").exitCode, 0);
  // Of the 300 characters the last 45 are dropped, not wrapped onto a new line. A lone LF, a lone
  // CR and a CR LF each end one line, and the text cut off at Ctrl-Z still gets its line end.
  EXPECT_EQ(Members("PKT.VSK")[0].content, std::string(255, 'L') + "\r\nsecond\r\nthird\r\nlast\r\n");
}

TEST_F(VeskAdd, MetadataWindowFieldsAreStoredAndTheAuthorIsOfferedAgain) {
  Put("A.PAS", "program a;\n");
  Put("B.PAS", "program b;\n");
  // Title; then for A: author, subject, keywords; for B the author stays and Enter keeps it.
  const std::string input = "t\rguest\rSorting strings\rthe 3D graphics, and VGA/EGA modes\r\r\rmouse mouse\r";
  // The input divides into "t" for the title, three answers for A.PAS, then two bare Enters and
  // "mouse mouse" for B.PAS.
  const testing_support::RunResult run = Vesk({"/A", "PKT", "*.PAS"}, input);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<writer_test::Member> members = Members("PKT.VSK");
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].header.from.Str(), "GUEST");
  EXPECT_EQ(members[0].header.subject.Str(), "Sorting strings");
  // Blanks, commas and slashes all separate keywords. "the", "3D" and "and" are left out, and the
  // others are stored in capitals with commas between them.
  EXPECT_EQ(members[0].header.keys.Str(), "GRAPHICS,VGA,EGA,MODES");
  EXPECT_EQ(members[0].content, "program a;\r\n");
  EXPECT_EQ(members[1].header.from.Str(), "GUEST");
  // A bare Enter keeps the offered subject, which is the file's name.
  EXPECT_EQ(members[1].header.subject.Str(), "B.PAS");
  // A repeated keyword is kept twice.
  EXPECT_EQ(members[1].header.keys.Str(), "MOUSE,MOUSE");
  EXPECT_EQ(Title("PKT.VSK").title.Str(), "T");  // typed letters are upper case
}

TEST_F(VeskAdd, EscInTheWindowSkipsTheFileOrCancelsTheRun) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\none\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "ONE.PAS"}, "\r").exitCode, 0);
  const std::string before = Bytes("PKT.VSK");
  // Only A.PAS lacks a metadata line, so the Esc in the input meets its window and the letter
  // after it answers the quit question.
  Put("A.PAS", "program a;\n");
  Put("B.PAS", "{VESK=ME,Bee,B}\nb\n");

  // N: A.PAS is skipped, B.PAS still goes in.
  testing_support::RunResult run = Vesk({"/A", "PKT", "A.PAS", "B.PAS"}, "\r\x1bN");
  EXPECT_NE(run.out.find("Quit Processing ??  (Y/N) [N]\b\bN\n"), std::string::npos) << run.out;
  EXPECT_EQ(Names("PKT.VSK"), (NameList{"ONE.PAS", "B.PAS"}));

  // Y: the run is cancelled and the old packet stays as it was.
  Put("PKT.VSK", before);
  run = Vesk({"/A", "PKT", "A.PAS", "B.PAS"}, "\r\x1bY");
  // Cancelling is the operator's choice and ends with 0, unlike the end of input in the next test,
  // which ends with 1.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("\r\nCanceled on request, old archive was restored\n"), std::string::npos) << run.out;
  EXPECT_EQ(Bytes("PKT.VSK"), before);
}

TEST_F(VeskAdd, EndOfInputWhileTheWindowAsksPutsTheOldPacketBack) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\none\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "ONE.PAS"}, "\r").exitCode, 0);
  const std::string before = Bytes("PKT.VSK");
  Put("A.PAS", "program a;\n");
  // The one Enter goes to the title, so the input runs out at the window for A.PAS.
  const testing_support::RunResult run = Vesk({"/A", "PKT", "A.PAS"}, "\r");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("end of input"), std::string::npos) << run.err;
  EXPECT_EQ(Bytes("PKT.VSK"), before);
  // No file under either of these names may stay beside the packet after the failed run.
  EXPECT_FALSE(std::filesystem::exists(Work() / "PKT.)1("));
  EXPECT_FALSE(std::filesystem::exists(Work() / "PKT.)2("));
}

TEST_F(VeskAdd, FilesOf64000BytesOrMoreAreAskedAbout) {
  const std::string head = "{VESK=ME,Big,BIG}\r\n";
  // Pads to exactly `size` bytes, head included: 64000 takes 19 of head and 63981 of filling.
  // `size` must not be below the head's length, or the unsigned subtraction wraps. The filling is
  // one line, which preparation cuts to 255 characters, so the limit is measured on the file as it
  // stands and not on the prepared text.
  auto sized = [&](size_t size) { return head + std::string(size - head.size(), 'x'); };
  Put("BIG.PAS", sized(64000));
  Put("OK.PAS", sized(63999));
  testing_support::RunResult run = Vesk({"/A", "PKT", "BIG.PAS", "OK.PAS"}, "\rN");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("BIG.PAS is 64000 Bytes (64000 byte limit)\nCompress BIG.PAS (Y/N/Q) [N]\b\bN] BIG.PAS skipped ..\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("OK.PAS is"), std::string::npos);
  EXPECT_EQ(Names("PKT.VSK"), NameList{"OK.PAS"});

  run = Vesk({"/A", "PKT", "BIG.PAS"}, "\rY");
  // OK.PAS already holds number 1, so the accepted file becomes 0002.
  EXPECT_NE(run.out.find("Compress BIG.PAS (Y/N/Q) [N]\b\bY\nBIG.PAS (0002)\n"), std::string::npos) << run.out;
  EXPECT_EQ(Names("PKT.VSK"), (NameList{"OK.PAS", "BIG.PAS"}));  // new files follow the members
}

TEST_F(VeskAdd, ConfirmationAnsweredAllTakesTheRestWithoutAsking) {
  for (const char* name : {"A.PAS", "B.PAS", "C.PAS"}) Put(name, std::string("{VESK=ME,") + name + ",X}\nx\n");
  // After the title, N refuses A.PAS and A accepts B.PAS together with everything after it.
  const testing_support::RunResult run = Vesk({"/A", "/C", "PKT", "*.PAS"}, "\rNA");
  ASSERT_EQ(run.exitCode, 0);
  // A refused file uses up no number: B.PAS is second in the list but becomes 0001.
  EXPECT_NE(run.out.find("Compress A.PAS (Y/N/A/Q) [Y]\b\bN\nCompress B.PAS (Y/N/A/Q) [Y]\b\bA\nB.PAS (0001)\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Compress C.PAS"), std::string::npos);
  EXPECT_EQ(Names("PKT.VSK"), (NameList{"B.PAS", "C.PAS"}));
  EXPECT_EQ(Title("PKT.VSK").memberCount, 2);
}

TEST_F(VeskAdd, QuitAtTheConfirmationCancelsTheRun) {
  Put("A.PAS", "{VESK=ME,A,X}\nx\n");
  const testing_support::RunResult run = Vesk({"/A", "/C", "NEWPKT", "A.PAS"}, "\rQ");
  EXPECT_EQ(run.exitCode, 0);
  // The message is the same when there was no old packet to restore.
  EXPECT_NE(run.out.find("\r\nCanceled on request, old archive was restored\n"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(Work() / "NEWPKT.VSK"));  // made by this run, so removed
}

TEST_F(VeskAdd, EmptyNewPacketIsKeptOrDeletedAsTheOperatorAnswers) {
  Put("X.PAS", "{VESK=ME,Ex,X}\nx\n");
  // The bool says whether the packet is kept; a bare Enter takes the default shown, N.
  const std::pair<const char*, bool> cases[] = {{"N", true}, {"\r", true}, {"Y", false}};
  for (const auto& [answer, kept] : cases) {
    // A packet kept by the case before would no longer be a new one.
    std::filesystem::remove(Work() / "NEWPKT.VSK");
    // Enter for the title, N to refuse the only file, which leaves the packet empty, then the
    // answer to the delete question.
    const testing_support::RunResult run = Vesk({"/A", "/C", "NEWPKT", "X.PAS"}, std::string("\rN") + answer);
    EXPECT_EQ(run.exitCode, 0);
    const char shown = kept ? 'N' : 'Y';
    EXPECT_NE(run.out.find(std::string("NEWPKT.VSK is empty !! Delete NEWPKT.VSK (Y/N) [N]\b\b") + shown + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(std::filesystem::exists(Work() / "NEWPKT.VSK"), kept) << answer;
  }
}

TEST_F(VeskAdd, MembersAreNumberedOnAndAReplacedOneKeepsItsNumber) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\none\n");
  Put("TWO.PAS", "{VESK=ME,Two,TWO}\ntwo\n");
  testing_support::RunResult run = Vesk({"/A", "PKT", "ONE.PAS", "TWO.PAS"}, "\r");
  EXPECT_EQ(run.out, std::string(kBanner) +
                         "Adding files to Archive (PKT.VSK)\nVESK Title : \nUpdating PKT.VSK\n"
                         "ONE.PAS (0001)\n  Freezing  :  .\bo\r  Stored (100%)\n"
                         "TWO.PAS (0002)\n  Freezing  :  .\bo\r  Stored (100%)\n");

  Put("THREE.PAS", "{VESK=ME,Three,THREE}\nthree\n");
  Put("ONE.PAS", "{VESK=ME,One again,ONE}\nthe first, edited\n");
  run = Vesk({"/A", "PKT", "THREE.PAS", "ONE.PAS"}, "\r");
  EXPECT_NE(run.out.find("ONE.PAS (0001)\n"), std::string::npos) << run.out;
  // THREE.PAS comes first on the command line yet gets 0003, since ONE.PAS takes its old number
  // and place again.
  EXPECT_NE(run.out.find("THREE.PAS (0003)\n"), std::string::npos) << run.out;
  const std::vector<writer_test::Member> members = Members("PKT.VSK");
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].header.fileName.Str(), "ONE.PAS");
  EXPECT_EQ(members[0].content, "the first, edited\r\n");
  EXPECT_EQ(members[2].header.fileName.Str(), "THREE.PAS");
  // Two members and one new one make three; the replacement is not counted again.
  EXPECT_EQ(Title("PKT.VSK").memberCount, 3);
}

TEST_F(VeskAdd, MissingFileFailsBeforeAnythingIsWritten) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\none\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "ONE.PAS"}, "\r").exitCode, 0);
  const std::string before = Bytes("PKT.VSK");
  const testing_support::RunResult run = Vesk({"/A", "PKT", "NONE.PAS"}, "\r");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("\r\nFailed because a file in the list wasn't found\nNONE.PAS: not found\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(Bytes("PKT.VSK"), before);
  // With no file named at all, the run stops with a message of its own.
  EXPECT_EQ(Vesk({"/A", "PKT"}, "\r").out.find("No files to compress, freshen or delete.  Check commandline") !=
                std::string::npos,
            true);
}

TEST_F(VeskAdd, OneNameFromTwoFoldersIsOneMemberAndThePacketIsNeverItsOwnMember) {
  Put("X.PAS", "{VESK=ME,Here,X}\nhere\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "X.PAS"}, "\r").exitCode, 0);
  std::filesystem::create_directory(Work() / "SUB");
  Put("SUB/X.PAS", "{VESK=ME,Sub,X}\nin sub\n");
  // The later mask's file is the one copy; the packet matched by *.* is left out.
  const testing_support::RunResult run = Vesk({"/A", "PKT", "*.*", "SUB/X.PAS"}, "\r");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<writer_test::Member> members = Members("PKT.VSK");
  // One member proves both points: a second X.PAS or the packet itself would raise the count.
  ASSERT_EQ(members.size(), 1u) << run.out;
  EXPECT_EQ(members[0].content, "in sub\r\n");
}

TEST_F(VeskAdd, FreshenTakesOnlyNewerFilesThroughWorkCopies) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\none\n");
  Put("TWO.PAS", "{VESK=ME,Two,TWO}\ntwo\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "*.PAS"}, "\r").exitCode, 0);
  const std::vector<writer_test::Member> before = Members("PKT.VSK");

  // Nothing changed since the members were written: nothing is asked or taken.
  testing_support::RunResult run = Vesk({"/F", "PKT"}, "\r");
  // With nothing to freshen the run still asks for the title and updates the packet, but names no
  // file.
  EXPECT_EQ(run.out, std::string(kBanner) + "Freshen File in Archive (PKT.VSK)\nVESK Title : \nUpdating PKT.VSK\n");
  EXPECT_EQ(Members("PKT.VSK")[1].data, before[1].data);

  const std::string edited = "{VESK=ME,Two edited,TWO}\nthe second, edited\n";
  Put("TWO.PAS", edited);
  // An hour ahead leaves no doubt that the file is newer than its member, however close together
  // the two were written.
  std::filesystem::last_write_time(Work() / "TWO.PAS",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  run = Vesk({"/F", "PKT"}, "\r");
  EXPECT_NE(run.out.find("TWO.PAS (0002)\n"), std::string::npos) << run.out;
  const std::vector<writer_test::Member> after = Members("PKT.VSK");
  ASSERT_EQ(after.size(), 2u);
  // The stored bytes are compared, not the unpacked content, so the member left alone must come
  // through the rewrite unchanged.
  EXPECT_EQ(after[0].data, before[0].data);
  EXPECT_EQ(after[1].content, "the second, edited\r\n");
  EXPECT_EQ(after[1].header.subject.Str(), "Two edited");
  // The metadata line is missing from the member but must still be in the operator's file.
  EXPECT_EQ(Bytes("TWO.PAS"), edited);
  EXPECT_EQ(Title("PKT.VSK").memberCount, 2);
}

TEST_F(VeskAdd, AFileWithTheTemporaryExtensionIsAddedLikeAnyOther) {
  Put("X.___", "{VESK=ME,Odd extension,ODD}\r\nodd\r\n");
  const testing_support::RunResult run = Vesk({"/A", "PKT", "X.___"}, "\r");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // This must stop the test if it fails, because front() on an empty list is undefined.
  ASSERT_EQ(Names("PKT.VSK"), std::vector<std::string>{"X.___"});
  EXPECT_EQ(Members("PKT.VSK").front().content, "odd\r\n");
}

}  // namespace
