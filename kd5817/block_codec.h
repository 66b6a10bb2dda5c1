// One block between bytes and text: the block text the encoder writes, and
// the data characters the decoder takes back out of any surrounding text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kd {

// Upper bound of the text for one block of `count` bytes.
size_t BlockTextCapacity(size_t count, int cols);

// Writes the whole block text (two empty lines, header, data lines, end line,
// empty line) for `count` bytes (a multiple of 3, zero-padded, followed by
// kEncodeReadAhead readable bytes) into `out`, which holds BlockTextCapacity
// bytes; returns the length written.
size_t WriteBlockText(const uint8_t* bytes, size_t count, int cols, std::string_view header,
                      std::string_view endLine, char* out);

// Decodes groups from `text` starting at `start` until `byteCount` bytes
// (rounded up to a multiple of 3) are in `out`. Before each group every
// character outside the alphabet is skipped; past the end of the text the
// groups decode as zeros. `cols` is the lines' length the headers give.
// Returns the rounded count.
size_t DecodeBlockData(const uint8_t* text, size_t textLength, size_t start, size_t byteCount, int cols,
                       uint8_t* out);

inline size_t RoundUpToGroup(size_t count) { return (count + 2) / 3 * 3; }

}  // namespace kd
