// Encoding and decoding of a block's data characters: whole lines of groups
// on the way out, whole lines or else groups found among any other text on
// the way in.
#include "kd5817/block_codec.h"

#include <cstring>

#include "kd5817/group_runs.h"
#include "kd5817/xx_alphabet.h"

namespace kd {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

char* Append(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

size_t BlockTextCapacity(size_t count, int cols) {
  size_t chars = count / 3 * 4;
  size_t lines = chars / static_cast<size_t>(cols) + 1;
  return 4 + 62 + chars + 2 * lines + 128;
}

size_t WriteBlockText(const uint8_t* bytes, size_t count, int cols, std::string_view header,
                      std::string_view endLine, char* out) {
  char* start = out;
  out = Append(out, kLineEnd);
  out = Append(out, kLineEnd);
  out = Append(out, header);
  out = Append(out, kLineEnd);
  const size_t groupsPerLine = static_cast<size_t>(cols) / 4;
  size_t groups = count / 3;
  while (groups > 0) {
    size_t lineGroups = groups < groupsPerLine ? groups : groupsPerLine;
    EncodeGroups(bytes, lineGroups, out);
    bytes += 3 * lineGroups;
    out = Append(out + 4 * lineGroups, kLineEnd);
    groups -= lineGroups;
  }
  out = Append(out, endLine);
  out = Append(out, kLineEnd);
  out = Append(out, kLineEnd);
  return static_cast<size_t>(out - start);
}

size_t DecodeBlockData(const uint8_t* text, size_t textLength, size_t start, size_t byteCount, int cols,
                       uint8_t* out) {
  const size_t rounded = RoundUpToGroup(byteCount);
  size_t pos = start;
  size_t done = 0;
  // Lines as the encoder writes them, `cols` characters of the alphabet and
  // a line end, go whole; from the first other line on, group by group.
  const size_t lineLength = static_cast<size_t>(cols), lineBytes = lineLength / 4 * 3;
  while (lineBytes > 0 && rounded - done >= lineBytes && pos + lineLength + kLineEnd.size() <= textLength &&
         text[pos + lineLength] == '\r' && text[pos + lineLength + 1] == '\n' &&
         DecodeGroups(text + pos, lineLength / 4, out)) {
    pos += lineLength + kLineEnd.size();
    done += lineBytes;
    out += lineBytes;
  }
  for (; done < rounded; done += 3, out += 3) {
    while (pos < textLength && !InAlphabet(text[pos])) ++pos;
    if (pos + 4 <= textLength) {
      DecodeGroup(text + pos, out);
      pos += 4;
    } else {
      uint8_t group[4] = {0, 0, 0, 0};
      for (size_t i = 0; pos < textLength; ++i) group[i] = text[pos++];
      DecodeGroup(group, out);
    }
  }
  return rounded;
}

}  // namespace kd
