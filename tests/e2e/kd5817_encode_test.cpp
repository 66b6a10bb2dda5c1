// kd5817 E and ES as a user runs them: the exact block text, hex mode, block
// boundaries, split names, the geometry arguments, usage and overwrite questions.
#include <gtest/gtest.h>

#include <algorithm>

#include "kd5817_support.h"

namespace kd_e2e {
namespace {

// Pins every byte of the smallest output, so the column offsets used by the later tests can be
// read off this header: size at 8, day-month-year date at 15, columns at 22, rows at 26, CRC at
// 30, hex flag at 36, a 12-character name at 39, block number at 51 and block total at 57.
TEST(Kd5817Encode, ThreeByteFileIsTheExactSixLines) {
  ScratchDir dir;
  WriteDated(dir / "ABC.TXT", "abc", 1994, 1, 28);
  RunResult r = Kd({"E", "ABC.TXT"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "\r\nENCODING BLOCK\r\n   1\r\n");
  // Four characters carry three bytes: "abc" splits into the 6-bit values 24, 22, 9 and 35, which
  // the XX alphabet (+, -, 0-9, A-Z, a-z) writes as M, K, 7 and X.
  EXPECT_EQ(ReadFileBytes(dir / "ABC.XX"),
            "\r\n\r\n*KD5817-000003-280194--72--85-07908---------ABC.TXT--1-OF--1\r\nMK7X\r\n"
            "***** END OF BLOCK 1 *****\r\n\r\n");
}

TEST(Kd5817Encode, FileWithoutExtensionInTwoBlocks) {
  ScratchDir dir;
  const std::string data = RandomBytes(5000, 1);
  WriteDated(dir / "X", data, 1999, 11, 5);
  RunResult r = Kd({"E", "X"}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::string text = ReadFileBytes(dir / "X.XX");
  std::vector<std::string> headers = Headers(text);
  // A default block holds 4536 bytes: 72 columns carry 54 bytes a line, on 84 data lines. 5000
  // bytes therefore leave 464 for a second block.
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0].substr(0, 30), "*KD5817-005000-051199--72--85-");
  // The comparison starts at 35 to step over the CRC. The name is aligned on its dot, so an empty
  // extension still takes three dashes before the block number field.
  EXPECT_EQ(headers[0].substr(35), "-----------X.-----1-OF--2");
  EXPECT_EQ(headers[1].substr(35), "-----------X.-----2-OF--2");
  EXPECT_TRUE(text.starts_with("\r\n\r\n*KD5817"));
  EXPECT_TRUE(text.ends_with("\r\n***** END OF BLOCK 2 *****\r\n\r\n"));
  // Two blocks are separated by three empty lines.
  EXPECT_NE(text.find("***** END OF BLOCK 1 *****\r\n\r\n\r\n\r\n*KD5817"), std::string::npos);
  // The name "X." decodes to the file X again.
  std::filesystem::create_directory(dir / "out");
  ASSERT_EQ(Kd({"D", "../X.XX"}, dir / "out").exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "out" / "X"), data);
}

TEST(Kd5817Encode, MillionBytesAreInHexMode) {
  ScratchDir dir;
  WriteDated(dir / "DATA.BIN", RandomBytes(1000000, 2), 2001, 11, 5);
  RunResult r = Kd({"E", "DATA.BIN"}, dir.path());
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("ENCODING BLOCK\r\n  01  02  03  04  05  06  07  08  09  0A  0B"), std::string::npos);
  std::string text = ReadFileBytes(dir / "DATA.XX");
  std::vector<std::string> headers = Headers(text);
  // 1,000,000 / 4536 rounds up to 221 blocks, which is DD in hex. The size field changes base too
  // (0F4240), while date, columns and rows stay decimal.
  ASSERT_EQ(headers.size(), 221u);
  // Index 9 is block 10, the first whose hex number (A) differs from its decimal one.
  EXPECT_EQ(headers[9].substr(0, 30), "*KD5817-0F4240-051101--72--85-");
  EXPECT_EQ(headers[9].substr(35), "-H------DATA.BIN--A-OF-DD");
  EXPECT_NE(text.find("\r\n***** END OF BLOCK Ah *****\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\r\n***** END OF BLOCK DDh *****\r\n\r\n"));
}

// Either limit alone switches to hex: a size above 999,999 bytes or more than 99 blocks. With 60
// columns and 10 rows a block holds 45 bytes on each of 9 data lines, hence the 405.
TEST(Kd5817Encode, HexModeThresholds) {
  struct Case {
    size_t size;
    std::vector<std::string> geometry;
    bool hex;
  } cases[] = {
      {999999, {}, false},                 // 221 blocks of 4536 would be too many: use the largest blocks
      {1000000, {"100", "600"}, true},     // 23 blocks, but above 999,999 bytes
      {99 * 405, {"60", "10"}, false},     // exactly 99 blocks
      {99 * 405 + 1, {"60", "10"}, true},  // a 100th block
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteFileBytes(dir / "F.BIN", std::string(c.size, 'z'));
    std::vector<std::string> args = {"E", "F.BIN"};
    args.insert(args.end(), c.geometry.begin(), c.geometry.end());
    // At 100 by 600 a block holds 75 * 599 = 44,925 bytes, so 999,999 bytes need just 23 blocks
    // and only the size limit is being tested.
    if (c.geometry.empty()) args.insert(args.end(), {"100", "600"});
    ASSERT_EQ(Kd(args, dir.path()).exitCode, 0) << c.size;
    std::vector<std::string> headers = Headers(ReadFileBytes(dir / "F.XX"));
    ASSERT_FALSE(headers.empty());
    // Column 36 holds H in hex mode and a filler dash otherwise.
    EXPECT_EQ(headers[0][36], c.hex ? 'H' : '-') << c.size;
  }
}

TEST(Kd5817Encode, BlockBoundaries) {
  ScratchDir dir;
  WriteFileBytes(dir / "FULL.BIN", std::string(4536, 'q'));
  // One byte past a full block forces a second block that holds nothing but that byte.
  WriteFileBytes(dir / "OVER.BIN", std::string(4536, 'q') + "\x41");
  ASSERT_EQ(Kd({"ES", "FULL.BIN"}, dir.path()).exitCode, 0);
  ASSERT_EQ(Kd({"ES", "OVER.BIN"}, dir.path()).exitCode, 0);

  // One block is never split: 84 full lines in FULL.XX.
  EXPECT_FALSE(std::filesystem::exists(dir / "FULL.X01"));
  std::vector<std::string> full = Lines(ReadFileBytes(dir / "FULL.XX"));
  // Two empty lines, the header, 84 data lines, the end line and one closing empty line. Data thus
  // starts at index 3.
  ASSERT_EQ(full.size(), 2u + 1 + 84 + 1 + 1);
  for (size_t i = 3; i < 3 + 84; ++i) EXPECT_EQ(full[i].size(), 72u);

  std::vector<std::string> second = Lines(ReadFileBytes(dir / "OVER.X02"));
  ASSERT_EQ(second.size(), 6u);
  EXPECT_EQ(second[2].substr(51), "--2-OF--2");
  EXPECT_EQ(second[3], "EE++");  // the byte 0x41 and two zero bytes
  EXPECT_EQ(second[2].substr(30, 5), "22757");  // the CRC of those three bytes
}

TEST(Kd5817Encode, SplitFileNames) {
  ScratchDir dir;
  // Eleven full blocks and a 10-byte twelfth take the decimal numbering past one digit.
  WriteFileBytes(dir / "TWELVE.DAT", RandomBytes(11 * 4536 + 10, 3));
  // A lower-case "es" is accepted here, whereas the mixed "Es" in the usage test is not.
  RunResult r = Kd({"es", "TWELVE.DAT"}, dir.path());
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("   1   2   3   4   5   6   7   8   9  10  11  12\r\n"), std::string::npos);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  // Directory iteration has no defined order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TWELVE.DAT", "TWELVE.X01", "TWELVE.X02", "TWELVE.X03", "TWELVE.X04",
                                              "TWELVE.X05", "TWELVE.X06", "TWELVE.X07", "TWELVE.X08", "TWELVE.X09",
                                              "TWELVE.X10", "TWELVE.X11", "TWELVE.X12"}));
  std::string twelfth = ReadFileBytes(dir / "TWELVE.X12");
  EXPECT_TRUE(twelfth.starts_with("\r\n\r\n*KD5817-"));
  EXPECT_EQ(Headers(twelfth).size(), 1u);

  ScratchDir hexDir;
  WriteFileBytes(hexDir / "HEX.BIN", RandomBytes(1000000, 4));
  ASSERT_EQ(Kd({"ES", "HEX.BIN"}, hexDir.path()).exitCode, 0);
  for (const char* name : {"HEX.X01", "HEX.X09", "HEX.X0A", "HEX.X1A", "HEX.XDD"})
    EXPECT_TRUE(std::filesystem::exists(hexDir / name)) << name;
  // X1A is block 26. File extensions pad the number with a zero, but the header pads it with
  // dashes.
  EXPECT_EQ(Headers(ReadFileBytes(hexDir / "HEX.X1A"))[0].substr(51), "-1A-OF-DD");
  EXPECT_FALSE(std::filesystem::exists(hexDir / "HEX.XDE"));
}

// 61 columns become 60, while unusable values (104, 9 rows, ABC) fall back to the defaults of 72
// and 85 instead of the nearest limit. "-10" counts as 10 rows. AD takes a decimal character code
// when two digits follow or one: here ad9 gives ! and a bare AD gives a colon.
TEST(Kd5817Encode, GeometryAndDelimiterArguments) {
  struct Case {
    std::vector<std::string> extra;
    const char* colsRows;  // columns 22-28 of the header
    size_t cols;
    char delimiter;
  } cases[] = {
      {{"61"}, "-60--85", 60, '*'},
      {{"104"}, "-72--85", 72, '*'},
      {{"103", "600"}, "100-600", 100, '*'},
      {{"72", "9"}, "-72--85", 72, '*'},
      {{"ABC", "-10"}, "-72--10", 72, '*'},
      {{"72", "85", "ad9"}, "-72--85", 72, '!'},
      {{"72", "85", "AD"}, "-72--85", 72, ':'},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteFileBytes(dir / "FILE.BIN", RandomBytes(2000, 5));
    std::vector<std::string> args = {"E", "FILE.BIN"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(Kd(args, dir.path()).exitCode, 0);
    std::string text = ReadFileBytes(dir / "FILE.XX");
    std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(22, 7), c.colsRows) << c.extra[0];
    EXPECT_EQ(lines[2][0], c.delimiter);
    std::string run(5, c.delimiter);
    EXPECT_NE(text.find(run + " END OF BLOCK 1 " + run), std::string::npos);
    // 2000 bytes fill at least one line at every width tried, so the first data line shows the
    // real column count.
    EXPECT_EQ(lines[3].size(), c.cols);
  }
}

TEST(Kd5817Encode, UsageIsShownWithExitCodeZero) {
  ScratchDir dir;
  WriteFileBytes(dir / "FILE.BIN", "data");
  // Covers too few and too many arguments, mixed-case and unknown commands, and malformed
  // delimiter arguments; none may fall through to encoding.
  const std::vector<std::string> usageCases[] = {
      {}, {"E"}, {"E", "FILE.BIN", "72", "85", "AD1", "X"}, {"Es", "FILE.BIN"}, {"s", "FILE.BIN"},
      {"E", "FILE.BIN", "72", "85", "AD0"}, {"E", "FILE.BIN", "72", "85", "D1"},
  };
  for (const auto& args : usageCases) {
    RunResult r = Kd(args, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.starts_with("\r\n KD5817  Binary Encoder/Decoder  Version 0.2  01-28-94\r\n")) << r.out;
    EXPECT_TRUE(r.out.ends_with("(Test   MYFILE.XX,  display results)\r\n"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "FILE.XX"));
}

TEST(Kd5817Encode, OverwriteQuestion) {
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", RandomBytes(10000, 6));
  WriteFileBytes(dir / "ABC.X01", "old");
  WriteFileBytes(dir / "ABC.X02", "old");
  // The last argument is the typed input. The answer is echoed in upper case, and declining counts
  // as a normal end with code 0.
  RunResult no = Kd({"ES", "ABC.TXT"}, dir.path(), "n");
  EXPECT_EQ(no.exitCode, 0);
  EXPECT_EQ(no.out, "\r\nABC.X01 already exists. Overwrite? [Y/N] N\r\n\r\nENCODING ABORTED\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "ABC.X01"), "old");

  // Other keys are ignored; only the first file is asked about.
  RunResult yes = Kd({"ES", "ABC.TXT"}, dir.path(), "x\ry");
  EXPECT_EQ(yes.exitCode, 0);
  EXPECT_TRUE(yes.out.starts_with("\r\nABC.X01 already exists. Overwrite? [Y/N] Y\r\n\r\nENCODING BLOCK\r\n   1   2   3"))
      << yes.out;
  // The 10,000 bytes make three blocks, so the old X02 is replaced without a question of its own.
  EXPECT_EQ(Headers(ReadFileBytes(dir / "ABC.X02")).size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir / "ABC.X03"));
}

// FOO.XX maps to itself as output name. The question comes first, so only a Y reaches the refusal
// and exit code 1; an N is an ordinary abort.
TEST(Kd5817Encode, EncodingAnXxFileOverItself) {
  ScratchDir dir;
  WriteFileBytes(dir / "FOO.XX", "some text");
  RunResult yes = Kd({"E", "FOO.XX"}, dir.path(), "Y");
  EXPECT_EQ(yes.exitCode, 1);
  EXPECT_TRUE(yes.out.ends_with("Overwrite? [Y/N] Y\r\n\r\nCANNOT OVERWRITE FILE TO ENCODE\r\n")) << yes.out;
  RunResult no = Kd({"E", "FOO.XX"}, dir.path(), "N");
  EXPECT_EQ(no.exitCode, 0);
  EXPECT_TRUE(no.out.ends_with("ENCODING ABORTED\r\n"));
  EXPECT_EQ(ReadFileBytes(dir / "FOO.XX"), "some text");
}

TEST(Kd5817Encode, SplitFilesNeverReplaceTheSource) {
  ScratchDir dir;
  const std::string data = RandomBytes(10000, 14);
  // The source bears the name of the second split file. FOO.X01 does not exist, so no question is
  // asked, and the clash only surfaces once block 2 is due, after its number is shown.
  WriteFileBytes(dir / "FOO.X02", data);
  RunResult r = Kd({"ES", "FOO.X02"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.ends_with("   1   2\r\nCANNOT OVERWRITE FILE TO ENCODE\r\n")) << r.out;
  EXPECT_EQ(ReadFileBytes(dir / "FOO.X02"), data);
}

TEST(Kd5817Encode, ReadOnlySourceAndSourceElsewhere) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "in");
  WriteDated(dir / "in" / "ro.dat", "read only", 2003, 6, 7);
  std::filesystem::permissions(dir / "in" / "ro.dat", std::filesystem::perms::owner_read);
  RunResult r = Kd({"E", "in/ro.dat"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // The output goes to the current directory under the upper-case name.
  std::vector<std::string> headers = Headers(ReadFileBytes(dir / "RO.XX"));
  ASSERT_EQ(headers.size(), 1u);
  // 7 June 2003 is written day first, as 070603.
  EXPECT_EQ(headers[0].substr(15, 6), "070603");
  EXPECT_EQ(headers[0].substr(39, 12), "------RO.DAT");
}

}  // namespace
}  // namespace kd_e2e
