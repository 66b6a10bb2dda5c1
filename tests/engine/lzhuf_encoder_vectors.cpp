// The encoder's stream, bit for bit: the known vectors, the long-code path
// of a deep adaptive tree, and the per-member reset of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/lzhuf_encoder.h"
#include "lzhuf_test_io.h"

namespace {

std::string Compress(lzhuf::Encoder& encoder, const std::string& input) {
  StringSource source(input);
  StringSink sink;
  EXPECT_EQ(encoder.Encode(source, static_cast<uint32_t>(input.size()), sink, nullptr), 0);
  EXPECT_EQ(encoder.CodeSize(), sink.bytes.size());
  return sink.bytes;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

TEST(LzhufEncoderVectors, KnownStreams) {
  struct Case {
    std::string input;
    std::string stream;
  };
  const Case cases[] = {
      {std::string(20, 'a'), "F6 CE 00 00"},
      {"hello hello hello", "FA 7C 7F 18 7F B9 50 28"},
      {"abc", "F6 FB BD E0"},
      {"", ""},
  };
  lzhuf::Encoder encoder;
  for (const Case& c : cases) EXPECT_EQ(Hex(Compress(encoder, c.input)), c.stream) << c.input;
}

TEST(LzhufEncoderVectors, InputIsReadInWholeBlocksAndNoFurther) {
  for (size_t size : {size_t{4096}, size_t{4097}, size_t{10000}}) {
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) text += "line " + std::to_string(i) + "\n";
    text.resize(size);
    StringSource source(text);
    StringSink sink;
    lzhuf::Encoder encoder;
    ASSERT_EQ(encoder.Encode(source, static_cast<uint32_t>(size), sink, nullptr), 0);
    EXPECT_EQ(source.reads, static_cast<int>((size + 4095) / 4096)) << size;
    EXPECT_EQ(encoder.BytesRead(), size);
  }
}

// Symbols read back with a fresh adaptive tree, as a decoder does.
std::vector<int> DecodeSymbols(const std::string& stream, size_t count) {
  HuffmanTree tree;
  tree.StartHuff();
  size_t bit = 0;
  std::vector<int> symbols;
  while (symbols.size() < count) {
    int node = tree.son[lzhuf::R];
    while (node < lzhuf::T) {
      const int value = (static_cast<uint8_t>(stream.at(bit / 8)) >> (7 - bit % 8)) & 1;
      ++bit;
      node = tree.son[node + value];
    }
    symbols.push_back(node - lzhuf::T);
    tree.update(symbols.back());
  }
  return symbols;
}

TEST(LzhufEncoderVectors, CodesLongerThanSixteenBitsDecode) {
  // Nine symbols with counts of 350 times the Fibonacci numbers (31114 in
  // all, below the rebuild) hang the 305 unused leaves 17 and 18 levels
  // below the root; some of those are then sent.
  const int fibonacci[] = {1, 1, 2, 3, 5, 8, 13, 21, 34};
  std::vector<int> symbols;
  for (int i = 0; i < 9; ++i) symbols.insert(symbols.end(), 350 * fibonacci[i], 256 + 49 + i);
  std::shuffle(symbols.begin(), symbols.end(), std::mt19937(5));
  for (int unused : {0, int{'A'}, 255, 256, 290}) symbols.push_back(unused);

  lzhuf::Encoder encoder;
  StringSink sink;
  encoder.StartStream(sink);
  for (int symbol : symbols) encoder.EncodeChar(symbol);
  encoder.EncodeEnd();
  ASSERT_EQ(encoder.Status(), 0);
  EXPECT_GT(encoder.LongestCode(), 16);
  EXPECT_EQ(DecodeSymbols(sink.bytes, symbols.size()), symbols);
}

}  // namespace
