// Interoperability: lh1 streams written by an independent encoder (a Java
// LZH library, driven by tests/peers/Lh1Pack.java) decode with our decoder
// to the original bytes with matching CRC-16, over a generated corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/little_endian.h"
#include "engine/packet_engine.h"
#include "lzh_peers.h"
#include "packet_builder.h"
#include "test_support.h"

namespace {

using namespace packet_builder;
using lzh_peers::FindOnPath;
using lzh_peers::kPeerJar;
using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// Pascal-like source text: indented lines of keywords and identifiers.
std::string SourceText(std::mt19937& random, size_t size) {
  static const char* words[] = {"begin", "end;", "procedure", "var", "Integer", "if", "then", "else", ":=", "Count",
                                "Index", "WriteLn(", "');", "for", "to", "do", "Result", "(*", "*)", "Buffer[I]"};
  std::string text;
  while (text.size() < size) {
    text += std::string(2 * (random() % 5), ' ');
    // Each line gets one to eight words. The 20 must stay equal to the length of the word table.
    for (int n = 1 + random() % 8; n > 0; n--) text += std::string(words[random() % 20]) + " ";
    text += std::to_string(random() % 1000) + "\r\n";
  }
  // Cuts the last line wherever it stands, so that the length is exact; the corpus needs sizes
  // such as 4095 and 4097 to the byte.
  text.resize(size);
  return text;
}

std::string RandomBytes(std::mt19937& random, size_t size) {
  std::string bytes(size, '\0');
  // Bytes without any pattern leave hardly a match to find, so the stream is almost all literals.
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Structured binary: counters, runs and repeated records.
std::string StructuredBytes(std::mt19937& random, size_t size) {
  std::string bytes;
  for (uint32_t i = 0; bytes.size() < size; i++) {
    uint8_t word[4];
    PutLe32(word, i * 7);
    bytes.append(reinterpret_cast<const char*>(word), 4);
    // About one counter in sixteen is followed by a run of 0 to 299 equal bytes, which mixes long
    // matches with the slowly changing counters.
    if (random() % 16 == 0) bytes.append(random() % 300, static_cast<char>(random()));
  }
  bytes.resize(size);
  return bytes;
}

// One member as it stands in the archive: `data` is still packed, while `unpackedSize` and `crc`
// describe the original bytes.
struct Lh0Member {
  std::string name, method, data;
  uint32_t unpackedSize = 0;
  uint16_t crc = 0;
};

// The members of a level-0 archive, up to its end byte.
std::vector<Lh0Member> ParseLevel0(const std::string& archive) {
  std::vector<Lh0Member> members;
  const auto* b = reinterpret_cast<const uint8_t*>(archive.data());
  size_t at = 0;
  // The name length at offset 21 is the last fixed byte read, hence the 22. A zero in place of a
  // header size is the archive's end byte.
  while (at + 22 <= archive.size() && b[at] != 0) {
    Lh0Member m;
    // The size byte counts neither itself nor the checksum behind it. For ONE.TXT a plain header
    // has 22 + 7 = 29 there and takes 31 bytes in all.
    const size_t headerBytes = b[at] + 2u, nameLength = b[at + 21];
    m.method = archive.substr(at + 2, 5);
    m.unpackedSize = GetLe32(b + at + 11);
    m.name = archive.substr(at + 22, nameLength);
    m.crc = GetLe16(b + at + 22 + nameLength);
    m.data = archive.substr(at + headerBytes, GetLe32(b + at + 7));
    // Advances by the bytes really taken. substr shortens data that is cut off, so a truncated
    // last member ends the loop instead of leading past the archive.
    at += headerBytes + m.data.size();
    members.push_back(m);
  }
  return members;
}

TEST(Lh1Interop, IndependentEncoderStreamsDecodeExactly) {
  const std::string java = FindOnPath("java");
  ASSERT_FALSE(java.empty()) << "java (openjdk-17-jre-headless) is needed for this test";
  ASSERT_TRUE(fs::exists(kPeerJar)) << kPeerJar << " (jlha-utils) is needed for this test";

  ScratchDir dir;
  // The fixed seed repeats the corpus in every run. The rows draw from this one generator in turn,
  // so adding or resizing a generated row changes the contents of those after it.
  std::mt19937 random(20240601);
  // E59 to E61 lie around lh1's longest match of 60 bytes, E4095 to E4097 around its 4,096-byte
  // window. LARGE.PAS needs at least 52,429 symbols even at 60 bytes each, enough to make the
  // adaptive tree rebuild itself at 32,768.
  std::vector<std::pair<std::string, std::string>> corpus = {
      {"ONE.TXT", "x"},
      {"TWO.TXT", "ab"},
      {"THREE.TXT", "abc"},
      {"SPACES.PAS", std::string(200, ' ') + SourceText(random, 3000)},
      {"INDENT.PAS", "    " + SourceText(random, 100)},
      {"E59.PAS", SourceText(random, 59)},
      {"E60.PAS", SourceText(random, 60)},
      {"E61.PAS", SourceText(random, 61)},
      {"E4095.PAS", SourceText(random, 4095)},
      {"E4096.PAS", SourceText(random, 4096)},
      {"E4097.PAS", SourceText(random, 4097)},
      {"TEXT.PAS", SourceText(random, 120000)},
      {"LARGE.PAS", SourceText(random, 3 << 20)},
      {"RANDOM.BIN", RandomBytes(random, 200000)},
      {"STRUCT.BIN", StructuredBytes(random, 400000)},
      {"ZEROS.BIN", std::string(150000, '\0')},
  };
  std::vector<std::string> args = {"-XX:-UsePerfData", "-cp", kPeerJar,
                                   std::string(SOURCE_ROOT) + "/tests/peers/Lh1Pack.java", "PEER.LZH"};
  for (const auto& [name, content] : corpus) {
    WriteFileBytes(dir / name, content);
    // The archive name comes first, then the members in corpus order. Everything below pairs
    // members and corpus by index and depends on that order.
    args.push_back(name);
  }
  const auto packed = RunProgram(java, args, "", dir.path());
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  // This second peer is optional. When present, it tells a bad archive from a fault in our
  // decoder.
  const std::string lhasa = FindOnPath("lhasa");
  if (!lhasa.empty()) {
    const auto tested = RunProgram(lhasa, {"t", "PEER.LZH"}, "", dir.path());
    EXPECT_EQ(tested.exitCode, 0) << "the peer's own archive fails its CRC check: " << tested.out << tested.err;
  }

  const std::vector<Lh0Member> members = ParseLevel0(ReadFileBytes(dir / "PEER.LZH"));
  // Must stop the test on a mismatch, because the loops below index the corpus by member number.
  ASSERT_EQ(members.size(), corpus.size());
  std::string packet;
  for (size_t i = 0; i < members.size(); i++) {
    const Lh0Member& m = members[i];
    EXPECT_EQ(m.method, "-lh1-") << m.name;
    EXPECT_EQ(m.crc, Crc(corpus[i].second)) << m.name;
    // The peer's packed bytes go unchanged into a packet of our own, under method '1', so the
    // normal extraction path decodes a stream our encoder never touched.
    packet += Member(Header(m.name, '1', m.data, m.unpackedSize, m.crc), m.data);
  }
  WriteFileBytes(dir / "PEER.VSK", packet + std::string(1, '\0') + Title("PEER", 1));

  dir.Enter();
  PacketEngine engine;
  engine.OpenPacket("PEER.VSK");
  MemberDirectory list;
  engine.InitDirectory(list);
  engine.LoadDirectory(list, nullptr);
  ASSERT_EQ(engine.PacketStatus, 0);
  size_t i = 0;
  for (DirectoryEntry* e = list.head; e != nullptr; e = e->next, i++) {
    const std::string out = "OUT" + std::to_string(i);
    engine.ExtractMember(*e, out);
    EXPECT_EQ(engine.PacketStatus, 0) << corpus[i].first;
    // Compared inside EXPECT_TRUE so that a mismatch prints the name and not up to 3 MB of text.
    EXPECT_TRUE(ReadFileBytes(dir / out) == corpus[i].second) << corpus[i].first << " differs";
  }
  FreeDirectory(list);
}

}  // namespace
