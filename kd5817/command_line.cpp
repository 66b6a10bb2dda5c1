// Argument grammar: the mode is a substring of one lookup text, numbers out
// of range fall back to the defaults, and a bad delimiter shows the usage.
#include "kd5817/command_line.h"

#include "kd5817/block_header.h"
#include "kd5817/number_text.h"

namespace kd {
namespace {

// Turns the argument list into Options, or into nothing when the usage should be shown. Mode and
// delimiter are both found by their position in a lookup text, through Position, so the order of
// characters in these texts is tied to the case numbers in ModeFor and to the order of
// kAlternativeDelimiters. Mode and argument count are strict, while columns and rows quietly fall
// back to defaults.
constexpr std::string_view kModeLookup = "eEdDestTES";
constexpr std::string_view kDelimiterLookup = "AD1AD2AD3AD4AD5AD6AD7AD8AD9";

// 1-based position of the first occurrence, 0 when absent (an empty text is absent too).
size_t Position(std::string_view text, std::string_view lookup) {
  // find would report an empty text at index 0, and an empty mode argument would then mean Encode.
  if (text.empty()) return 0;
  size_t at = lookup.find(text);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::optional<Mode> ModeFor(std::string_view arg) {
  // Only the starting position counts: "e" is 1, "D" is 4, "es" is 5 and "ES" is 9. A lone "s" or
  // "S" falls on 6 or 10 and is refused, as are "Es" and "eS", which do not occur in the text.
  switch (Position(arg, kModeLookup)) {
    case 1: case 2: return Mode::Encode;
    case 3: case 4: return Mode::Decode;
    case 5: case 9: return Mode::EncodeSplit;
    case 7: case 8: return Mode::Test;
    default: return std::nullopt;
  }
}

int NumberInRange(std::string_view text, int multiple, int low, int high, int fallback) {
  std::optional<uint32_t> value = ConvertNumber(text);
  if (!value) return fallback;
  // Rounds down before the range check: with multiple 4 and the range 60 to 100, 75 gives 72 and
  // 103 gives 100, but 59 gives 56 and so the fallback.
  uint32_t rounded = *value / static_cast<uint32_t>(multiple) * static_cast<uint32_t>(multiple);
  if (rounded < static_cast<uint32_t>(low) || rounded > static_cast<uint32_t>(high)) return fallback;
  return static_cast<int>(rounded);
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 5) return std::nullopt;
  std::optional<Mode> mode = ModeFor(args[0]);
  if (!mode) return std::nullopt;
  Options options;
  options.mode = *mode;
  options.path = args[1];
  // Decoding and testing take their geometry from the headers, so further arguments are ignored
  // here, whatever they hold.
  if (!IsEncoding(options.mode)) return options;
  // Four characters stand for three bytes, so a multiple of 4 keeps whole groups on each line.
  if (args.size() >= 3) options.cols = NumberInRange(args[2], 4, kMinCols, kMaxCols, kDefaultCols);
  if (args.size() >= 4) options.rows = NumberInRange(args[3], 1, kMinRows, kMaxRows, kDefaultRows);
  if (args.size() == 5) {
    std::string upper = args[4];
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    size_t at = Position(upper, kDelimiterLookup);
    // A match must start on an entry: "AD3" is found at 7, and (7 - 1) / 3 = 2 picks "@". "D1" is
    // found at 2 and refused, while a bare "AD" matches the first entry.
    if (at == 0 || (at - 1) % 3 != 0) return std::nullopt;
    options.delimiter = kAlternativeDelimiters[(at - 1) / 3];
  }
  return options;
}

std::string_view UsageText() {
  // The limits and defaults are spelled out as text here and do not follow the constants in
  // block_header.h.
  return "\r\n"
         " KD5817  Binary Encoder/Decoder  Version 0.2  01-28-94\r\n"
         "\r\n"
         "   Usage: KD5817 <E|ES|D|T> [d:][path]<filename> [cols] [rows] [ADn]\r\n"
         "\r\n"
         "   Encode Parameters\r\n"
         "        <E> Encode binary file (single output file)\r\n"
         "       <ES> Encode binary file (split output files)\r\n"
         "     [cols] Min = 60, Max = 100 (default = 72)\r\n"
         "     [rows] Min = 10, Max = 600 (default = 85)\r\n"
         "      [ADn] Alternative delimiter (n = 1..9)\r\n"
         "\r\n"
         "   Decode Parameters\r\n"
         "        <D> Decode encoded file (Halt on any error  )\r\n"
         "        <T> Test encoded blocks (Test for CRC errors)\r\n"
         "\r\n"
         "   Examples\r\n"
         "     KD5817 E  MYFILE.ZIP (Encode MYFILE.ZIP, using defaults )\r\n"
         "     KD5817 ES MYFILE.ZIP (Encode MYFILE.ZIP, split output   )\r\n"
         "     KD5817 D  MYFILE.XX  (Decode MYFILE.XX,  using defaults )\r\n"
         "     KD5817 T  MYFILE.XX  (Test   MYFILE.XX,  display results)\r\n";
}

}  // namespace kd
