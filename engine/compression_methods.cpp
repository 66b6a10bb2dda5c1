// The method table: a new method is its codec and one row here.
#include "engine/compression_methods.h"

#include <new>

#include "engine/lzhuf_decoder.h"
#include "engine/lzhuf_encoder.h"
#include "engine/stored_copy.h"

namespace {

// Ties each method's digit to its names and codec factories. FindMethod picks a row from a
// header's method field; MethodCodecs then calls that row's factory on first use and hands out the
// same object afterwards.
template <typename Codec>
MemberDecoder* NewDecoder() {
  return new (std::nothrow) Codec;
}
template <typename Codec>
MemberEncoder* NewEncoder() {
  return new (std::nothrow) Codec;
}

constexpr size_t kDigit = 3;  // "-vk1-": the character that tells methods apart

constexpr CompressionMethod kMethods[] = {
    {"-vk0-", "-lh0-", true, NewDecoder<StoredCopy>, NewEncoder<StoredCopy>},
    {"-vk1-", "-lh1-", false, NewDecoder<LzhufDecoder>, NewEncoder<lzhuf::Encoder>},
};
// These two refer to rows by index, so reordering the table changes which methods the writer gets.
constexpr const CompressionMethod& kStoring = kMethods[0];
constexpr const CompressionMethod& kCompressing = kMethods[1];

// Keeps the slot index in Kept within 0 to 9. Digits must also differ between rows, since rows
// sharing one would share a slot.
constexpr bool DigitsAreDecimal() {
  for (const CompressionMethod& row : kMethods)
    if (row.name.size() != 5 || row.name[kDigit] < '0' || row.name[kDigit] > '9') return false;
  return true;
}
static_assert(DigitsAreDecimal(), "a method's codecs are kept by its digit");

// For "-vk1-" the slot is '1' - '0' = 1. The array keeps ownership of the codec. A failed make
// leaves the slot empty, so the next call tries again.
template <typename Codec>
Codec* Kept(std::array<std::unique_ptr<Codec>, MethodCodecs::kMostMethods>& kept, const CompressionMethod& method,
            Codec* (*make)()) {
  std::unique_ptr<Codec>& codec = kept[static_cast<size_t>(method.name[kDigit] - '0')];
  if (!codec) codec.reset(make());
  return codec.get();
}

}  // namespace

const CompressionMethod* FindMethod(const std::array<char, 5>& method) {
  // Both "-vk1-" and "-lh1-" find the second row, as the other four characters are not compared.
  for (const CompressionMethod& row : kMethods)
    if (row.name[kDigit] == method[kDigit]) return &row;
  return nullptr;
}

const CompressionMethod& CompressingMethod() { return kCompressing; }
const CompressionMethod& StoringMethod() { return kStoring; }

MemberDecoder* MethodCodecs::DecoderFor(const CompressionMethod& method) {
  return Kept(decoders_, method, method.newDecoder);
}

MemberEncoder* MethodCodecs::EncoderFor(const CompressionMethod& method) {
  return Kept(encoders_, method, method.newEncoder);
}
