// The header scan, the block checks and the block test, run in memory on
// texts built block by block: order, text around blocks, duplicates, gaps,
// damaged and malformed headers, and headers at chunk edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "kd5817/block_codec.h"
#include "kd5817/block_crc.h"
#include "kd5817/block_decoder.h"
#include "kd5817/block_header.h"
#include "kd5817/decoded_output.h"
#include "kd5817/group_runs.h"
#include "kd5817/header_scan.h"

namespace kd {
namespace {

class NoKeys : public KeySource {
 public:
  int ReadKey() override { return kEndOfInput; }
};

// The block texts of `data`, built as the encoder builds them.
std::vector<std::string> Blocks(const std::string& data, int cols = 60, int rows = 10, char delimiter = '*') {
  HeaderFields f;
  f.delimiter = delimiter;
  f.cols = cols;
  f.rows = rows;
  f.size = static_cast<int64_t>(data.size());
  f.day = 3;
  f.month = 4;
  f.year = 1995;
  f.baseName = "SAMPLE";
  f.extension = ".BIN";
  const size_t perBlock = static_cast<size_t>(BytesPerBlock(cols, rows));
  f.blockTotal = static_cast<int>((data.size() + perBlock - 1) / perBlock);
  f.hex = f.blockTotal > kHexModeBlocks || f.size > kHexModeSize;
  std::string header = BuildHeader(f);
  std::vector<std::string> blocks;
  for (int n = 1; n <= f.blockTotal; ++n) {
    std::string bytes = data.substr((n - 1) * perBlock, perBlock);
    const size_t rounded = RoundUpToGroup(bytes.size());
    bytes.resize(rounded + kEncodeReadAhead, '\0');
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    SetHeaderBlock(header, BlockCrc(p, rounded), n, f.hex);
    std::string text(BlockTextCapacity(rounded, cols), '\0');
    text.resize(WriteBlockText(p, rounded, cols, header, EndLine(delimiter, n, f.hex), text.data()));
    blocks.push_back(text);
  }
  return blocks;
}

std::string Data(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  return data;
}

struct TestRun {
  int exitCode = 0;
  std::string out;
};

// Mode T over `text`, kept whole or read piece by piece.
TestRun RunTestOf(const std::string& text, bool whole) {
  FILE* capture = std::tmpfile();
  RunText console(fileno(capture));
  NoKeys keys;
  KdRun run(console, keys);
  run.options.mode = Mode::Test;
  run.sourcePath = "\\IN.XX";
  MemoryTextSource source(text, whole);
  TestRun result;
  try {
    DecodeFile(run, source);
  } catch (const StopRun& stop) {
    result.exitCode = stop.exitCode;
  }
  std::rewind(capture);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) result.out.append(buffer, n);
  std::fclose(capture);
  return result;
}

// The console text and how the run ended, the same both ways.
TestRun RunTest(const std::string& text) {
  const TestRun whole = RunTestOf(text, true), pieces = RunTestOf(text, false);
  EXPECT_EQ(whole.exitCode, pieces.exitCode);
  EXPECT_EQ(whole.out, pieces.out);
  return whole;
}

// 60 x 10 blocks hold 405 bytes: three blocks.
const std::string kData = Data(1000);

// A header's two-digit year: 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079.
TEST(KdDecoder, HeaderDatesTakeTheirCentury) {
  struct Case {
    const char* text;  // DDMMYY
    int year, month, day;
  } cases[] = {{"250380", 1980, 3, 25}, {"311299", 1999, 12, 31}, {"010100", 2000, 1, 1}, {"150679", 2079, 6, 15}};
  for (const Case& c : cases) {
    const std::optional<uint32_t> packed = DecodeDate(c.text);
    ASSERT_TRUE(packed) << c.text;
    EXPECT_EQ(*packed >> 16, static_cast<uint32_t>((c.year - 1980) << 9 | c.month << 5 | c.day)) << c.text;
  }
  EXPECT_FALSE(DecodeDate("2x0380"));
}

TEST(KdDecoder, GoodBlocksShowTheFullRun) {
  std::vector<std::string> b = Blocks(kData);
  TestRun r = RunTest(b[0] + b[1] + b[2]);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "\r\nSCANNING FOR BLOCK IDENTIFIER  OK\r\nSCANNING FOR BLOCK HEADERS     OK\r\n"
            "CHECKING FOR BLOCK ERRORS      OK\r\n\r\nTESTING BLOCK\r\n"
            "   1 CRC OK\r\n   2 CRC OK\r\n   3 CRC OK\r\n");
}

std::string Quoted(const std::string& text) {
  std::string out;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out += "> " + text.substr(start, end - start) + "\r\n";
  return out;
}

TEST(KdDecoder, BlocksInAnyOrderWithTextAround) {
  std::vector<std::string> b = Blocks(kData);
  std::string text = "From: someone\r\nSubject: the file\r\n\r\n" + b[2] + "-- \r\nsignature\r\n" +
                     Quoted(b[0]) + "some words in between\r\n" + b[1] + "trailing text";
  TestRun r = RunTest(text);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("   1 CRC OK\r\n   2 CRC OK\r\n   3 CRC OK\r\n"), std::string::npos) << r.out;
}

TEST(KdDecoder, DuplicateMissingAndDamagedBlocks) {
  std::vector<std::string> b = Blocks(kData);
  TestRun twice = RunTest(b[0] + b[1] + b[2] + b[1]);
  EXPECT_EQ(twice.exitCode, 0);
  EXPECT_NE(twice.out.find("CHECKING FOR BLOCK ERRORS     FAIL\r\n\r\nDUPLICATE BLOCK 2\r\n"), std::string::npos);
  EXPECT_NE(twice.out.find("   1 CRC OK\r\n   3 CRC OK\r\n"), std::string::npos) << twice.out;

  TestRun missing = RunTest(b[2] + b[0]);
  EXPECT_NE(missing.out.find("  MISSING BLOCK 2\r\n"), std::string::npos);
  EXPECT_NE(missing.out.find("   1 CRC OK\r\n   3 CRC OK\r\n"), std::string::npos) << missing.out;

  std::string damaged = b[1];
  damaged[100] = damaged[100] == 'A' ? 'B' : 'A';
  TestRun bad = RunTest(b[0] + damaged + b[2]);
  EXPECT_EQ(bad.exitCode, 0);
  EXPECT_NE(bad.out.find("   1 CRC OK\r\n   2 CRC FAILED\r\n   3 CRC OK\r\n"), std::string::npos) << bad.out;

  // A header followed by LF alone shifts the data by one character.
  std::string shifted = b[1];
  shifted.erase(4 + kHeaderLength, 1);
  EXPECT_NE(RunTest(b[0] + shifted + b[2]).out.find("   2 CRC FAILED"), std::string::npos);
}

TEST(KdDecoder, HexModeNumbersInTheListing) {
  // 100 blocks: hex mode, and the text spans two scan chunks.
  std::vector<std::string> b = Blocks(Data(100 * 405));
  ASSERT_EQ(b.size(), 100u);
  std::string damaged = b[11];
  damaged[100] = damaged[100] == 'A' ? 'B' : 'A';
  std::string text;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i == 10) continue;
    text += i == 11 ? damaged : b[i];
    if (i == 9) text += b[i];
  }
  TestRun r = RunTest(text);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("     FAIL\r\n\r\nDUPLICATE BLOCK 0A\r\n  MISSING BLOCK 0B\r\n\r\nTESTING BLOCK\r\n"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  09 CRC OK\r\n  0C CRC FAILED\r\n  0D CRC OK\r\n"), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("  64 CRC OK\r\n"));
}

// Block `n`'s text with `text` written over its header from `column`.
std::string WithHeaderField(std::string block, size_t column, const std::string& text) {
  block.replace(4 + column, text.size(), text);
  return block;
}

TEST(KdDecoder, FatalHeaderProblems) {
  std::vector<std::string> b = Blocks(kData);
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"size", b[0] + WithHeaderField(b[1], col::kSize, "000999") + b[2],
       "\r\n\r\nXX HEADER FILE SIZES DO NOT MATCH ---> BLOCK 2\r\n"},
      {"date", b[0] + b[1] + WithHeaderField(b[2], col::kDate, "040495"),
       "\r\n\r\nXX HEADER FILE DATES DO NOT MATCH ---> BLOCK 3\r\n"},
      {"geometry", b[0] + WithHeaderField(b[1], col::kCols, "-64") + b[2],
       "\r\n\r\nXX HEADER COLUMN/ROW SIZES DO NOT MATCH ---> BLOCK 2\r\n"},
      {"name", b[0] + WithHeaderField(b[1], col::kName, "-OTHER") + b[2],
       "\r\n\r\nXX HEADER FILE NAMES DO NOT MATCH ---> BLOCK 2\r\n"},
      {"zero size", WithHeaderField(b[0], col::kSize, "000000") + b[1] + b[2],
       "\r\n\r\nINVALID FILE SIZE ---> BLOCK 1\r\n"},
      {"size not a number", b[0] + WithHeaderField(b[1], col::kSize, "00X000") + b[2],
       "\r\n\r\nINVALID FILE SIZE ---> BLOCK 2\r\n"},
      {"number above total", b[0] + b[1] + WithHeaderField(b[2], col::kBlockNumber, "--4"),
       "\r\n\r\nBLOCK NUMBER GREATER THAN BLOCK TOTAL ---> BLOCK 3\r\n"},
      {"block 0", b[0] + WithHeaderField(b[1], col::kBlockNumber, "--0") + b[2],
       "\r\n\r\nINVALID BLOCK NUMBER OR BLOCK TOTAL ---> BLOCK 2\r\n"},
      {"total above 255", WithHeaderField(b[0], col::kBlockTotal, "256") + b[1] + b[2],
       "\r\n\r\nINVALID BLOCK NUMBER OR BLOCK TOTAL ---> BLOCK 1\r\n"},
      {"rows out of range", WithHeaderField(b[0], col::kRows, "--1") + b[1] + b[2],
       "\r\n\r\nINVALID COLUMN/ROW SIZES ---> BLOCK 1\r\n"},
      // All three headers say 4 blocks, but 1000 bytes fill only 3.
      {"total too high", WithHeaderField(b[0], col::kBlockTotal, "--4") + WithHeaderField(b[1], col::kBlockTotal, "--4") +
                             WithHeaderField(b[2], col::kBlockTotal, "--4"),
       "\r\n\r\nBLOCK TOTAL DOES NOT MATCH FILE SIZE ---> BLOCK 4\r\n"},
      {"total too low", WithHeaderField(b[0], col::kBlockTotal, "--2") + WithHeaderField(b[1], col::kBlockTotal, "--2"),
       "\r\n\r\nBLOCK TOTAL DOES NOT MATCH FILE SIZE ---> BLOCK 2\r\n"},
      {"no identifier", "nothing to see here\r\n", "\r\n\r\nKD58 HEADER ID NOT FOUND\r\n"},
      {"identifier without header", "text *KD5817-000003-2801", "\r\n\r\nKD58 HEADER ID NOT FOUND\r\n"},
      {"identifier past the first chunk", std::string(kScanChunk, ' ') + b[0] + b[1] + b[2],
       "\r\n\r\nKD58 HEADER ID NOT FOUND\r\n"},
  };
  for (const Case& c : cases) {
    TestRun r = RunTest(c.text);
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_TRUE(r.out.ends_with(c.message)) << c.what << ":\n" << r.out;
    EXPECT_EQ(r.out.find("TESTING BLOCK"), std::string::npos) << c.what;
  }
}

TEST(KdDecoder, CrcFieldThatIsNotANumberFailsItsBlock) {
  std::vector<std::string> b = Blocks(kData);
  TestRun r = RunTest(b[0] + WithHeaderField(b[1], col::kCrc, "ABCDE") + b[2]);
  EXPECT_NE(r.out.find("   1 CRC OK\r\n   2 CRC FAILED\r\n   3 CRC OK\r\n"), std::string::npos) << r.out;
}

TEST(KdDecoder, IdentifierSearchOrder) {
  std::vector<std::string> bang = Blocks(kData, 60, 10, '!');
  EXPECT_NE(RunTest(bang[0] + bang[1] + bang[2]).out.find("   3 CRC OK"), std::string::npos);

  std::vector<std::string> old = Blocks(kData);
  for (std::string& block : old) block.replace(5, 6, "KD5816");
  EXPECT_NE(RunTest(old[0] + old[1] + old[2]).out.find("   3 CRC OK"), std::string::npos);

  // "*" wins over ":", so the ":" blocks of another encoding are not seen.
  std::vector<std::string> colon = Blocks(Data(300), 60, 10, ':');
  std::vector<std::string> star = Blocks(kData);
  TestRun mixed = RunTest(colon[0] + star[0] + star[1] + star[2]);
  EXPECT_EQ(mixed.exitCode, 0);
  EXPECT_NE(mixed.out.find("CHECKING FOR BLOCK ERRORS      OK"), std::string::npos) << mixed.out;
}

TEST(KdDecoder, HeaderAtAChunkEdgeIsSeenOnce) {
  std::vector<std::string> b = Blocks(kData);
  const size_t edge = kScanChunk - kHeaderWithLineEnd;  // where the second chunk starts
  const size_t secondEdge = edge + kScanChunk - kHeaderWithLineEnd;
  for (size_t headerAt : {edge - 63, edge - 62, edge - 61, edge - 1, edge, edge + 1, kScanChunk - 7, kScanChunk - 1,
                          kScanChunk, secondEdge - 1, secondEdge, secondEdge + 1}) {
    // Block 2's header (4 characters into its text) starts at `headerAt`.
    std::string text = b[0];
    text += std::string(headerAt - 4 - text.size(), ' ') + b[1] + b[2];
    TestRun r = RunTest(text);
    EXPECT_NE(r.out.find("CHECKING FOR BLOCK ERRORS      OK\r\n"), std::string::npos) << headerAt << "\n" << r.out;
    EXPECT_NE(r.out.find("   2 CRC OK"), std::string::npos) << headerAt;
  }
}

TEST(KdDecoder, LastHeaderNeedsItsLineEndInTheFile) {
  std::vector<std::string> b = Blocks(Data(405));
  ASSERT_EQ(b.size(), 1u);
  std::string headerOnly = b[0].substr(0, 4 + kHeaderWithLineEnd);
  EXPECT_EQ(RunTest(headerOnly).out.find("KD58 HEADER ID NOT FOUND"), std::string::npos);
  std::string cut = b[0].substr(0, 4 + kHeaderLength + 1);
  EXPECT_NE(RunTest(cut).out.find("KD58 HEADER ID NOT FOUND"), std::string::npos);
}

}  // namespace
}  // namespace kd
