// The 60-character header line that opens each block, the end line that
// closes it, and the split-file extensions: building and reading them back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kd {

inline constexpr size_t kHeaderLength = 60;
inline constexpr size_t kHeaderWithLineEnd = 62;
inline constexpr std::string_view kIdentifierWord = "KD5817";
inline constexpr std::string_view kPreviousIdentifierWord = "KD5816";
inline constexpr size_t kIdentifierLength = 7;
inline constexpr char kDefaultDelimiter = '*';
// AD1 .. AD9, in that order.
inline constexpr std::string_view kAlternativeDelimiters = ":#@=$?%&!";

// The block geometry an encoding may use.
inline constexpr int kDefaultCols = 72, kMinCols = 60, kMaxCols = 100;
inline constexpr int kDefaultRows = 85, kMinRows = 10, kMaxRows = 600;

inline constexpr int kMaxBlocks = 255;
inline constexpr int kHexModeBlocks = 99;        // more blocks than this: hex mode
inline constexpr int64_t kHexModeSize = 999999;  // a larger file: hex mode

// Columns of the header fields.
namespace col {
constexpr size_t kSize = 8, kDate = 15, kCols = 22, kRows = 26, kCrc = 30, kHexFlag = 36;
constexpr size_t kBaseNameEnd = 46, kDot = 47, kName = 39, kNameWidth = 12;
constexpr size_t kBlockNumber = 51, kBlockTotal = 57;
}  // namespace col

// Source bytes in a full block of the geometry.
inline int64_t BytesPerBlock(int cols, int rows) { return int64_t{rows - 1} * cols / 4 * 3; }

// What an encoding writes into every header of a run.
struct HeaderFields {
  char delimiter = kDefaultDelimiter;
  int cols = kDefaultCols, rows = kDefaultRows;
  int64_t size = 0;
  bool hex = false;
  int day = 1, month = 1, year = 1980;
  std::string baseName;   // up to 8 characters
  std::string extension;  // "" or "." and up to 3 characters
  int blockTotal = 1;
};

// The header line with block 1's number and a zero CRC.
std::string BuildHeader(const HeaderFields& fields);
// Puts a block's CRC and number into a built header.
void SetHeaderBlock(std::string& header, uint16_t crc, int blockNumber, bool hex);

// The three-character "-"-padded number field ("--1", "-12", hex "--A", "-DD").
std::string ThreeCharField(int value, bool hex);
// "***** END OF BLOCK 12 *****", hex "***** END OF BLOCK Ah *****".
std::string EndLine(char delimiter, int blockNumber, bool hex);
// The output extension of a split encoding: ".X01", ".X12", hex ".X1A".
std::string SplitExtension(int blockNumber, bool hex);
// The block number as the progress line and messages show it: "12", hex "0A".
std::string BlockNumberText(int blockNumber, bool hex);

// A header read back; a field that is not a number is empty.
struct ParsedHeader {
  bool hex = false;
  std::optional<uint32_t> size, cols, rows, crc, blockNumber, blockTotal;
  std::string dateText;   // columns 15-20 as they stand
  std::string nameField;  // columns 39-50 as they stand
};

// `line` holds at least kHeaderLength characters from the identifier on.
ParsedHeader ParseHeader(std::string_view line);

// The name field without its leading and trailing "-".
std::string TrimNameField(std::string_view nameField);

}  // namespace kd
