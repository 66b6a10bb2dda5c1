// The compression methods of members, one row each: the name a packet
// header stores, the LZH name of the same data, and the method's codec.
// Every reader and writer of member data finds its method here.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/member_codec.h"

struct CompressionMethod {
  std::string_view name;     // "-vk1-", as a packet header stores it
  std::string_view lzhName;  // "-lh1-": what LZH tools call the same data; empty for none
  bool storesContent;        // the data are the content itself
  // A new codec of the method, or null when memory runs out.
  MemberDecoder* (*newDecoder)();
  MemberEncoder* (*newEncoder)();
};

// The method of a header's method field (a packet's or an LZH archive's),
// told by its digit alone as readers always have; null for an unknown
// method, which every reader refuses (19960).
const CompressionMethod* FindMethod(const std::array<char, 5>& method);
// The method the writer compresses with, and the one it stores a member
// in when the compressed data would be larger than the content (or there
// is no content).
const CompressionMethod& CompressingMethod();
const CompressionMethod& StoringMethod();

// One decoder and one encoder per method, made on first use and kept:
// their buffers are large and most members small.
class MethodCodecs {
 public:
  // Null when memory runs out.
  MemberDecoder* DecoderFor(const CompressionMethod& method);
  MemberEncoder* EncoderFor(const CompressionMethod& method);

  // Methods are told apart by a decimal digit: there can be ten.
  static constexpr size_t kMostMethods = 10;

 private:
  std::array<std::unique_ptr<MemberDecoder>, kMostMethods> decoders_;
  std::array<std::unique_ptr<MemberEncoder>, kMostMethods> encoders_;
};
