// Building and reading the header line, the end line and split extensions;
// one template, filled and read back field by field.
#include "kd5817/block_header.h"

#include <algorithm>

#include "kd5817/number_text.h"

namespace kd {
namespace {

// Writes and reads the fixed-column lines that frame a block. BuildHeader overwrites fields of
// this 60-character template at the col:: positions, SetHeaderBlock refreshes the two fields that
// change per block, and ParseHeader cuts the same columns out again. Template, column constants
// and both directions must therefore change together. The "-" characters are filler, which
// TrimNameField strips from the ends of a name.
constexpr std::string_view kTemplate = "*KD5817-000000-000000--72--85-00000------------.-------OF---";

// Overwrites in place and never grows the line, so the text must fit between column and the line's
// end.
void Put(std::string& line, size_t column, std::string_view text) {
  std::copy(text.begin(), text.end(), line.begin() + static_cast<std::ptrdiff_t>(column));
}

std::string TwoDigits(int value) { return PadLeft(std::to_string(value), 2, '0'); }

}  // namespace

// Leading hex zeros become "-", but the last digit always stays: 10 goes from "0A" to "-A" and is
// padded to "--A".
std::string ThreeCharField(int value, bool hex) {
  std::string text = hex ? HexText(static_cast<uint32_t>(value), 2) : std::to_string(value);
  if (hex)
    for (size_t i = 0; i + 1 < text.size() && text[i] == '0'; ++i) text[i] = '-';
  return PadLeft(text, 3, '-');
}

std::string BuildHeader(const HeaderFields& f) {
  std::string line(kTemplate);
  line[0] = f.delimiter;
  // Hex sizes are made eight digits wide and lose the top two; sizes below 16777216 lose nothing
  // by that.
  Put(line, col::kSize,
      f.hex ? HexText(static_cast<uint32_t>(f.size), 8).substr(2) : PadLeft(std::to_string(f.size), 6, '0'));
  // Years from 2100 on keep the field two digits wide.
  int yearDigits = (f.year < 2000 ? f.year - 1900 : f.year - 2000) % 100;
  Put(line, col::kDate, TwoDigits(f.day) + TwoDigits(f.month) + TwoDigits(yearDigits));
  Put(line, col::kCols, PadLeft(std::to_string(f.cols), 3, '-'));
  Put(line, col::kRows, PadLeft(std::to_string(f.rows), 3, '-'));
  if (f.hex) line[col::kHexFlag] = 'H';
  std::string base = f.baseName.substr(0, 8);
  // The base name is right-aligned against the dot: "FOO" starts at column 46 + 1 - 3 = 44 and
  // fills 44 to 46.
  Put(line, col::kBaseNameEnd + 1 - base.size(), base);
  // The extension carries its own dot, which lands on the template's; without an extension the
  // template's dot stays.
  if (!f.extension.empty()) Put(line, col::kDot, f.extension.substr(0, 4));
  Put(line, col::kBlockTotal, ThreeCharField(f.blockTotal, f.hex));
  SetHeaderBlock(line, 0, 1, f.hex);
  return line;
}

void SetHeaderBlock(std::string& header, uint16_t crc, int blockNumber, bool hex) {
  // Always five digits, enough for 65535, so nothing of the previous block's CRC is left standing.
  Put(header, col::kCrc, PadLeft(std::to_string(crc), 5, '0'));
  Put(header, col::kBlockNumber, ThreeCharField(blockNumber, hex));
}

std::string BlockNumberText(int blockNumber, bool hex) {
  return hex ? HexText(static_cast<uint32_t>(blockNumber), 2) : std::to_string(blockNumber);
}

std::string EndLine(char delimiter, int blockNumber, bool hex) {
  std::string number;
  if (hex) {
    number = HexText(static_cast<uint32_t>(blockNumber), 1) + "h ";
  } else {
    number = std::to_string(blockNumber);
    number += ' ';
  }
  std::string run(5, delimiter);
  return run + " END OF BLOCK " + number + run;
}

std::string SplitExtension(int blockNumber, bool hex) {
  std::string extension = ".X01";
  if (blockNumber >= 2) {
    std::string digits = BlockNumberText(blockNumber, hex);
    // Replaces only the tail, keeping ".X" in front of two digits: 2 gives ".X02", 12 gives ".X12"
    // and hex 26 gives ".X1A". Numbers above 99 need hex mode, where 255 is "FF".
    extension.replace(extension.size() - digits.size(), digits.size(), digits);
  }
  return extension;
}

ParsedHeader ParseHeader(std::string_view line) {
  ParsedHeader h;
  // Read first, because size, block number and block total depend on it; columns, rows and CRC are
  // decimal in both modes.
  h.hex = line[col::kHexFlag] == 'H';
  auto field = [&](size_t column, size_t width) { return line.substr(column, width); };
  h.size = ConvertField(field(col::kSize, 6), h.hex);
  h.dateText = std::string(field(col::kDate, 6));
  h.cols = ConvertNumber(field(col::kCols, 3));
  h.rows = ConvertNumber(field(col::kRows, 3));
  h.crc = ConvertNumber(field(col::kCrc, 5));
  h.nameField = std::string(field(col::kName, col::kNameWidth));
  h.blockNumber = ConvertField(field(col::kBlockNumber, 3), h.hex);
  h.blockTotal = ConvertField(field(col::kBlockTotal, 3), h.hex);
  return h;
}

std::string TrimNameField(std::string_view nameField) {
  size_t first = nameField.find_first_not_of('-');
  // A field of nothing but "-" gives an empty name. Inner dashes survive: "--MY-FILE.C-" becomes
  // "MY-FILE.C".
  if (first == std::string_view::npos) return {};
  size_t last = nameField.find_last_not_of('-');
  return std::string(nameField.substr(first, last - first + 1));
}

}  // namespace kd
