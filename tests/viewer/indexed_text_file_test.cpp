// The indexed text file: line ends (CR LF, CR, LF) across blocks, long
// lines, the end-of-file mark, the line index and going to lines, byte
// positioning and statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_support.h"
#include "viewer/indexed_text_file.h"

using viewer::IndexedTextFile;
using ::testing::ElementsAreArray;
namespace text_status = viewer::text_status;

namespace {

// Gives each test a scratch directory and opens its text from there through IndexedTextFile. The
// tests compare the two ways to a line, GotoLine by number and ReadLine in sequence, and look at
// the status left by the call. A block size of 256 puts block edges inside short texts, where line
// ends and long lines can straddle them. OpenBytes uses one file name, so a second call in a test
// replaces the file under an object opened earlier.
class IndexedFile : public ::testing::Test {
 protected:
  std::unique_ptr<IndexedTextFile> OpenBytes(const std::string& bytes, size_t blockSize = 8192) {
    const auto path = dir_ / "TEXT.TXT";
    testing_support::WriteFileBytes(path, bytes);
    return IndexedTextFile::Open(path.string(), blockSize);
  }
  // Every line by sequential reading from the start.
  static std::vector<std::string> AllLines(IndexedTextFile& text) {
    std::vector<std::string> lines;
    for (uint32_t n = 1; n <= text.LineCount(); ++n) {
      text.GotoLine(n);
      // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in a
      // function that returns the lines.
      EXPECT_EQ(text.status, text_status::kOk) << "line " << n;
      lines.push_back(text.Line());
    }
    return lines;
  }
  testing_support::ScratchDir dir_;
};

struct LinesCase {
  const char* name;
  std::string bytes;
  size_t blockSize;
  std::vector<std::string> lines;
};

TEST_F(IndexedFile, LinesAsReadFromTheBytes) {
  const std::string longLine(300, 'x');
  // The edge cases count bytes: 255 letters and a carriage return fill a 256-byte block, so the
  // line feed opens the next block and must still be joined to its pair. Likewise 4 + 252 bytes
  // put a final mark at offset 256, alone in its block, where it is dropped; with 4 + 251 it is at
  // offset 255 with "z" after it, and stays in the line.
  const std::vector<LinesCase> cases = {
      {"crlf pairs", "A\r\nB\r\n", 8192, {"A", "B"}},
      {"last line without an end", "A\r\nB", 8192, {"A", "B"}},
      {"pair split by a block edge", std::string(255, 'a') + "\r\nnext\r\n", 256,
       {std::string(255, 'a'), "next"}},
      {"line cut at 255", longLine + "\r\nafter\r\n", 8192, {longLine.substr(0, 255), "after"}},
      {"long line over blocks", longLine + "\r\nafter", 256, {longLine.substr(0, 255), "after"}},
      {"line feeds alone end lines", "a\nb\n\nc\r\n", 8192, {"a", "b", "", "c"}},
      {"a line feed before a carriage return is two ends", "a\n\rb", 8192, {"a", "", "b"}},
      {"a line feed alone at a block start", std::string(255, 'a') + "\n\nnext", 256,
       {std::string(255, 'a'), "", "next"}},
      {"a long line ended by a line feed", longLine + "\nafter", 256, {longLine.substr(0, 255), "after"}},
      {"empty lines", "\r\n\r\nx\r", 8192, {"", "", "x"}},
      {"final mark at a block end", std::string(255, 'm') + "\r" + "\x1a", 256,
       {std::string(255, 'm')}},
      {"mark alone in the last block", "ab\r\n" + std::string(252, 'c') + "\x1a", 256,
       {"ab", std::string(252, 'c')}},
      // Not the file's last byte: the mark is text like any other byte.
      {"mark inside the file", "ab\r\n" + std::string(251, 'k') + "\x1a" + "z\r\n", 256,
       {"ab", std::string(251, 'k') + "\x1a" + "z"}},
  };
  for (const LinesCase& c : cases) {
    auto text = OpenBytes(c.bytes, c.blockSize);
    ASSERT_TRUE(text) << c.name;
    EXPECT_EQ(text->status, text_status::kOk) << c.name;
    EXPECT_EQ(text->LineCount(), c.lines.size()) << c.name;
    EXPECT_THAT(AllLines(*text), ElementsAreArray(c.lines)) << c.name;
  }
}

TEST_F(IndexedFile, ReadLineAfterAnOverlongLineGivesTheNextLine) {
  auto text = OpenBytes(std::string(300, 'y') + "\r\nsecond\r\n", 256);
  ASSERT_TRUE(text);
  // Keeps 255 of the 300 characters. The other 45 must be passed over with the line end, or the
  // second read would give them as a line of their own.
  text->ReadLine();
  EXPECT_EQ(text->Line(), std::string(255, 'y'));
  text->ReadLine();
  EXPECT_EQ(text->Line(), "second");
  text->ReadLine();
  EXPECT_EQ(text->status, text_status::kEndOfFile);
  EXPECT_EQ(text->Line(), "");
}

TEST_F(IndexedFile, EmptyFileHasNoLinesAndEndOfFile) {
  auto text = OpenBytes("");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->LineCount(), 0u);
  // An empty file still gives an object, but its status is end of file at once, not kOk.
  EXPECT_EQ(text->status, text_status::kEndOfFile);
  EXPECT_EQ(text->Size(), 0u);
}

TEST_F(IndexedFile, IndexHasAnEntryPerBlock) {
  std::string bytes;
  for (int i = 0; bytes.size() < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  // Cuts off what the loop added past 20000: the text is then two full blocks of 8192 and one of
  // 3616 bytes, hence three entries.
  bytes.resize(20000);
  auto text = OpenBytes(bytes);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->IndexEntries(), 3u);
  EXPECT_EQ(text->Size(), 20000u);
}

TEST_F(IndexedFile, GotoLineJumpsAnywhereAndStopsPastTheEnd) {
  // Lines of varied length over many small blocks, some longer than a block.
  std::vector<std::string> lines;
  std::string bytes;
  for (int i = 1; i <= 400; ++i) {
    std::string line = std::to_string(i) + std::string(size_t(i * 37 % 300), char('a' + i % 26));
    bytes += line + "\r\n";
    lines.push_back(line.substr(0, 255));
  }
  auto text = OpenBytes(bytes, 256);
  ASSERT_TRUE(text);
  ASSERT_EQ(text->LineCount(), 400u);
  // Mixes long jumps both ways with steps to a neighbour, back (257, 256) and forward (133, 134).
  for (uint32_t n : {400u, 1u, 257u, 256u, 2u, 399u, 133u, 134u, 3u}) {
    text->GotoLine(n);
    ASSERT_EQ(text->status, text_status::kOk) << n;
    EXPECT_EQ(text->Line(), lines[n - 1]) << n;
  }
  text->GotoLine(401);
  EXPECT_EQ(text->status, text_status::kReadPastEnd);
  EXPECT_EQ(text->Line(), lines[2]) << "the line field is left as it was";
}

TEST_F(IndexedFile, IndexAgreesWithReadingLineByLine) {
  // Short random texts of CR, LF, the mark and letters over small blocks:
  // the count and every line by the index match reading from the start.
  std::mt19937 random(5);
  const char alphabet[] = {'\r', '\n', '\x1a', 'a', 'b'};
  for (int round = 0; round < 200; ++round) {
    std::string bytes(size_t(random() % 1400), ' ');
    for (char& c : bytes) c = alphabet[random() % 5];
    auto text = OpenBytes(bytes, 256);
    // Read by ReadLine alone on a second object, so the first one's line
    // numbers stay its own.
    auto reference = IndexedTextFile::Open((dir_ / "TEXT.TXT").string(), 256);
    ASSERT_TRUE(text && reference);
    std::vector<std::string> expected;
    // The status is tested after each read, so the read that finds only the end adds no line.
    for (reference->ReadLine(); reference->status == text_status::kOk; reference->ReadLine())
      expected.push_back(reference->Line());
    ASSERT_EQ(text->LineCount(), expected.size()) << round;
    // Walks back from the last line in steps of 1 to 7. The min keeps the unsigned n from
    // wrapping: at n = 3 a step of 5 becomes 3, n is 0 and the loop ends.
    for (uint32_t n = uint32_t(expected.size()); n >= 1; n -= std::min<uint32_t>(n, 1 + random() % 7)) {
      text->GotoLine(n);
      ASSERT_EQ(text->Line(), expected[n - 1]) << round << " line " << n;
    }
  }
}

// A member decoded into memory reads as the same bytes in a file would.
TEST_F(IndexedFile, TextInMemoryReadsAsTheSameFile) {
  std::mt19937 random(7);
  const char alphabet[] = {'\r', '\n', '\x1a', 'a', 'b'};
  for (int round = 0; round < 100; ++round) {
    std::string bytes(size_t(random() % 1400), ' ');
    for (char& c : bytes) c = alphabet[random() % 5];
    auto onDisk = OpenBytes(bytes, 256);
    auto inMemory = IndexedTextFile::OpenText(bytes, "MEMBER.PAS", 256);
    ASSERT_TRUE(onDisk && inMemory);
    EXPECT_EQ(inMemory->status, text_status::kOk);
    EXPECT_EQ(inMemory->Name(), "MEMBER.PAS");
    // Has to stop here when the counts differ, since the loop below takes its line numbers from
    // onDisk alone.
    ASSERT_EQ(inMemory->LineCount(), onDisk->LineCount()) << round;
    for (uint32_t n = onDisk->LineCount(); n >= 1; n -= std::min<uint32_t>(n, 1 + random() % 5)) {
      onDisk->GotoLine(n);
      inMemory->GotoLine(n);
      ASSERT_EQ(inMemory->Line(), onDisk->Line()) << round << " line " << n;
    }
  }
}

TEST_F(IndexedFile, GotoLineOneAfterTheEndSeeksBackToTheStart) {
  auto text = OpenBytes("first\r\nsecond\r\nthird\r\n", 256);
  ASSERT_TRUE(text);
  text->GotoLine(3);
  text->ReadLine();
  EXPECT_EQ(text->status, text_status::kEndOfFile);
  text->GotoLine(1);
  EXPECT_EQ(text->status, text_status::kOk);
  EXPECT_EQ(text->Line(), "first");
  // "first" is bytes 0 to 4 and its carriage return byte 5. The line feed is at 6, so the position
  // after a line need not be the start of the next one.
  EXPECT_EQ(text->Position(), 6u);  // just past the first carriage return
}

TEST_F(IndexedFile, BytePositioning) {
  std::string bytes;
  // The pattern repeats every 90 bytes, which does not divide 256, so the same offset in two
  // blocks holds different characters and a read from the wrong block shows.
  for (int i = 0; i < 700; ++i) bytes += char('!' + i % 90);
  auto text = OpenBytes(bytes, 256);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Position(), 0u);
  text->Seek(300);
  EXPECT_EQ(text->status, text_status::kOk);
  EXPECT_EQ(text->Position(), 300u);
  EXPECT_EQ(text->ReadChar(), uint8_t(bytes[300]));
  text->Seek(255);
  EXPECT_EQ(text->ReadChar(), uint8_t(bytes[255]));
  EXPECT_EQ(text->ReadChar(), uint8_t(bytes[256]));  // refilled from the next block
  EXPECT_EQ(text->Position(), 257u);
  // 700 is the size, so 699 is the last offset a seek can reach. Reading on after that byte gives
  // end of file instead.
  text->Seek(700);
  EXPECT_EQ(text->status, text_status::kReadPastEnd);
  text->Seek(699);
  EXPECT_EQ(text->ReadChar(), uint8_t(bytes[699]));
  text->ReadChar();
  EXPECT_EQ(text->status, text_status::kEndOfFile);
  text->Rewind();
  EXPECT_EQ(text->ReadChar(), uint8_t(bytes[0]));
  text->Close();
  text->Seek(0);
  EXPECT_EQ(text->status, text_status::kZeroBlockSize);
}

TEST_F(IndexedFile, MissingFileIsAnObjectWithItsStatus) {
  auto text = IndexedTextFile::Open((dir_ / "NONE.TXT").string(), 8192);
  ASSERT_TRUE(text);
  // 2 is the DOS number for a file not found. A failed open is told by the status of an object,
  // not by a null pointer.
  EXPECT_EQ(text->status, 2);
  EXPECT_EQ(text->LineCount(), 0u);
  EXPECT_EQ(text->Name().substr(0, 1), "\\") << "the full name in DOS form";
  EXPECT_EQ(text->Name().substr(text->Name().size() - 9), "\\NONE.TXT");
  text->GotoLine(1);
  EXPECT_EQ(text->status, text_status::kReadPastEnd);
}

TEST_F(IndexedFile, ReadAsItWasAtOpen) {
  // A device without an end has no size: it reads as an empty file.
  auto device = IndexedTextFile::Open("/dev/zero", 8192);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->LineCount(), 0u);
  EXPECT_EQ(device->status, text_status::kEndOfFile);
  // Text added after the open is not read.
  auto text = OpenBytes("one\r\ntwo");
  ASSERT_TRUE(text);
  testing_support::WriteFileBytes(dir_ / "TEXT.TXT", "one\r\ntwo and more\r\nthree\r\n");
  text->GotoLine(2);
  EXPECT_EQ(text->Line(), "two");
  text->ReadLine();
  EXPECT_EQ(text->status, text_status::kEndOfFile);
}

// Both sizes round up to 8191 blocks; the one that fills its last block is refused, and the one a
// byte shorter is accepted. Refusal is a null pointer, so there is no status to ask.
TEST_F(IndexedFile, NoObjectWhenTheIndexWouldBeTooLargeOrTheBufferTooSmall) {
  const auto path = dir_ / "BIG.TXT";
  testing_support::WriteFileBytes(path, "");
  // A sparse file just past 8191 blocks: refused before anything is read.
  std::filesystem::resize_file(path, 8191ull * 8192);
  EXPECT_FALSE(IndexedTextFile::Open(path.string(), 8192));
  std::filesystem::resize_file(path, 8191ull * 8192 - 1);
  EXPECT_TRUE(IndexedTextFile::Open(path.string(), 8192));
  EXPECT_FALSE(OpenBytes("a\r\n", 255));
}

// Four numbers have a text of their own; 21 stands for the others, which show the number itself.
TEST(TextFileStatusText, KnownAndOtherNumbers) {
  EXPECT_EQ(viewer::TextFileStatusText(0), "Success");
  EXPECT_EQ(viewer::TextFileStatusText(-1), "End Of File.");
  EXPECT_EQ(viewer::TextFileStatusText(100), "Attempted to read past End Of File.");
  EXPECT_EQ(viewer::TextFileStatusText(200), "Divide by zero.  Buffersize = 0?");
  EXPECT_EQ(viewer::TextFileStatusText(21), "IOerror 21");
}

}  // namespace
