// vpayload end to end: snippet folders become a payload packet behind a
// copy of the updater, with each member's target packet and the archiver's
// identifier; folders and files it cannot take stop it with their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "collection_builder.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// Any ELF program serves as the updater image here.
const std::string kImage = PROGRAM_VSK;

TEST(Vpayload, FoldersBecomeMembersNamingTheirPackets) {
  ScratchDir dir;
  fs::create_directories(dir / "src" / "SORT");
  fs::create_directories(dir / "src" / "TEXT.VSK");
  // The three files differ on purpose: CR LF and bare LF line ends, a brace and a (* *) comment
  // around the metadata, and a folder with and without the .VSK extension.
  WriteFileBytes(dir / "src" / "SORT" / "ABC.PAS", "{VESK=GUEST AUTHOR,Letters,ALPHABET}\r\nabc\r\n");
  WriteFileBytes(dir / "src" / "SORT" / "QSORT.PAS", "{VESK=GUEST AUTHOR,Quick sort,SORT, QUICK}\nline one\nline two\n");
  WriteFileBytes(dir / "src" / "TEXT.VSK" / "WORDS.PAS", "(* VESK=SAMPLE WRITER,Words,COUNT *)\r\nwords\r\n");
  const std::string image = ReadFileBytes(kImage);
  // An updater that already carries a payload gives only its image.
  WriteFileBytes(dir / "OLDUPD", image + "an older payload");
  const auto run = RunProgram(PROGRAM_VPAYLOAD, {"src", "OLDUPD", "UPDATE.EXE"}, "", dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "UPDATE.EXE: 3 snippets\n");
  const std::string updater = ReadFileBytes(dir / "UPDATE.EXE");
  // Fatal, since the cuts at image.size() below need a file longer than the image.
  ASSERT_GT(updater.size(), image.size());
  EXPECT_EQ(updater.substr(0, image.size()), image);
  EXPECT_EQ(updater.find("an older payload"), std::string::npos);  // the new payload alone follows the image
  EXPECT_TRUE((fs::status(dir / "UPDATE.EXE").permissions() & fs::perms::owner_exec) != fs::perms::none);
  // Cutting the image off leaves the packet starting at offset 0, as a packet file of its own that
  // ReadPacket can open.
  WriteFileBytes(dir / "PAYLOAD.VSK", updater.substr(image.size()));

  const collection_builder::Packet payload = collection_builder::ReadPacket(dir / "PAYLOAD.VSK");
  ASSERT_EQ(payload.members.size(), 3u);
  EXPECT_EQ(payload.title.memberCount, 3);
  // Members are expected in the order SORT/ABC.PAS, SORT/QSORT.PAS, TEXT.VSK/WORDS.PAS. The SORT
  // folder gains the extension in the packet name, while TEXT.VSK keeps its name as it is.
  const auto& abc = payload.members[0].header;
  EXPECT_EQ(abc.packetName.Str(), "SORT.VSK");
  EXPECT_EQ(abc.subject.Str(), "Letters");
  EXPECT_EQ(abc.from.Str(), "GUEST AUTHOR");
  // The metadata line has moved into the header and is no longer part of the content.
  EXPECT_EQ(payload.members[0].content, "abc\r\n");
  EXPECT_EQ(abc.contentId, 0x134A8BBDu);  // the archiver's identifier of "abc" CR LF
  // Bare LF line ends are stored as CR LF.
  EXPECT_EQ(payload.members[1].content, "line one\r\nline two\r\n");
  EXPECT_EQ(payload.members[2].header.packetName.Str(), "TEXT.VSK");
  // Keys run to the end of the metadata line, so the closing "*)" of this comment style stays in
  // them.
  EXPECT_EQ(payload.members[2].header.keys.Str(), "COUNT *)");
  EXPECT_FALSE(fs::exists(dir / "UPDATE.EXE.VSK"));
}

TEST(Vpayload, ASnippetJustBelowTheLimitIsTaken) {
  ScratchDir dir;
  fs::create_directories(dir / "src" / "SORT");
  // The metadata line is 14 bytes with its CR LF, so the file comes to 63999. The limit counts the
  // whole file, not just the content that is stored.
  WriteFileBytes(dir / "src" / "SORT" / "EDGE.PAS", "{VESK=A,B,C}\r\n" + std::string(63999 - 14, 'x'));
  const auto run = RunProgram(PROGRAM_VPAYLOAD, {"src", kImage, "UPDATE.EXE"}, "", dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "UPDATE.EXE: 1 snippets\n");
}

TEST(Vpayload, WhatItCannotTakeIsNamedAndNothingIsWritten) {
  // Each case has one fault in an otherwise acceptable tree, and `problem` is the entire error
  // output. The last two sit on the size limit: 14 + 64000 = 64014 bytes is over it, and exactly
  // 64000 is refused too, so 63999 is the largest size taken.
  const struct {
    const char* folder;
    const char* file;
    std::string content;
    std::string problem;
  } cases[] = {
      {"SORT", "BARE.PAS", "no metadata\r\n", "vpayload: SORT/BARE.PAS: no VESK= metadata line at the top\n"},
      {"LONGFOLDERNAME", "A.PAS", "{VESK=A,B,C}\r\nx\r\n",
       "vpayload: LONGFOLDERNAME: not an 8.3 packet name; its snippets would reach no packet\n"},
      {"SORT.BAK.VSK", "A.PAS", "{VESK=A,B,C}\r\nx\r\n",
       "vpayload: SORT.BAK.VSK: not an 8.3 packet name; its snippets would reach no packet\n"},
      {"bad name", "A.PAS", "{VESK=A,B,C}\r\nx\r\n",
       "vpayload: bad name: not an 8.3 packet name; its snippets would reach no packet\n"},
      {"SORT", "long file name.PAS", "{VESK=A,B,C}\r\nx\r\n",
       "vpayload: SORT/long file name.PAS: not an 8.3 file name; it would be left out\n"},
      {"SORT", "BIG.PAS", "{VESK=A,B,C}\r\n" + std::string(64000, 'x'),
       "vpayload: SORT/BIG.PAS: 64014 bytes (64000 byte limit)\n"},
      {"SORT", "EDGE.PAS", "{VESK=A,B,C}\r\n" + std::string(64000 - 14, 'x'),
       "vpayload: SORT/EDGE.PAS: 64000 bytes (64000 byte limit)\n"},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps one case's files from causing the next one's message.
    ScratchDir dir;
    fs::create_directories(dir / "src" / c.folder);
    WriteFileBytes(dir / "src" / c.folder / c.file, c.content);
    const auto run = RunProgram(PROGRAM_VPAYLOAD, {"src", kImage, "UPDATE.EXE"}, "", dir.path());
    // Exit code 1 stands for input that was refused; a wrong call gives 2.
    EXPECT_EQ(run.exitCode, 1) << c.folder;
    EXPECT_EQ(run.err, c.problem);
    EXPECT_FALSE(fs::exists(dir / "UPDATE.EXE")) << c.folder;
    // The name with .VSK added is checked as well, so that a refused run leaves no partial packet
    // beside the output.
    EXPECT_FALSE(fs::exists(dir / "UPDATE.EXE.VSK")) << c.folder;
  }
}

TEST(Vpayload, HelpIsAnAnswerAndAWrongCallAUsageError) {
  const auto help = RunProgram(PROGRAM_VPAYLOAD, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the usage line. Help goes to standard output with nothing on standard error; a wrong call
  // prints the same line on standard error.
  EXPECT_EQ(help.out.rfind("usage: vpayload SNIPPETS UPDATER OUTPUT\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  // Three arguments are right, so none, two and four are tried: both sides of the count and the
  // empty call.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"only", "two"}, {"a", "b", "c", "d"}}) {
    const auto wrong = RunProgram(PROGRAM_VPAYLOAD, args);
    EXPECT_EQ(wrong.exitCode, 2) << args.size();
    EXPECT_EQ(wrong.err.rfind("usage: vpayload SNIPPETS UPDATER OUTPUT\n", 0), 0u) << wrong.err;
  }
}

}  // namespace
