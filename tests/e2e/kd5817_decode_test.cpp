// kd5817 D and T as a user runs them: round trips with the source's date,
// blocks in any order, duplicates and gaps, CRC failures, and the output
// name questions.
#include <gtest/gtest.h>

#include "kd5817_support.h"

namespace kd_e2e {
namespace {

// Encodes `data` as NAME in `dir` with `geometry`, decodes it in `dir`/out
// and returns the decoded bytes.
std::string RoundTrip(const ScratchDir& dir, const std::string& name, const std::string& data,
                      const std::vector<std::string>& geometry = {}) {
  // A fixed date in the past cannot be mistaken for the time at which the decoder creates its
  // file.
  WriteDated(dir / name, data, 1994, 1, 28);
  std::vector<std::string> args = {"E", name};
  args.insert(args.end(), geometry.begin(), geometry.end());
  RunResult encoded = Kd(args, dir.path());
  EXPECT_EQ(encoded.exitCode, 0) << encoded.out;
  // Decoding in a folder of its own keeps the source out of the way; beside it, the decoder would
  // ask whether to overwrite.
  std::filesystem::create_directory(dir / "out");
  // "DATA.BIN" is encoded to "DATA.XX": the extension is replaced, not added to.
  std::string xx = name.substr(0, name.find('.')) + ".XX";
  RunResult decoded = Kd({"D", "../" + xx}, dir / "out");
  EXPECT_EQ(decoded.exitCode, 0) << decoded.out;
  return ReadFileBytes(dir / "out" / name);
}

TEST(Kd5817Decode, RoundTripsOfManySizes) {
  // A block of the default geometry holds 4536 bytes, so several sizes lie at or next to one, two
  // and three times that number.
  std::vector<size_t> sizes = {1,    2,    3,    4,    5,    404,  405,  406,  4535, 4536, 4537,
                               9071, 9072, 9073, 9999, 13608, 20000, 44925, 44926, 49999, 50000};
  // The fixed seed gives the same six extra sizes on each run. Adding 1 keeps them within 1 to
  // 50000, as kd5817 refuses an empty file.
  std::mt19937 random(2024);
  for (int i = 0; i < 6; ++i) sizes.push_back(1 + random() % 50000);
  for (size_t size : sizes) {
    // Each size needs a fresh folder, or the second decode would find DATA.BIN in "out" and stop
    // to ask.
    ScratchDir dir;
    std::string data = RandomBytes(size, static_cast<unsigned>(size));
    std::vector<std::string> geometry;
    // Sizes divisible by three use a smaller block: 405 runs with 60 and 10, while 404 keeps the
    // defaults.
    if (size % 3 == 0) geometry = {"60", "10"};
    EXPECT_EQ(RoundTrip(dir, "DATA.BIN", data, geometry), data) << size;
    // This relies on the file RoundTrip has just left in "out". The header carries a day but no
    // time, hence the two zeros.
    EXPECT_EQ(DateOf(dir / "out" / "DATA.BIN"), (LocalDate{1994, 1, 28, 0, 0})) << size;
  }
}

// The header's date has six digits, such as 010196, so the century must be worked out on decoding:
// 94 and 99 have to come back as 19xx, 03 and 37 as 20xx.
TEST(Kd5817Decode, DateOfTheSourceComesBack) {
  struct Case {
    int year;
  } cases[] = {{1994}, {1999}, {2003}, {2037}};
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteDated(dir / "D.TXT", "dated", c.year, 6, 15);
    ASSERT_EQ(Kd({"E", "D.TXT"}, dir.path()).exitCode, 0);
    std::filesystem::create_directory(dir / "out");
    ASSERT_EQ(Kd({"D", "../D.XX"}, dir / "out").exitCode, 0);
    EXPECT_EQ(DateOf(dir / "out" / "D.TXT"), (LocalDate{c.year, 6, 15, 0, 0}));
  }
}

// The three blocks of a 10,000-byte file, each with its own blank lines.
std::vector<std::string> ThreeBlocks(const ScratchDir& dir, const std::string& data) {
  // At 4536 bytes a block, 10,000 bytes make two full blocks and a third of 928. ES writes each to
  // its own file, X01 to X03, so b[0] in the callers is block 1.
  WriteDated(dir / "ABC.TXT", data, 2003, 3, 4);
  EXPECT_EQ(Kd({"ES", "ABC.TXT"}, dir.path()).exitCode, 0);
  return {ReadFileBytes(dir / "ABC.X01"), ReadFileBytes(dir / "ABC.X02"), ReadFileBytes(dir / "ABC.X03")};
}

TEST(Kd5817Decode, GatheredBlocksInAnyOrderWithTextAround) {
  ScratchDir dir;
  std::string data = RandomBytes(10000, 7);
  std::vector<std::string> b = ThreeBlocks(dir, data);
  std::string quoted;
  // Quoting moves the header and data of block 1 two columns to the right, as a mail reply does;
  // the decoder has to cope with the prefix.
  for (const std::string& line : Lines(b[0])) quoted += "> " + line + "\r\n";
  // The blocks stand in the order 3, 1, 2, yet the progress expected below counts 1, 2, 3.
  WriteFileBytes(dir / "MAIL.TXT", "From: a\r\nSubject: file\r\n\r\n" + b[2] + "text\r\n" + quoted + b[1] + "-- \r\nbye\r\n");
  std::filesystem::create_directory(dir / "out");
  RunResult r = Kd({"D", "../MAIL.TXT"}, dir / "out");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out,
            "\r\nSCANNING FOR BLOCK IDENTIFIER  OK\r\nSCANNING FOR BLOCK HEADERS     OK\r\n"
            "CHECKING FOR BLOCK ERRORS      OK\r\n\r\nDECODING BLOCK\r\n   1   2   3\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "out" / "ABC.TXT"), data);
  EXPECT_EQ(DateOf(dir / "out" / "ABC.TXT"), (LocalDate{2003, 3, 4, 0, 0}));
}

TEST(Kd5817Decode, DuplicateAndMissingBlocks) {
  ScratchDir dir;
  std::vector<std::string> b = ThreeBlocks(dir, RandomBytes(10000, 8));
  // Block 2 comes a second time at the very end, so the copies are not neighbours.
  WriteFileBytes(dir / "DUP.TXT", b[0] + b[1] + b[2] + b[1]);
  WriteFileBytes(dir / "GAP.TXT", b[0] + b[2]);
  std::filesystem::create_directory(dir / "out");

  RunResult testDup = Kd({"T", "../DUP.TXT"}, dir / "out");
  EXPECT_EQ(testDup.exitCode, 1);  // a fault found, so a script can tell
  // A duplicated block is reported but not tested, even though both copies are good: just 1 and 3
  // get a CRC line.
  EXPECT_TRUE(testDup.out.ends_with("CHECKING FOR BLOCK ERRORS     FAIL\r\n\r\nDUPLICATE BLOCK 2\r\n\r\n"
                                    "TESTING BLOCK\r\n   1 CRC OK\r\n   3 CRC OK\r\n"))
      << testDup.out;
  RunResult testGap = Kd({"T", "../GAP.TXT"}, dir / "out");
  EXPECT_EQ(testGap.exitCode, 1);
  EXPECT_NE(testGap.out.find("\r\n  MISSING BLOCK 2\r\n\r\nTESTING BLOCK\r\n   1 CRC OK\r\n   3 CRC OK\r\n"),
            std::string::npos);

  // D lists the same and stops there, with exit code 1 and no output file.
  const std::pair<const char*, const char*> decodes[] = {{"../DUP.TXT", "\r\nDUPLICATE BLOCK 2\r\n"},
                                                         {"../GAP.TXT", "\r\n  MISSING BLOCK 2\r\n"}};
  for (const auto& [file, listing] : decodes) {
    RunResult decode = Kd({"D", file}, dir / "out");
    EXPECT_EQ(decode.exitCode, 1) << file;
    // Matching the end of the output shows that no "DECODING BLOCK" follows the listing.
    EXPECT_TRUE(decode.out.ends_with(std::string("CHECKING FOR BLOCK ERRORS     FAIL\r\n") + listing)) << decode.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "ABC.TXT"));
  }
}

TEST(Kd5817Decode, DamagedBlockFailsItsCrc) {
  ScratchDir dir;
  std::vector<std::string> b = ThreeBlocks(dir, RandomBytes(10000, 9));
  std::string damaged = b[1];
  // The choice of letter guarantees a real change whatever stood there. The length stays the same,
  // so the header checks still pass and the CRC has to catch it.
  damaged[500] = damaged[500] == 'k' ? 'm' : 'k';
  WriteFileBytes(dir / "BAD.TXT", b[0] + damaged + b[2]);
  std::filesystem::create_directory(dir / "out");

  WriteFileBytes(dir / "GOOD.TXT", b[0] + b[1] + b[2]);
  // The undamaged blocks pass first, which pins the failure below on the one changed character.
  EXPECT_EQ(Kd({"T", "../GOOD.TXT"}, dir / "out").exitCode, 0);
  RunResult test = Kd({"T", "../BAD.TXT"}, dir / "out");
  EXPECT_EQ(test.exitCode, 1);  // a failed block, so a script can tell
  // T carries on after a failed block and still tests block 3, whereas D below stops at block 2
  // and erases its output.
  EXPECT_TRUE(test.out.ends_with("TESTING BLOCK\r\n   1 CRC OK\r\n   2 CRC FAILED\r\n   3 CRC OK\r\n")) << test.out;

  RunResult decode = Kd({"D", "../BAD.TXT"}, dir / "out");
  EXPECT_EQ(decode.exitCode, 1);
  EXPECT_TRUE(decode.out.ends_with("DECODING BLOCK\r\n   1   2\r\n\r\nCRC FAILURE ---> BLOCK 2\r\n"
                                   "\r\nOUTPUT FILE (ABC.TXT) ERASED\r\n"))
      << decode.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "ABC.TXT"));
}

TEST(Kd5817Decode, ExistingOutputQuestion) {
  ScratchDir dir;
  std::string data = RandomBytes(3000, 10);
  WriteFileBytes(dir / "ABC.TXT", data);
  ASSERT_EQ(Kd({"E", "ABC.TXT"}, dir.path()).exitCode, 0);
  std::filesystem::create_directory(dir / "out");
  WriteFileBytes(dir / "out" / "ABC.TXT", "mine");
  WriteFileBytes(dir / "out" / "TAKEN.TXT", "also mine");

  // The "q" is no valid answer and is passed over without an echo; "n" is then taken and shown as
  // "N". Declining counts as a normal end, with exit code 0.
  RunResult no = Kd({"D", "../ABC.XX"}, dir / "out", "qn");
  EXPECT_EQ(no.exitCode, 0);
  EXPECT_TRUE(no.out.ends_with("\r\nABC.TXT already exists. Overwrite? [Y/N/R] N\r\n\r\nDECODING ABORTED\r\n")) << no.out;
  EXPECT_EQ(ReadFileBytes(dir / "out" / "ABC.TXT"), "mine");

  // R with a name that exists too asks again with that name.
  RunResult renamed = Kd({"D", "../ABC.XX"}, dir / "out", "Rtaken.txt\rRnew.bin\r");
  EXPECT_EQ(renamed.exitCode, 0);
  EXPECT_NE(renamed.out.find("ABC.TXT already exists. Overwrite? [Y/N/R] R\r\nNew output name? TAKEN.TXT\r\n"
                             "\r\nTAKEN.TXT already exists. Overwrite? [Y/N/R] R\r\nNew output name? NEW.BIN\r\n"),
            std::string::npos)
      << renamed.out;
  EXPECT_EQ(ReadFileBytes(dir / "out" / "NEW.BIN"), data);
  EXPECT_EQ(ReadFileBytes(dir / "out" / "TAKEN.TXT"), "also mine");

  // "Y" has to come last, because it replaces the "mine" file that makes the two earlier runs ask.
  RunResult yes = Kd({"D", "../ABC.XX"}, dir / "out", "y");
  EXPECT_EQ(yes.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "out" / "ABC.TXT"), data);
}

TEST(Kd5817Decode, ExtraArgumentsAreIgnored) {
  ScratchDir dir;
  WriteFileBytes(dir / "A.BIN", "payload");
  ASSERT_EQ(Kd({"E", "A.BIN"}, dir.path()).exitCode, 0);
  std::filesystem::create_directory(dir / "out");
  // A geometry has meaning for E; after D, the further words must neither cause an error nor alter
  // the result.
  RunResult r = Kd({"D", "../A.XX", "40", "5", "AD0"}, dir / "out");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "out" / "A.BIN"), "payload");
}

TEST(Kd5817Decode, LargestEncodableFile) {
  ScratchDir dir;
  // This is 255 blocks of 44925 bytes, the capacity at 100 by 600; one byte more is refused as too
  // large.
  std::string data = RandomBytes(11455875, 11);
  // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of binary data.
  EXPECT_TRUE(RoundTrip(dir, "BIG.BIN", data, {"100", "600"}) == data);
  EXPECT_EQ(DateOf(dir / "out" / "BIG.BIN"), (LocalDate{1994, 1, 28, 0, 0}));
  EXPECT_EQ(Headers(ReadFileBytes(dir / "BIG.XX")).size(), 255u);
}

}  // namespace
}  // namespace kd_e2e
