// Round trips of a corpus through the encoder: decoded by our own decoder,
// and, wrapped as an LZH level-0 archive, checked and extracted by lhasa.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>

#include "engine/crc16.h"
#include "writer_test_util.h"

using namespace writer_test;

namespace {

// Packs a fixed set of repetitive, random, run-heavy, tiny and empty files into one packet and
// judges the result twice. The fixture keeps the source contents beside the members read back, and
// the tests pair the two by file name, not by position. One test compares the engine's own
// decoding and checksums with the sources. The other puts the same packed bytes under LZH headers
// for lhasa, so a mistake shared by our encoder and decoder still shows.
struct Sample {
  std::string name;
  std::string content;
};

std::vector<Sample> Corpus() {
  std::mt19937 rng(1994);
  std::vector<Sample> corpus;
  std::string text;
  for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
    text += "procedure Item" + std::to_string(rng() % 5000) + "(var a: array of integer; n: integer);\r\n";
  corpus.push_back({"TEXT.PAS", text});
  std::string noise(300000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  corpus.push_back({"NOISE.BIN", noise});
  // Runs of 1 to 300 equal bytes: a, b, space or NUL. Index 3 picks the written \0, not the
  // literal's own terminator at index 4.
  std::string runs;
  while (runs.size() < 200000) runs += std::string(1 + rng() % 300, static_cast<char>("ab \0"[rng() % 4]));
  corpus.push_back({"RUNS.DAT", runs});
  // Even rounds climb from 0 to 255 and odd rounds fall back, so 40 rounds give 10240 bytes with
  // each value 40 times.
  std::string all;
  for (int round = 0; round < 40; ++round)
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(round % 2 ? 255 - b : b));
  corpus.push_back({"ALL256.BIN", all});
  corpus.push_back({"SPACES.TXT", std::string(5000, ' ') + "begin\r\n" + std::string(70, ' ') + "end.\r\n"});
  corpus.push_back({"EMPTY.TXT", ""});
  corpus.push_back({"ONE.TXT", "x"});
  corpus.push_back({"BLOCK.TXT", text.substr(0, 4096)});
  corpus.push_back({"SHORT.TXT", text.substr(0, 59)});
  return corpus;
}

// One level-0 member: 22 + n header bytes after the first two, method -lh1-
// or -lh0-, and a checksum over everything after the first two bytes.
std::string Level0Member(const Member& m) {
  std::string h;
  const std::string name = m.header.fileName.Str();
  h += m.header.MethodDigit() == '1' ? "-lh1-" : "-lh0-";
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>(v >> (8 * i)));
  };
  put32(m.header.packedSize);
  put32(m.header.unpackedSize);
  // The date is the high word, so the time's two bytes come out first.
  put32(uint32_t{m.header.date} << 16 | m.header.time);
  h.push_back(0x20);  // attribute
  h.push_back(0);     // level
  h.push_back(static_cast<char>(name.size()));
  h += name;
  h.push_back(static_cast<char>(m.header.crc16 & 0xFF));
  h.push_back(static_cast<char>(m.header.crc16 >> 8));
  uint8_t sum = 0;
  for (char c : h) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
  // The size byte counts h alone, without itself and the checksum: 30 for TEXT.PAS, whose name has
  // 8 characters. One byte holds it only for names of up to 233 characters.
  return std::string(1, static_cast<char>(h.size())) + std::string(1, static_cast<char>(sum)) + h + m.data;
}

class WriterRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Enter();
    corpus_ = Corpus();
    for (const Sample& s : corpus_) Put(s.name, s.content);
    ASSERT_EQ(AddToPacket("P.VSK", "*.*"), 0);
    members_ = ReadPacket("P.VSK");
    // Equal counts also show that P.VSK, created in the directory the mask scans, did not become a
    // member of itself.
    ASSERT_EQ(members_.size(), corpus_.size());
  }
  const Sample& SampleNamed(const std::string& name) {
    for (const Sample& s : corpus_)
      if (s.name == name) return s;
    throw std::runtime_error("no sample " + name);
  }
  testing_support::ScratchDir dir_;
  std::vector<Sample> corpus_;
  std::vector<Member> members_;
};

TEST_F(WriterRoundTrip, OurDecoderGivesBackEveryFile) {
  for (const Member& m : members_) {
    const Sample& s = SampleNamed(m.header.fileName.Str());
    SCOPED_TRACE(s.name);
    EXPECT_EQ(m.extractStatus, 0);
    // Compared inside EXPECT_TRUE, since a mismatch under EXPECT_EQ would print megabytes.
    EXPECT_TRUE(m.content == s.content);
    EXPECT_EQ(m.header.crc16, Crc16Update(0, reinterpret_cast<const uint8_t*>(s.content.data()), s.content.size()));
  }
  // Text compresses; noise falls back to storing.
  for (const Member& m : members_) {
    if (m.header.fileName == "TEXT.PAS") {
      EXPECT_LT(m.header.packedSize, m.header.unpackedSize / 3);
    }
    if (m.header.fileName == "NOISE.BIN") {
      EXPECT_EQ(Method(m.header), "-vk0-");
    }
  }
}

TEST_F(WriterRoundTrip, LhasaChecksAndExtractsOurStreams) {
  if (std::system("command -v lhasa >/dev/null 2>&1") != 0) GTEST_SKIP() << "lhasa is not installed";
  std::string archive;
  for (const Member& m : members_) archive += Level0Member(m);
  // A zero where the next header's size byte would stand ends the archive.
  archive.push_back('\0');
  Put("ALL.LZH", archive);

  const testing_support::RunResult test = testing_support::RunProgram("/usr/bin/lhasa", {"t", "ALL.LZH"}, "", dir_.path());
  EXPECT_EQ(test.exitCode, 0) << test.out << test.err;
  std::filesystem::create_directory("OUT");
  // Runs inside OUT, so the extracted files can't land on the sources.
  const testing_support::RunResult extract =
      testing_support::RunProgram("/usr/bin/lhasa", {"xf", "../ALL.LZH"}, "", dir_.path() / "OUT");
  ASSERT_EQ(extract.exitCode, 0) << extract.out << extract.err;
  for (const Sample& s : corpus_) {
    // The names are stored in capitals, but lhasa writes such names in lower case.
    std::string lower = s.name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::filesystem::path out = dir_.path() / "OUT" / lower;
    ASSERT_TRUE(std::filesystem::exists(out)) << lower;
    EXPECT_TRUE(Bytes(out.string()) == s.content) << s.name;
  }
}

}  // namespace
