// The block text form: CRC, alphabet, number fields, header and end lines,
// split names, and reading a header back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/cpu_features.h"
#include "kd5817/block_codec.h"
#include "kd5817/block_crc.h"
#include "kd5817/block_header.h"
#include "kd5817/group_runs.h"
#include "kd5817/number_text.h"
#include "kd5817/xx_alphabet.h"

namespace kd {
namespace {

uint16_t Crc(const std::string& s) { return BlockCrc(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// Bit by bit, straight from the definition: each byte enters at the low end.
uint16_t ReferenceCrc(const std::string& s) {
  uint32_t r = 0;
  for (unsigned char b : s) {
    for (int bit = 7; bit >= 0; --bit) {
      // The top bit has to be read before the shift, because the mask to 16 bits drops it. Nothing
      // is folded back until 16 bits have entered, so after "ab" the register is plainly 0x6162,
      // and the first bit of a third byte is the earliest that can push a one out.
      bool out = r & 0x8000;
      r = ((r << 1) | ((b >> bit) & 1)) & 0xFFFF;
      if (out) r ^= 0x1021;
    }
  }
  return static_cast<uint16_t>(r);
}

TEST(KdBlockCrc, CheckValues) {
  EXPECT_EQ(Crc("abc"), 7908);
  EXPECT_EQ(Crc("123456789"), 48879);
  // The register starts at 0 and zero bits leave it there, so a block of zeros of whatever length
  // has CRC 0. 4536 bytes fill 84 lines of 72 characters, at 54 bytes a line.
  EXPECT_EQ(Crc(std::string(4536, '\0')), 0);
  // This form takes in no zero bits after the data, so "abc" alone gives 7908 (0x1EE4). Two zero
  // bytes added by hand push the last 16 bits through the polynomial, which gives the usual XMODEM
  // value.
  EXPECT_EQ(Crc(std::string("abc\0\0", 5)), 0x9DD6);  // XMODEM of "abc"
}

TEST(KdBlockCrc, EveryWayMatchesTheBitwiseDefinitionForEveryLength) {
  // Lengths up to a few folds, then a block's worth, which takes the
  // four-lane loop many times.
  using Way = uint16_t (*)(const uint8_t*, size_t);
  std::vector<std::pair<const char*, Way>> ways = {{"table", BlockCrcByTable}, {"dispatched", BlockCrc}};
  // The carry-less multiply version is called by name only where the processor has the
  // instruction; elsewhere the call could end the whole test program.
  if (host::Cpu().clmul) ways.push_back({"clmul", BlockCrcByClmul});
  // A fixed seed gives the same bytes on every run, so a failing length can be reproduced.
  std::mt19937 random(7);
  std::vector<size_t> lengths;
  for (size_t length = 0; length < 300; ++length) lengths.push_back(length);
  lengths.push_back(44775);
  for (size_t length : lengths) {
    std::string data(length, '\0');
    for (char& ch : data) ch = static_cast<char>(random());
    const uint16_t expected = ReferenceCrc(data);
    for (const auto& [name, way] : ways)
      ASSERT_EQ(way(reinterpret_cast<const uint8_t*>(data.data()), length), expected) << name << " length " << length;
  }
}

// The checked values fit digits ending at 11, capitals at 12 to 37 and small letters at 38 to 63.
// "abc" is 61 62 63 in hex, which splits into the six-bit values 24, 22, 9 and 35, written M, K, 7
// and X.
TEST(KdAlphabet, ValuesAndGroups) {
  EXPECT_EQ(kAlphabetValue['+'], 0);
  EXPECT_EQ(kAlphabetValue['9'], 11);
  EXPECT_EQ(kAlphabetValue['Z'], 37);
  EXPECT_EQ(kAlphabetValue['z'], 63);
  EXPECT_FALSE(InAlphabet('>'));
  EXPECT_FALSE(InAlphabet('\r'));
  const uint8_t bytes[3] = {'a', 'b', 'c'};
  char text[4];
  EncodeGroup(bytes, text);
  EXPECT_EQ(std::string(text, 4), "MK7X");
  uint8_t back[3];
  DecodeGroup(reinterpret_cast<const uint8_t*>("MK7X"), back);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 3), "abc");
}

// One number has three spellings. The header field is padded on the left with dashes to three
// columns, the end line has no padding but an "h" in hex mode, and the split extension has two
// digits padded with zero. So 10 in hex mode is "--A", "Ah" and ".X0A". 255 is the largest number
// two hex digits hold.
TEST(KdBlockFields, ThreeCharFieldsEndLinesAndSplitNames) {
  struct Case {
    int number;
    bool hex;
    const char* field;
    const char* endLine;
    const char* extension;
  } cases[] = {
      {1, false, "--1", "***** END OF BLOCK 1 *****", ".X01"},
      {2, false, "--2", "***** END OF BLOCK 2 *****", ".X02"},
      {9, false, "--9", "***** END OF BLOCK 9 *****", ".X09"},
      {12, false, "-12", "***** END OF BLOCK 12 *****", ".X12"},
      {99, false, "-99", "***** END OF BLOCK 99 *****", ".X99"},
      {1, true, "--1", "***** END OF BLOCK 1h *****", ".X01"},
      {10, true, "--A", "***** END OF BLOCK Ah *****", ".X0A"},
      {26, true, "-1A", "***** END OF BLOCK 1Ah *****", ".X1A"},
      {31, true, "-1F", "***** END OF BLOCK 1Fh *****", ".X1F"},
      {221, true, "-DD", "***** END OF BLOCK DDh *****", ".XDD"},
      {255, true, "-FF", "***** END OF BLOCK FFh *****", ".XFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ThreeCharField(c.number, c.hex), c.field);
    EXPECT_EQ(EndLine('*', c.number, c.hex), c.endLine);
    EXPECT_EQ(SplitExtension(c.number, c.hex), c.extension);
  }
  EXPECT_EQ(EndLine(':', 1, false), "::::: END OF BLOCK 1 :::::");
  EXPECT_EQ(BlockNumberText(10, true), "0A");
  EXPECT_EQ(BlockNumberText(10, false), "10");
}

HeaderFields Fields(std::string base, std::string ext, int64_t size, int day, int month, int year, int total) {
  HeaderFields f;
  f.baseName = std::move(base);
  f.extension = std::move(ext);
  f.size = size;
  f.day = day;
  f.month = month;
  f.year = year;
  f.blockTotal = total;
  // Either limit is enough to switch the whole header to hex, so a large file turns the block
  // numbers to hex as well, even when it has few blocks.
  f.hex = total > kHexModeBlocks || size > kHexModeSize;
  return f;
}

TEST(KdBlockHeader, BuildsTheFixedWidthLine) {
  std::string abc = BuildHeader(Fields("ABC", ".TXT", 3, 28, 1, 1994, 1));
  // BuildHeader leaves the CRC as 00000 and the block number as 1; SetHeaderBlock then writes both
  // into the finished line without changing its length, so one built line can serve each block in
  // turn.
  SetHeaderBlock(abc, 7908, 1, false);
  EXPECT_EQ(abc, "*KD5817-000003-280194--72--85-07908---------ABC.TXT--1-OF--1");

  std::string x = BuildHeader(Fields("X", "", 5000, 5, 11, 1999, 2));
  EXPECT_EQ(x.substr(0, 30), "*KD5817-005000-051199--72--85-");
  // The base name is set against the dot from the left and the extension is padded behind it to
  // three columns. A name without an extension keeps its dot: "X." and three dashes, followed by
  // the field "--1". The CRC columns, 30 to 34, are left out of both comparisons.
  EXPECT_EQ(x.substr(35), "-----------X.-----1-OF--2");

  std::string data = BuildHeader(Fields("DATA", ".BIN", 1000000, 5, 11, 2001, 221));
  SetHeaderBlock(data, 12345, 10, true);
  // Hex mode covers the size and the block numbers only: 1000000 has seven decimal digits but fits
  // the six columns as 0F4240, while the CRC, columns and rows stay decimal. The H after the CRC
  // tells a reader which way to convert.
  EXPECT_EQ(data, "*KD5817-0F4240-051101--72--85-12345-H------DATA.BIN--A-OF-DD");

  HeaderFields wide = Fields("LONGNAME", ".ZIP", 1, 1, 2, 2003, 1);
  wide.cols = 100;
  wide.rows = 600;
  wide.delimiter = ':';
  EXPECT_EQ(BuildHeader(wide), ":KD5817-000001-010203-100-600-00000----LONGNAME.ZIP--1-OF--1");
  // Past 2099 the year still takes two columns.
  EXPECT_EQ(BuildHeader(Fields("A", "", 1, 1, 1, 2105, 1)).size(), kHeaderLength);
}

TEST(KdBlockHeader, ReadsBackWhatWasBuilt) {
  std::string line = BuildHeader(Fields("DATA", ".BIN", 1000000, 5, 11, 2001, 221));
  // 65535 is the largest CRC and just fills its five columns.
  SetHeaderBlock(line, 65535, 31, true);
  ParsedHeader h = ParseHeader(line);
  EXPECT_TRUE(h.hex);
  EXPECT_EQ(h.size, 1000000u);
  EXPECT_EQ(h.cols, 72u);
  EXPECT_EQ(h.rows, 85u);
  EXPECT_EQ(h.crc, 65535u);
  EXPECT_EQ(h.blockNumber, 31u);
  EXPECT_EQ(h.blockTotal, 221u);
  EXPECT_EQ(h.dateText, "051101");
  EXPECT_EQ(TrimNameField(h.nameField), "DATA.BIN");

  // One bad character in the size must leave that field without a value, not give a number made
  // from the digits around it.
  ParsedHeader bad = ParseHeader("*KD5817-00X003-280194--72--85-07908---------ABC.TXT--1-OF--1");
  EXPECT_FALSE(bad.size);
}

TEST(KdBlockHeader, NameFieldTrimming) {
  EXPECT_EQ(TrimNameField("-----ABC.TXT"), "ABC.TXT");
  EXPECT_EQ(TrimNameField("------AB.C--"), "AB.C");
  EXPECT_EQ(TrimNameField("-------X.---"), "X.");
  // Dashes are cut from the two ends only, since a file name may hold some of its own.
  EXPECT_EQ(TrimNameField("---A-B.C-D--"), "A-B.C-D");
  EXPECT_EQ(TrimNameField("------------"), "");
}

// Dashes are padding wherever they stand, never a minus sign, so "-72" and "7-2" are both 72. A
// leading space is allowed but a trailing one is not, and a value past 32 bits is refused instead
// of wrapping. ConvertField takes its base from the flag, so its hex text needs no "$".
TEST(KdNumberText, Conversion) {
  struct Case {
    const char* text;
    std::optional<uint32_t> value;
  } cases[] = {
      {"72", 72u},      {"-72", 72u},     {"7-2", 72u},       {"--85", 85u},  {" 12", 12u},
      {"+5", 5u},       {"$FF", 255u},    {"$ff", 255u},      {"000003", 3u}, {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},       {"ABC", std::nullopt},              {"", std::nullopt},
      {"---", std::nullopt},              {"12 ", std::nullopt},              {"$", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertNumber(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ConvertField("0F4240", true), 1000000u);
  EXPECT_EQ(ConvertField("-DD", true), 221u);
  EXPECT_EQ(ConvertField("-DD", false), std::nullopt);
}

std::string Text(const std::string& bytes, int cols, const std::string& header, const std::string& endLine) {
  const size_t rounded = RoundUpToGroup(bytes.size());
  // The zeros fill the last group, and the extra kEncodeReadAhead bytes behind it keep the
  // encoder's wide reads inside the buffer.
  std::string padded = bytes + std::string(rounded - bytes.size() + kEncodeReadAhead, '\0');
  std::string out(BlockTextCapacity(rounded, cols), '\0');
  size_t n = WriteBlockText(reinterpret_cast<const uint8_t*>(padded.data()), rounded, cols, header, endLine,
                            out.data());
  return out.substr(0, n);
}

TEST(KdBlockText, ThreeByteFileIsExactlyTheSixLines) {
  std::string header = BuildHeader(Fields("ABC", ".TXT", 3, 28, 1, 1994, 1));
  SetHeaderBlock(header, Crc("abc"), 1, false);
  std::string text = Text("abc", 72, header, EndLine('*', 1, false));
  EXPECT_EQ(text,
            "\r\n\r\n*KD5817-000003-280194--72--85-07908---------ABC.TXT--1-OF--1\r\nMK7X\r\n"
            "***** END OF BLOCK 1 *****\r\n\r\n");
  // 66 characters up to the end of the header line (two line ends, 60 of header, one more line
  // end), 6 for the data line and 30 for the end line with its two line ends.
  EXPECT_EQ(text.size(), 102u);
}

TEST(KdBlockText, FullAndPartialLines) {
  std::string header(kHeaderLength, 'H');
  // The text before the data takes 66 characters, and "END" with two line ends takes 7 after it.
  std::string full = Text(std::string(4536, 'x'), 72, header, "END");
  // 84 lines of exactly 72 characters between the header and the end line.
  std::string data = full.substr(66, full.size() - 66 - 7);
  EXPECT_EQ(data.size(), 84u * 74u);
  for (size_t line = 0; line < 84; ++line) EXPECT_EQ(data.substr(line * 74 + 72, 2), "\r\n");
  // One byte: one group whose padding shows as "++".
  std::string one = Text("\x41", 72, header, "END");
  // 0x41 and two zero bytes split into 16, 16, 0 and 0.
  EXPECT_EQ(one.substr(66, 6), "EE++\r\n");
}

// Lines of `cols` go whole; 0 takes every group on its own.
std::string Decode(const std::string& text, size_t count, int cols = 72) {
  // Decoding writes whole groups, so the buffer is rounded up to a multiple of three and cut to
  // `count` afterwards.
  std::string out(RoundUpToGroup(count), '\0');
  DecodeBlockData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0, count, cols,
                  reinterpret_cast<uint8_t*>(out.data()));
  return out.substr(0, count);
}

TEST(KdBlockText, DecodingSkipsTextBetweenGroupsOnly) {
  EXPECT_EQ(Decode("MK7X", 3), "abc");
  EXPECT_EQ(Decode("\r\n> MK7X\r\n", 3), "abc");
  EXPECT_EQ(Decode("> MK7X\r\n> > MK7X", 6), "abcabc");
  // Inside a group a stray character counts as 0 and shifts nothing.
  EXPECT_EQ(Decode("M>7X", 3), Decode("M+7X", 3));
  EXPECT_NE(Decode("M>7X", 3), "abc");
  // Text that runs out decodes as zeros.
  EXPECT_EQ(Decode("MK", 3), Decode("MK++", 3));
  EXPECT_EQ(Decode("", 3), std::string(3, '\0'));
}

std::vector<host::SimdLevel> UsableLevels() {
  std::vector<host::SimdLevel> levels = {host::SimdLevel::kScalar};
  for (host::SimdLevel level : {host::SimdLevel::kSsse3, host::SimdLevel::kAvx2})
    if (host::Cpu().simd >= level) levels.push_back(level);
  return levels;
}

TEST(KdGroupRuns, EveryLevelGivesTheScalarGroups) {
  // Every run length a line can hold and more, every byte value; decoding
  // refuses a character outside the alphabet wherever it stands.
  std::mt19937 random(3);
  for (size_t groups = 0; groups <= 40; ++groups) {
    std::string bytes(3 * groups, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    const std::string readable = bytes + std::string(kEncodeReadAhead, '\x5A');  // read, never used
    const auto* in = reinterpret_cast<const uint8_t*>(readable.data());
    std::string expected(4 * groups, '\0');
    for (size_t g = 0; g < groups; ++g) EncodeGroup(in + 3 * g, expected.data() + 4 * g);
    for (host::SimdLevel level : UsableLevels()) {
      const int at = static_cast<int>(level);
      std::string text(4 * groups, '\0');
      EncodeGroupsAt(level, in, groups, text.data());
      ASSERT_EQ(text, expected) << "level " << at << ", " << groups << " groups";
      std::string back(3 * groups, '\0');
      const auto* chars = reinterpret_cast<const uint8_t*>(text.data());
      ASSERT_TRUE(DecodeGroupsAt(level, chars, groups, reinterpret_cast<uint8_t*>(back.data())));
      ASSERT_EQ(back, bytes) << "level " << at << ", " << groups << " groups";
      // Steps of 5 over groups of 4 characters put the stray at each of the four places of a group
      // in turn.
      for (size_t bad = 0; bad < text.size(); bad += 5) {
        // Most of these stand right beside a range of the alphabet, such as '/' before '0' and '{'
        // after 'z', where a range check off by one would let them in. The last two have the high
        // bit set and are negative as signed bytes.
        for (char stray : {'>', '\r', ',', '/', ':', '@', '[', '`', '{', '\x80', '\xE9'}) {
          std::string marred = text;
          marred[bad] = stray;
          EXPECT_FALSE(DecodeGroupsAt(level, reinterpret_cast<const uint8_t*>(marred.data()), groups,
                                      reinterpret_cast<uint8_t*>(back.data())))
              << "level " << at << ", " << stray << " at " << bad;
        }
      }
    }
  }
}

TEST(KdBlockText, WholeLinesDecodeAsGroupByGroup) {
  // A block's lines, then the same with irregular ones among them: quoted,
  // cut short, a stray character, a bare line feed. Whole lines are taken
  // as long as they are regular, the rest group by group, with one result.
  std::mt19937 random(11);
  std::string bytes(4536, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  const std::string text = Text(bytes, 72, std::string(kHeaderLength, 'H'), "END").substr(66);
  const size_t line = 74;
  std::vector<std::string> texts = {text};
  for (const std::string& change : {std::string("> "), std::string("\n")})
    texts.push_back(text.substr(0, 5 * line) + change + text.substr(5 * line));
  texts.push_back(text.substr(0, 7 * line + 30) + text.substr(7 * line + 31));
  std::string stray = text;
  // Column 40 starts a group, so the '~' is skipped as text between groups and the rest of that
  // line moves by one character.
  stray[9 * line + 40] = '~';
  texts.push_back(stray);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(Decode(texts[i], bytes.size()), Decode(texts[i], bytes.size(), 0)) << "text " << i;
  }
  EXPECT_EQ(Decode(texts[0], bytes.size()), bytes);
  // Only the quoted text is also compared with the original bytes here, as its "> " falls between
  // two lines and costs no data; the shortened line and the one with the stray lose some.
  EXPECT_EQ(Decode(texts[1], bytes.size()), bytes);
}

}  // namespace
}  // namespace kd
