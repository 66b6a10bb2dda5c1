// The reading command run as a user runs it: listings and JSON of packets
// from an independent writer, tests of sound and damaged packets, safe
// extraction, cat, search over a collection and export for LZH tools.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "engine/content_id.h"
#include "engine/packet_builder.h"
#include "lzh_peers.h"
#include "test_support.h"

namespace {

using namespace packet_builder;
using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// Standard input is empty in every run made through here; a test that has to feed input or start
// another program calls RunProgram itself. Tests that name a packet by its bare file name pass
// their scratch directory, because the expected output repeats the name as it was given.
RunResult Vsk(const std::vector<std::string>& args, const fs::path& dir = {}) {
  return RunProgram(PROGRAM_VSK, args, "", dir);
}

// A stored member with its content identifier, as the programs write it.
std::string IdentifiedMember(const std::string& name, const std::string& content, const std::string& from = "",
                             const std::string& subject = "", const std::string& keys = "") {
  // The content identifier and the three text fields replace what StoredHeader put there, so the
  // header checksum is taken again as the last step. A field set after it would leave a header
  // whose checksum was computed from other contents, and tests expecting a sound packet would fail
  // for that reason.
  MemberHeader h = StoredHeader(name, content);
  h.contentId = ContentId(reinterpret_cast<const uint8_t*>(content.data()), content.size());
  h.from.Assign(from);
  h.subject.Assign(subject);
  h.keys.Assign(keys);
  h.headerChecksum = HeaderChecksum(h);
  return Member(h, content);
}

// Junk before the first header, two members, the end byte and two titles.
std::string CollectionPacket() {
  // The length is given explicitly: 28 characters of text and the byte 0x1A make 29, so the first
  // member header starts at offset 29, which the JSON listing is checked for. Changing the junk
  // means changing both numbers. "Sorting" has to stay the last title, as the listings expect that
  // one and not "OLD TITLE".
  return std::string("junk before the first header\x1a", 29) +
         IdentifiedMember("QSORT.PAS", "program qsort;\r\n", "GUEST AUTHOR", "Quick sort", "SORT,QUICK") +
         IdentifiedMember("WORDS.PAS", "program words;\r\n", "A WRITER", "Counting words", "WORD,COUNT") +
         std::string(1, '\0') + Title("OLD TITLE", 1) + Title("Sorting", 2);
}

bool HoldsControlBytes(const std::string& text) {
  // Without the cast a UTF-8 byte such as 0xC3 would be -61 where char is signed and would count
  // as below 32. Line ends are allowed because the output is made of lines; a tab counts as a
  // control byte.
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\r') return true;
  return false;
}

TEST(Vsk, ListShowsTheLastTitleAndEveryMemberOfAPacketWithJunkInFront) {
  ScratchDir dir;
  WriteFileBytes(dir / "SORT.VSK", CollectionPacket());
  const RunResult list = Vsk({"list", "SORT.VSK"}, dir.path());
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // The whole text is compared, so column widths and blanks are part of the expectation. Each size
  // of 16 is 14 characters of program text plus the carriage return and line feed.
  EXPECT_EQ(list.out,
            "SORT.VSK: title \"Sorting\", 2 members\n"
            "   1  QSORT.PAS           16  1994-01-01 12:00:00  -vk0-  GUEST AUTHOR | Quick sort | SORT,QUICK\n"
            "   2  WORDS.PAS           16  1994-01-01 12:00:00  -vk0-  A WRITER | Counting words | WORD,COUNT\n");

  const RunResult json = Vsk({"list", "--json", "SORT.VSK"}, dir.path());
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // The fragments are searched one by one, so the order of the fields is left open. The
  // punctuation after a number matters: with its comma, 29 cannot match the start of 290, and the
  // brace after the count rejects 20 in the same way.
  for (const char* field : {"\"title\":\"Sorting\"", "\"memberCount\":2}", "\"fileName\":\"WORDS.PAS\"",
                            "\"from\":\"A WRITER\"", "\"method\":\"-vk0-\"", "\"offset\":29,",
                            "\"dateTime\":\"1994-01-01 12:00:00\""})
    EXPECT_NE(json.out.find(field), std::string::npos) << field << "\n" << json.out;
}

TEST(Vsk, JsonOfSeveralPacketsIsOneDocumentPerLine) {
  const std::string python = lzh_peers::FindOnPath("python3");
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  ScratchDir dir;
  WriteFileBytes(dir / "SORT.VSK", CollectionPacket());
  WriteFileBytes(dir / "MORE.VSK", CollectionPacket());
  const RunResult json = Vsk({"list", "--json", "SORT.VSK", "MORE.VSK"}, dir.path());
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // The script parses each line by itself. A document spread over two lines, or two documents on
  // one line, makes json.loads raise, and Python then exits with a nonzero code. The joined names
  // also show that the documents come in the order of the arguments.
  const RunResult read = RunProgram(
      python, {"-c", "import json, sys; print(' '.join(json.loads(line)['packet'] for line in sys.stdin))"},
      json.out);
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out, "SORT.VSK MORE.VSK\n");
}

TEST(Vsk, AnUpdaterListsAndTestsThePayloadItCarries) {
  ScratchDir dir;
  const std::string image = ReadFileBytes(PROGRAM_VSK);  // any program of ours serves as the image
  WriteFileBytes(dir / "VUPDATE.NEW", image + CollectionPacket());
  const RunResult list = Vsk({"list", "VUPDATE.NEW"}, dir.path());
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // The payload begins where the image ends, so the expected offset is the size of the image and
  // not the place of the first member header, which lies 29 bytes of junk further on.
  const std::string offset = std::to_string(image.size());
  EXPECT_EQ(list.out.substr(0, list.out.find('\n')),
            "VUPDATE.NEW: an updater carrying a payload from offset " + offset + ", title \"Sorting\", 2 members");
  EXPECT_NE(list.out.find("   2  WORDS.PAS           16  1994-01-01"), std::string::npos) << list.out;
  const RunResult json = Vsk({"list", "--json", "VUPDATE.NEW"}, dir.path());
  // Both the text and the JSON listing must give the same offset; the comma again keeps a longer
  // number from matching.
  EXPECT_NE(json.out.find("\"payloadOffset\":" + offset + ","), std::string::npos) << json.out;
  const RunResult tested = Vsk({"test", "VUPDATE.NEW"}, dir.path());
  EXPECT_EQ(tested.exitCode, 0) << tested.out << tested.err;
  EXPECT_EQ(Vsk({"cat", "VUPDATE.NEW", "QSORT.PAS"}, dir.path()).out, "program qsort;\r\n");

  // The same image with nothing appended must be refused, which shows that it is the payload, and
  // not the program in front of it, that makes the file above readable.
  WriteFileBytes(dir / "PLAIN", image);
  const RunResult plain = Vsk({"list", "PLAIN"}, dir.path());
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_NE(plain.err.find("PLAIN: not a packet"), std::string::npos) << plain.err;
}

TEST(Vsk, NamesAndTitlesFromAPacketReachTheOutputWithoutControlBytes) {
  ScratchDir dir;
  // ESC ] 0 ; up to BEL is the sequence by which a terminal's window title is set. As a member
  // name it would act on the user's terminal if it were printed as stored.
  const std::string hostile = "\x1b]0;x\x07.TXT";
  // The title literal is split after \x9b because a hexadecimal escape takes every hex digit that
  // follows, and "31" would become part of it. The author field holds ESC [2J, the sequence that
  // clears a screen.
  WriteFileBytes(dir / "EVIL.VSK", IdentifiedMember(hostile, "text\r\n", "\x1b[2J") + std::string(1, '\0') +
                                       Title("\x9b" "31m title", 1));
  // The first element spells out its type so that the element type of the braced list can be
  // deduced; the others are converted to it. In the search, "--" ends the packets and "2J" is
  // found in the author field, so the line for this member gets printed. Exit codes are left out,
  // since only the bytes that reach the two streams matter here.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list", "EVIL.VSK"},
                                               {"list", "--json", "EVIL.VSK"}, {"test", "EVIL.VSK"},
                                               {"extract", "EVIL.VSK"}, {"search", "EVIL.VSK", "--", "2J"}}) {
    const RunResult run = Vsk(args, dir.path());
    EXPECT_FALSE(HoldsControlBytes(run.out)) << args[0] << ": " << run.out;
    EXPECT_FALSE(HoldsControlBytes(run.err)) << args[0] << ": " << run.err;
  }
}

TEST(Vsk, TestPassesASoundPacketAndReportsEveryHostileFixture) {
  const RunResult sound = Vsk({"test", std::string(FIXTURES_DIR) + "/packets/snippets.vsk"});
  EXPECT_EQ(sound.exitCode, 0) << sound.err;
  EXPECT_NE(sound.out.find("3 members, sound"), std::string::npos) << sound.out;

  // The directory is read at run time, so a fixture added there is tested without a change here.
  // It has to make the command exit with 1, name the file on standard error and count a problem on
  // standard output.
  for (const auto& entry : fs::directory_iterator(fs::path(FIXTURES_DIR) / "hostile")) {
    const RunResult run = Vsk({"test", entry.path().string()});
    EXPECT_EQ(run.exitCode, 1) << entry.path().filename() << run.out << run.err;
    EXPECT_NE(run.err.find(entry.path().filename().string()), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("problem"), std::string::npos) << run.out;
  }
}

TEST(Vsk, TestFindsDamageTheWalkAloneWouldMiss) {
  ScratchDir dir;
  // This is one good member and the end byte, with no title yet, so that the cases below can
  // append a title record that is wrong in their own way.
  const std::string sound = IdentifiedMember("A.PAS", "abc\r\n") + std::string(1, '\0');
  MemberHeader wrongId = StoredHeader("B.PAS", "abc");
  // The false identifier is set before the checksum is taken. The header is then consistent, the
  // data are the "abc" it was built for, and the identifier is the one thing left to report.
  wrongId.contentId = 0x12345678;
  wrongId.headerChecksum = HeaderChecksum(wrongId);
  struct Case {
    const char* name;
    std::string bytes;
    const char* report;
  } cases[] = {
      {"CUT.VSK", sound + Title("T", 1).substr(0, 60), "title record cut short (60 bytes after the end byte"},
      {"BADTITLE.VSK", sound + std::string(129, 'x'), "not a valid title record"},
      {"ID.VSK", Member(wrongId, "abc") + std::string(1, '\0') + Title("T", 1),
       "content identifier 0x12345678 stored, 0xCADBBE3D computed"},
  };
  // Each case asks for its own message besides the exit code, so a packet rejected for some other
  // reason does not pass. The cut title keeps 60 bytes, and the report must give that number.
  for (const Case& c : cases) {
    WriteFileBytes(dir / c.name, c.bytes);
    const RunResult run = Vsk({"test", c.name}, dir.path());
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.err.find(c.report), std::string::npos) << c.name << ": " << run.err;
  }
}

// A member whose identifier was taken over its text without the end mark 26
// that follows it (as the updater stores its snippets) is sound; any other
// byte left out is damage.
TEST(Vsk, TestAcceptsTheIdentifierOfTheTextBeforeOneFinalEndMark) {
  ScratchDir dir;
  // The member stores content while its identifier is computed from over, so a case can let the
  // two differ by chosen bytes. The rest of the packet is sound in either case.
  const auto withId = [](const std::string& name, const std::string& content, const std::string& over) {
    MemberHeader h = StoredHeader(name, content);
    h.contentId = ContentId(reinterpret_cast<const uint8_t*>(over.data()), over.size());
    h.headerChecksum = HeaderChecksum(h);
    return Member(h, content) + std::string(1, '\0') + Title("T", 1);
  };
  // MARK stores six bytes and takes the identifier over the first five, leaving out one 0x1A,
  // which is accepted. WHOLE covers all six. OTHER leaves out an "x", and TWO leaves out two end
  // marks where only one may be missing, so both must exit with 1.
  const struct {
    const char* name;
    std::string bytes;
    int exitCode;
  } cases[] = {
      {"MARK.VSK", withId("A.PAS", "abc\r\n\x1a", "abc\r\n"), 0},
      {"WHOLE.VSK", withId("A.PAS", "abc\r\n\x1a", "abc\r\n\x1a"), 0},
      {"OTHER.VSK", withId("A.PAS", "abc\r\nx", "abc\r\n"), 1},
      {"TWO.VSK", withId("A.PAS", "abc\x1a\x1a", "abc"), 1},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir / c.name, c.bytes);
    const RunResult run = Vsk({"test", c.name}, dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << run.out << run.err;
  }
}

// Members of many packets are decoded on all cores; what is reported, and
// in which order, is what one core gives.
TEST(Vsk, TestOfACollectionReportsInPacketAndMemberOrderOnAnyNumberOfCores) {
  const std::string taskset = lzh_peers::FindOnPath("taskset");
  if (taskset.empty()) GTEST_SKIP() << "taskset is not installed";
  ScratchDir dir;
  std::vector<std::string> args = {"test"};
  for (int p = 1; p <= 8; ++p) {
    std::vector<collection_builder::Snippet> snippets;
    // The generator starts from the packet's number, so each packet has text of its own and a
    // repeated run builds the same bytes again.
    uint32_t seed = static_cast<uint32_t>(p);
    for (int m = 1; m <= 40; ++m) {
      // Text that does not shrink much, so the last member's data fill the
      // last few hundred bytes before the title.
      std::string text;
      // Members 1 to 39 get between 20 and 919 letters: member 1 has 37 + 20 = 57, member 25 has
      // 925 % 900 + 20 = 45. The uneven sizes give the decoding work uneven lengths. The seed is
      // unsigned and wraps at 32 bits by definition; dividing by 65536 takes its upper half, from
      // which the letter is chosen.
      for (int n = 0; n < (m == 40 ? 3000 : m * 37 % 900 + 20); ++n)
        text += char('a' + (seed = seed * 1103515245 + 12345) / 65536 % 26);
      snippets.push_back({"", text + "\r\n"});
    }
    const std::string name = "P" + std::to_string(p) + ".VSK";
    collection_builder::WritePacket(dir / name, snippets);
    // The packet is written whole, read back, altered in memory and written again. The exclusive
    // or with a nonzero value is sure to change the byte it hits, and 400 bytes before the end
    // lies within the long fortieth member. Packets 2, 4, 6 and 8 are damaged in this way.
    std::string bytes = ReadFileBytes(dir / name);
    // Every other packet gets a damaged member near its end, one is cut short.
    if (p % 2 == 0) bytes[bytes.size() - 400] ^= 0x5A;
    // Five is odd, so this packet is not altered by the step above as well. Packets 1, 3 and 7
    // remain sound.
    if (p == 5) bytes.resize(bytes.size() / 2);
    WriteFileBytes(dir / name, bytes);
    args.push_back(name);
  }
  const RunResult all = Vsk(args, dir.path());
  // taskset -c 0 confines the program to the first processor. The arguments are otherwise the
  // same, so the comparison below is between a run free to use the cores it has and a run on one
  // core.
  std::vector<std::string> pinned = {"-c", "0", PROGRAM_VSK};
  pinned.insert(pinned.end(), args.begin(), args.end());
  const RunResult one = RunProgram(taskset, pinned, "", dir.path());
  EXPECT_EQ(all.exitCode, 1);
  EXPECT_EQ(one.exitCode, 1);
  // Both streams are compared byte for byte, so a message that moves by one place when the members
  // finish in another order is enough to fail.
  EXPECT_EQ(all.out, one.out);
  EXPECT_EQ(all.err, one.err);
  // The two lines are looked for as one string, which also proves that nothing is printed between
  // the first packet and the second.
  EXPECT_NE(all.out.find("P1.VSK: 40 members, sound\nP2.VSK: 40 members, 1 problem\n"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("\n8 packets, "), std::string::npos) << all.out;
  std::vector<std::string> lines;
  // Each step takes the text up to the next line feed and goes on behind it; the loop ends when
  // there is no further line feed.
  for (size_t at = 0, end; (end = all.err.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(all.err.substr(at, end - at));
  EXPECT_GE(lines.size(), 4u) << all.err;
  // The names P1 to P8 have one digit, so their order as text is their order on the command line.
  // With ten packets P10 would sort before P2, and this check could fail on output in the right
  // order.
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << all.err;
}

// A directory of the test's own stands outside the extraction directory.
struct ExtractionScene {
  // Members are initialised in the order of their declaration, so dir has to stand before the two
  // paths built from it. The constructor body then makes the directories, and each scene starts
  // with the same single file outside.
  ScratchDir dir;
  fs::path outside = dir / "outside";
  fs::path target = dir / "target";
  ExtractionScene() {
    fs::create_directory(outside);
    fs::create_directory(target);
    WriteFileBytes(outside / "KEEP.TXT", "outside\n");
  }
  // The listing holds every path below outside with the contents of regular files. Comparing it
  // before and after a run shows a file that was added, removed or rewritten, not just a change to
  // KEEP.TXT.
  std::string OutsideListing() const {
    std::string listing;
    for (const auto& entry : fs::recursive_directory_iterator(outside))
      listing += entry.path().string() + "=" + (entry.is_regular_file() ? ReadFileBytes(entry.path()) : "") + ";";
    return listing;
  }
};

TEST(Vsk, ExtractWritesNothingOutsideItsDirectoryAndNeverThePacket) {
  const struct Case {
    const char* stored;
  } cases[] = {{"..\\..\\outside\\KEEP.TXT"}, {"\\TMP\\EVIL.TXT"}, {"SUB/../../outside/KEEP.TXT"},
               {"C:EVIL.TXT"},                {"A\x1b[2J.TXT"},     {"LINE\nFEED.TXT"}};
  // Every name gets a fresh scene, so a file left by one case cannot hide or cause a result in the
  // next. Taken literally from target, SUB/../../outside/KEEP.TXT would lead to the file kept
  // outside; the other names try a DOS root, a drive letter, a terminal sequence and a line feed.
  for (const Case& c : cases) {
    ExtractionScene scene;
    const std::string packet = IdentifiedMember(c.stored, "evil\r\n") + std::string(1, '\0') + Title("T", 1);
    WriteFileBytes(scene.dir / "P.VSK", packet);
    const std::string before = scene.OutsideListing();
    const RunResult run = Vsk({"extract", "-d", "target", "P.VSK"}, scene.dir.path());
    EXPECT_EQ(scene.OutsideListing(), before) << c.stored;
    EXPECT_EQ(ReadFileBytes(scene.dir / "P.VSK"), packet) << c.stored;
    // Whatever name the member was given on disk, it may hold neither ESC nor a line feed, as
    // either would disturb a later directory listing.
    for (const auto& entry : fs::directory_iterator(scene.target))
      EXPECT_EQ(entry.path().filename().string().find_first_of("\x1b\n"), std::string::npos) << c.stored;
    // A name may be refused or changed, and both outcomes are accepted. When the run succeeds, its
    // output is the name written, relative to target, and a line feed; with that last character
    // cut off, the path must lead to the member's text.
    if (run.exitCode == 0) {
      EXPECT_EQ(ReadFileBytes(scene.target / fs::path(run.out.substr(0, run.out.size() - 1))), "evil\r\n");
    }
  }
}

TEST(Vsk, ExtractKeepsExistingFilesLinksAndThePacketItself) {
  ExtractionScene scene;
  // Each of the three members meets something already there: the packet being read, an ordinary
  // file, and a symbolic link to the file outside. Writing through the link would change KEEP.TXT,
  // which the listing would show.
  const std::string packet = IdentifiedMember("P.VSK", "member named like the packet\r\n") +
                             IdentifiedMember("OLD.TXT", "new text\r\n") +
                             IdentifiedMember("LINK.TXT", "through the link\r\n") + std::string(1, '\0') +
                             Title("T", 3);
  WriteFileBytes(scene.dir / "P.VSK", packet);
  WriteFileBytes(scene.dir / "OLD.TXT", "old text\n");
  fs::create_symlink(scene.outside / "KEEP.TXT", scene.dir / "LINK.TXT");
  const std::string before = scene.OutsideListing();

  // Without -d the files go to the current directory, which here is the one holding the packet.
  const RunResult run = Vsk({"extract", "P.VSK"}, scene.dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadFileBytes(scene.dir / "P.VSK"), packet);
  EXPECT_EQ(ReadFileBytes(scene.dir / "OLD.TXT"), "old text\n");
  EXPECT_EQ(scene.OutsideListing(), before);
  EXPECT_NE(run.err.find("OLD.TXT: exists; not overwritten"), std::string::npos) << run.err;

  // The forced run selects OLD.TXT alone, so it shows that --force replaces an ordinary file and
  // that exit code 0 returns once nothing is held back.
  const RunResult forced = Vsk({"extract", "--force", "P.VSK", "OLD.TXT"}, scene.dir.path());
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(ReadFileBytes(scene.dir / "OLD.TXT"), "new text\r\n");
}

TEST(Vsk, ExtractSelectsByNumberNameAndMaskAndKeepsADamagedMemberUnderAMarkedName) {
  ScratchDir dir;
  // "original" and "ORIGINAL" have the same length, so the member ends where its header says and
  // the title is still found. Only the check of the data can notice the difference.
  MemberHeader damaged = StoredHeader("BAD.PAS", "original");  // the data below differ
  damaged.headerChecksum = HeaderChecksum(damaged);
  WriteFileBytes(dir / "P.VSK", IdentifiedMember("A.PAS", "a\r\n") + IdentifiedMember("B.TXT", "b\r\n") +
                                    IdentifiedMember("C.PAS", "c\r\n") + Member(damaged, "ORIGINAL") +
                                    std::string(1, '\0') + Title("T", 4));
  fs::create_directory(dir / "out");
  // The number 2 selects B.TXT, and the mask selects A.PAS, BAD.PAS and also C.PAS, which is
  // already chosen by name. NOSUCH.TXT matches nothing; it and the damaged member are both
  // reported, yet the sound members must still be written.
  const RunResult run = Vsk({"extract", "-d", "out", "P.VSK", "2", "C.PAS", "*.PAS", "NOSUCH.TXT"}, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadFileBytes(dir / "out" / "A.PAS"), "a\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out" / "B.TXT"), "b\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out" / "C.PAS"), "c\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out" / "BAD.PAS.crc-failed"), "ORIGINAL");
  // The damaged data must not appear under the plain name, where they could be taken for the real
  // member.
  EXPECT_FALSE(fs::exists(dir / "out" / "BAD.PAS"));
  EXPECT_NE(run.err.find("CRC-16 mismatch"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("no member NOSUCH.TXT"), std::string::npos) << run.err;
  // The built headers are dated 1994-01-01 12:00:00, so a file written with the current time would
  // show another year. tm_year counts from 1900, hence the addition.
  struct stat info {};
  ASSERT_EQ(stat((dir / "out" / "A.PAS").c_str(), &info), 0);
  struct tm local {};
  localtime_r(&info.st_mtime, &local);
  EXPECT_EQ(local.tm_year + 1900, 1994);
}

TEST(Vsk, ExtractMakesAMissingTargetDirectoryAndRefusesAFileThere) {
  ScratchDir dir;
  WriteFileBytes(dir / "P.VSK", IdentifiedMember("A.PAS", "a\r\n") + std::string(1, '\0') + Title("T", 1));
  // Neither out nor out/deeper exists, so both levels have to be made, and without a message on
  // standard error.
  const RunResult made = Vsk({"extract", "-d", "out/deeper", "P.VSK"}, dir.path());
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(ReadFileBytes(dir / "out" / "deeper" / "A.PAS"), "a\r\n");

  // A directory cannot be made below an ordinary file. The message is compared whole, and the file
  // in the way must keep its contents.
  WriteFileBytes(dir / "plain", "a file");
  const RunResult refused = Vsk({"extract", "-d", "plain/sub", "P.VSK"}, dir.path());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "vsk: plain/sub: cannot make the directory: Path not found\n");
  EXPECT_EQ(ReadFileBytes(dir / "plain"), "a file");
}

TEST(Vsk, CatGivesStoredBytesOrUtf8WithControlBytesAsGlyphs) {
  ScratchDir dir;
  // Byte 0x82 is an e with an acute accent in code page 437, and 0x1B is shown there as a left
  // arrow. Plain cat must return all bytes including the last 0x1A. With --utf8 the two become C3
  // A9 and E2 86 90, the line end stays as it is, and the end mark is dropped.
  const std::string content = "caf\x82 \x1b[2J\r\nend\x1a";
  WriteFileBytes(dir / "P.VSK", IdentifiedMember("A.TXT", content) + std::string(1, '\0') + Title("T", 1));
  const RunResult raw = Vsk({"cat", "P.VSK", "1"}, dir.path());
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  EXPECT_EQ(raw.out, content);
  const RunResult utf8 = Vsk({"cat", "--utf8", "P.VSK", "A.TXT"}, dir.path());
  EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
  EXPECT_EQ(utf8.out, "caf\xc3\xa9 \xe2\x86\x90[2J\r\nend");
  EXPECT_EQ(Vsk({"cat", "P.VSK", "9"}, dir.path()).exitCode, 1);
}

TEST(Vsk, SearchFindsMembersHoldingEveryWordInAnyCase) {
  ScratchDir dir;
  fs::create_directory(dir / "coll");
  WriteFileBytes(dir / "coll" / "SORT.VSK", CollectionPacket());
  WriteFileBytes(dir / "coll" / "MISC.VSK",
                 IdentifiedMember("X.PAS", "x\r\n", "SOMEONE", "Sorting numbers quickly", "NUMBERS") +
                     std::string(1, '\0') + Title("Misc", 1));
  // Words match inside longer ones: "Sorting numbers quickly" holds both "sort" and "quick".
  // WORDS.PAS lies in a packet titled "Sorting" but has neither word in its own fields, so it must
  // not be listed.
  const RunResult both = Vsk({"search", "coll", "sort", "quick"}, dir.path());
  EXPECT_EQ(both.exitCode, 0) << both.err;
  EXPECT_NE(both.out.find("coll/MISC.VSK     1  X.PAS"), std::string::npos) << both.out;
  EXPECT_NE(both.out.find("coll/SORT.VSK     1  QSORT.PAS"), std::string::npos) << both.out;
  EXPECT_EQ(both.out.find("WORDS.PAS"), std::string::npos) << both.out;
  // Here "--" separates the places to search from the words; in the call above the first argument
  // is the place and the rest are words.
  const RunResult author = Vsk({"search", "coll/SORT.VSK", "--", "writer"}, dir.path());
  EXPECT_EQ(author.exitCode, 0);
  EXPECT_NE(author.out.find("WORDS.PAS"), std::string::npos) << author.out;
  // A search that finds nothing exits with 1, while one given no word at all is a usage error and
  // exits with 2.
  EXPECT_EQ(Vsk({"search", "coll", "nothing-like-this"}, dir.path()).exitCode, 1);
  EXPECT_EQ(Vsk({"search", "coll"}, dir.path()).exitCode, 2);
  // Letters at both ends of the alphabet compare without regard to case.
  WriteFileBytes(dir / "coll" / "ZA.VSK", IdentifiedMember("Z.PAS", "z\r\n", "ZAPPA", "Lazy ants", "BAZAAR") +
                                               std::string(1, '\0') + Title("Za", 1));
  // The words lie in different fields: "zap" in the author, "LAZY" and "aNtS" in the subject, and
  // "azaa" in the middle of the key BAZAAR.
  for (const char* word : {"zap", "LAZY", "azaa", "aNtS"}) {
    const RunResult found = Vsk({"search", "coll/ZA.VSK", "--", word}, dir.path());
    EXPECT_EQ(found.exitCode, 0) << word;
    EXPECT_NE(found.out.find("Z.PAS"), std::string::npos) << word << ": " << found.out;
  }
}

// Every document of list --json and search --json, read by Python's json
// module, with the strings they hold: one JSON-escaped string a line.
RunResult ParsedJson(const std::string& output) {
  // raw_decode returns the place where a document ended, so the output may hold several in a row,
  // but it does not skip blanks in front of one; the inner loop does that. Object keys and numbers
  // are left out and only string values are collected, at any depth. Output without a document
  // ends in an error, so an empty result cannot pass. json.dumps writes everything outside
  // printable ASCII as an escape, which keeps each string on one line.
  static const char kReader[] = R"(import json, sys
text = sys.stdin.read()
decoder, at, documents = json.JSONDecoder(), 0, []
while True:
    while at < len(text) and text[at].isspace():
        at += 1
    if at == len(text):
        break
    document, at = decoder.raw_decode(text, at)
    documents.append(document)
def strings(value):
    if isinstance(value, dict):
        value = list(value.values())
    if isinstance(value, list):
        return [s for v in value for s in strings(v)]
    return [value] if isinstance(value, str) else []
if not documents:
    sys.exit("no JSON document")
for s in (s for d in documents for s in strings(d)):
    print(json.dumps(s))
)";
  return RunProgram("/usr/bin/python3", {"-c", kReader}, output);
}

// Whatever bytes a packet's names and fields hold (quotes, backslashes,
// control bytes, DEL, code page 437 letters), the JSON parses and gives
// them back as shown.
TEST(Vsk, ListAndSearchJsonParseWithWhatThePacketHolds) {
  ScratchDir dir;
  WriteFileBytes(dir / "SORT.VSK", CollectionPacket());
  WriteFileBytes(dir / "ODD.VSK",
                 IdentifiedMember("Q\"UOTE.PAS", "q\r\n", "back\\slash", "bell\x07 del\x7f tab\t", "SORT,M\x81NZE") +
                     IdentifiedMember("PLAIN.PAS", "p\r\n", "NOBODY", "Plain", "PLAIN") + std::string(1, '\0') +
                     Title("say \"hi\"\x1b", 2));
  // The strings as Python gives them back, in JSON's own escapes.
  auto parsed = [&dir](const std::vector<std::string>& args) {
    // Both exit codes are checked here: the command has to succeed, and its output has to be JSON
    // that Python accepts. A caller only looks for strings in the result.
    const RunResult run = Vsk(args, dir.path());
    EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
    const RunResult read = ParsedJson(run.out);
    EXPECT_EQ(read.exitCode, 0) << args[0] << ": " << read.err << run.out;
    return read.out;
  };
  const std::string list = parsed({"list", "--json", "SORT.VSK", "ODD.VSK"});
  const std::string search = parsed({"search", "--json", ".", "--", "sort"});
  for (const char* text : {R"("Q\"UOTE.PAS")", R"("back\\slash")", R"("bell\u0007 del\u007f tab\t")",
                           R"("SORT,M\u00fcNZE")", R"("QSORT.PAS")"}) {
    // The opening quote, the closing quote and the line feed are part of what is sought, so a
    // string with something added at either end does not match.
    EXPECT_NE(list.find(text + std::string("\n")), std::string::npos) << text << "\n" << list;
    EXPECT_NE(search.find(text + std::string("\n")), std::string::npos) << text << "\n" << search;
  }
  EXPECT_NE(list.find(R"("say \"hi\"\u001b")" "\n"), std::string::npos) << list;
}

TEST(Vsk, ExtractOfANameNoMemberHasFails) {
  ScratchDir dir;
  WriteFileBytes(dir / "P.VSK", CollectionPacket());
  const RunResult run = Vsk({"extract", "P.VSK", "NOSUCH.PAS"}, dir.path());
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_FALSE(fs::exists(dir / "NOSUCH.PAS"));
}

// Lines end at a line feed, with or without a carriage return before it; the
// last needs no end, and an end-of-file mark after it is no text.
TEST(Vsk, GrepPrintsTheLinesHoldingTheTextAsGrepWould) {
  ScratchDir dir;
  fs::create_directory(dir / "coll");
  WriteFileBytes(dir / "coll" / "SORT.VSK", CollectionPacket());
  // The four lines end in three ways: a line feed alone, a carriage return and line feed, and no
  // line end but the end mark. "first Program" has a capital, so only the runs with -i may show
  // it.
  WriteFileBytes(dir / "coll" / "MISC.VSK",
                 IdentifiedMember("X.PAS", "first Program\nno\r\n\tprogram\x1b[2J x\r\nlast program\x1a") +
                     std::string(1, '\0') + Title("Misc", 1));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  } cases[] = {
      {{"grep", "program", "coll"}, 0,
       "coll/MISC.VSK:1:X.PAS:\t" "program←[2J x\n"
       "coll/MISC.VSK:1:X.PAS:last program\n"
       "coll/SORT.VSK:1:QSORT.PAS:program qsort;\n"
       "coll/SORT.VSK:2:WORDS.PAS:program words;\n"},
      {{"grep", "-i", "PROGRAM", "coll/MISC.VSK"}, 0,
       "coll/MISC.VSK:1:X.PAS:first Program\n"
       "coll/MISC.VSK:1:X.PAS:\t" "program←[2J x\n"
       "coll/MISC.VSK:1:X.PAS:last program\n"},
      {{"grep", "-l", "-i", "program", "coll"}, 0,
       "coll/MISC.VSK:1:X.PAS\ncoll/SORT.VSK:1:QSORT.PAS\ncoll/SORT.VSK:2:WORDS.PAS\n"},
      {{"grep", "qsort", "coll"}, 0, "coll/SORT.VSK:1:QSORT.PAS:program qsort;\n"},
      {{"grep", "nothing like this", "coll"}, 1, ""},
      {{"grep", "-i", "program\x1a", "coll/MISC.VSK"}, 1, ""},
  };
  // X.PAS has three matching lines under -i, yet -l names it just once. The tab is printed as it
  // is, while ESC becomes an arrow. The text "program" with 0x1A behind it is not found, because
  // the closing mark does not belong to the last line.
  for (const Case& c : cases) {
    const RunResult run = Vsk(c.args, dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1] << " " << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[1];
  }
  // A member that does not decode whole is reported, its lines are not shown.
  std::string damaged = CollectionPacket();
  // One letter of a stored member is changed, so its data no longer agree with its header. With -i
  // the altered line would still match "program"; its absence from the output therefore means it
  // was held back, not that it was missed.
  damaged[damaged.find("program words")] = 'P';
  WriteFileBytes(dir / "coll" / "SORT.VSK", damaged);
  const RunResult run = Vsk({"grep", "-i", "program", "coll"}, dir.path());
  // The exit code is 2 although other members hold the text, so a caller can tell an incomplete
  // search from a finished one.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out.find("WORDS"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("coll/SORT.VSK member 2 WORDS.PAS: "), std::string::npos) << run.err;
  // An empty text and a missing collection also give 2, not the 1 that means nothing was found.
  EXPECT_EQ(Vsk({"grep", "", "coll"}, dir.path()).exitCode, 2);
  EXPECT_EQ(Vsk({"grep", "text"}, dir.path()).exitCode, 2);
}

TEST(Vsk, ExportedPacketsPassLhasaAndExtractToTheSameFiles) {
  const std::string lhasa = lzh_peers::FindOnPath("lhasa");
  if (lhasa.empty()) GTEST_SKIP() << "lhasa is not installed";
  ScratchDir dir;
  fs::copy_file(fs::path(FIXTURES_DIR) / "packets" / "snippets.vsk", dir / "SNIP.VSK");
  const RunResult exported = Vsk({"export", "SNIP.VSK", "SNIP.LZH"}, dir.path());
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const RunResult tested = RunProgram(lhasa, {"t", "SNIP.LZH"}, "", dir.path());
  EXPECT_EQ(tested.exitCode, 0) << tested.out << tested.err;
  fs::create_directory(dir / "lhasa");
  fs::create_directory(dir / "vsk");
  // Each program extracts into a directory of its own, so neither can meet or overwrite the
  // other's files; lhasa runs inside its directory and reaches the archive one level up.
  ASSERT_EQ(RunProgram(lhasa, {"x", "../SNIP.LZH"}, "", dir / "lhasa").exitCode, 0);
  ASSERT_EQ(Vsk({"extract", "-d", "vsk", "SNIP.VSK"}, dir.path()).exitCode, 0);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir / "vsk")) {
    ++files;
    std::string name = entry.path().filename().string();  // lhasa spells DOS names in lower case
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(ReadFileBytes(dir / "lhasa" / name), ReadFileBytes(entry.path())) << name;
  }
  // The loop above compares nothing if the directory is empty, so the count makes sure that all
  // three members were really compared.
  EXPECT_EQ(files, 3u);
  EXPECT_EQ(Vsk({"export", "SNIP.VSK", "SNIP.LZH"}, dir.path()).exitCode, 1) << "an existing archive is kept";
}

// A member no LZH method stands for, or one whose data fail their CRC, is
// named and nothing is exported: no archive that LZH tools would refuse.
TEST(Vsk, ExportRefusesAMethodWithoutAnLzhCounterpartAndADamagedMember) {
  ScratchDir dir;
  // The length and the CRC are right for "abc", which leaves the method -vk7- as the reason for
  // refusal.
  MemberHeader unknown = Header("B.PAS", '7', "abc", 3, Crc("abc"));
  MemberHeader damaged = StoredHeader("C.PAS", "abc");
  // The stored CRC is made wrong, and the header checksum is then taken again. Without that second
  // step the header itself would be at fault, and the expected CRC message might not be reached.
  damaged.crc16 ^= 0x5555;
  damaged.headerChecksum = HeaderChecksum(damaged);
  // The good member comes first, so the refusal concerns the second member, after one that could
  // have been exported. Neither the archive nor its .part file may be left behind.
  const std::string good = IdentifiedMember("A.PAS", "good\r\n");
  const struct {
    const char* name;
    std::string bytes;
    const char* report;
  } cases[] = {
      {"METHOD.VSK", good + Member(unknown, "abc") + std::string(1, '\0') + Title("T", 2),
       "member 2 B.PAS: method -vk7- has no LZH counterpart"},
      {"CRC.VSK", good + Member(damaged, "abc") + std::string(1, '\0') + Title("T", 2),
       "member 2 C.PAS: CRC-16 mismatch (the data are damaged)"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir / c.name, c.bytes);
    const RunResult run = Vsk({"export", c.name, "OUT.LZH"}, dir.path());
    EXPECT_EQ(run.exitCode, 1) << c.name << run.out;
    EXPECT_NE(run.err.find(c.report), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_FALSE(fs::exists(dir / "OUT.LZH")) << c.name;
    EXPECT_FALSE(fs::exists(dir / "OUT.LZH.part")) << c.name;
  }
}

TEST(Vsk, ReadingChangesNothingOnDiskAndWorksOnWriteProtectedPackets) {
  ScratchDir dir;
  WriteFileBytes(dir / "SORT.VSK", CollectionPacket());
  WriteFileBytes(dir / "SORT.)1(", CollectionPacket());  // as an interrupted rewrite leaves it
  // The write permission is removed only after both files are written. The two commands must still
  // succeed, and the file beside the packet must remain.
  fs::permissions(dir / "SORT.VSK", fs::perms::owner_read | fs::perms::group_read);
  for (const char* command : {"list", "test"}) {
    const RunResult run = Vsk({command, "SORT.VSK"}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << command << run.err;
  }
  EXPECT_TRUE(fs::exists(dir / "SORT.)1(")) << "a reader leaves the leftover for the writing programs";
  EXPECT_EQ(ReadFileBytes(dir / "SORT.VSK"), CollectionPacket());
}

TEST(Vsk, PacketsWrittenByTheArchiverAreSoundAndExportForLzhTools) {
  ScratchDir dir;
  for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_ROOT) / "examples" / "snippets"))
    fs::copy_file(entry.path(), dir / entry.path().filename());
  // The title is typed on standard input and ended by a carriage return, as at a keyboard; the
  // listing below must then show SAMPLES.
  const RunResult add = RunProgram(PROGRAM_VESK, {"/A", "DEMO", "*.PAS"}, "SAMPLES\r", dir.path());
  ASSERT_EQ(add.exitCode, 0) << add.out << add.err;
  const RunResult tested = Vsk({"test", "DEMO.VSK"}, dir.path());
  EXPECT_EQ(tested.exitCode, 0) << tested.out << tested.err;
  const RunResult list = Vsk({"list", "DEMO.VSK"}, dir.path());
  // rfind with position 0 can match only at the start of the text, so this tests that the output
  // begins with the line.
  EXPECT_EQ(list.out.rfind("DEMO.VSK: title \"SAMPLES\", 3 members\n", 0), 0u) << list.out;
  EXPECT_NE(list.out.find("GUEST AUTHOR | Quick sort | SORT, QUICK"), std::string::npos) << list.out;
  const std::string lhasa = lzh_peers::FindOnPath("lhasa");
  // The skip comes after the checks that need only our own programs, so those still count where
  // lhasa is not installed.
  if (lhasa.empty()) GTEST_SKIP() << "lhasa is not installed";
  ASSERT_EQ(Vsk({"export", "DEMO.VSK", "DEMO.LZH"}, dir.path()).exitCode, 0);
  const RunResult peer = RunProgram(lhasa, {"t", "DEMO.LZH"}, "", dir.path());
  EXPECT_EQ(peer.exitCode, 0) << peer.out << peer.err;
}

TEST(Vsk, UsageErrorsAndHelp) {
  for (const char* command : {"list", "test", "extract", "cat", "search", "grep", "export"}) {
    // Help asked for by name is a success and goes to standard output, beginning with the usage
    // line of that very command.
    const RunResult help = Vsk({command, "--help"});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_EQ(help.out.rfind(std::string("usage: vsk ") + command, 0), 0u) << help.out;
  }
  EXPECT_EQ(Vsk({"--help"}).exitCode, 0);
  // Wrong use exits with 2: no command, an unknown command, cat without a member, an unknown
  // option. A well-formed command whose packet does not exist exits with 1.
  EXPECT_EQ(Vsk({}).exitCode, 2);
  EXPECT_EQ(Vsk({"frobnicate"}).exitCode, 2);
  EXPECT_EQ(Vsk({"cat", "ONLY.VSK"}).exitCode, 2);
  EXPECT_EQ(Vsk({"list", "--bogus", "X.VSK"}).exitCode, 2);
  EXPECT_EQ(Vsk({"list", "NOSUCH.VSK"}).exitCode, 1);
}

TEST(Vsk, AListingThatCannotBeWrittenIsAFailure) {
  // On Linux every write to /dev/full fails as if the disk were full. After sh -c the first
  // argument becomes $0 and the next $1, which is how the program and the packet are passed. Only
  // standard output is redirected, so the message can still be read, and the shell hands on the
  // program's exit code.
  const std::string packet = std::string(FIXTURES_DIR) + "/packets/snippets.vsk";
  // The paths reach the shell as its arguments, whatever blanks they hold.
  const RunResult run = RunProgram("/bin/sh", {"-c", "\"$0\" list \"$1\" >/dev/full", PROGRAM_VSK, packet});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("vsk: cannot write to standard output"), std::string::npos) << run.err;
}

}  // namespace
