// Compressing files into members: the stream vectors inside a packet, the
// stored fall-back, header fields, stripped names, refused names, and the
// per-member reset of the encoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/lzhuf_encoder.h"
#include "host/dos_fs.h"
#include "writer_test_util.h"

using namespace writer_test;

namespace {

// Adds files to packets in a scratch directory and reads the packets back to check headers, stored
// bytes and extracted content. Tests write inputs with Put, add them with AddToPacket and get the
// members from ReadPacket in file order. Where options or hooks matter, a test sets up its own
// engine and passes it in. The last test drives BeginBuild, FreezeFile and EndBuild itself, in
// that order, so that one engine packs many members.
class WriterFreeze : public ::testing::Test {
 protected:
  // Tests use relative names such as P.VSK, so each must run inside its own scratch directory.
  void SetUp() override { dir_.Enter(); }
  testing_support::ScratchDir dir_;
};

TEST_F(WriterFreeze, MembersCarryTheKnownStreamsAndFallBackToStoring) {
  Put("A.TXT", std::string(20, 'a'));
  Put("B.TXT", "hello hello hello");
  Put("C.TXT", "abc");
  Put("D.TXT", "");
  ASSERT_EQ(AddToPacket("P.VSK", "*.TXT"), 0);

  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 4u);
  struct Expect {
    const char* name;
    const char* method;
    std::string data;
    uint16_t crc;
  };
  // The 20 letters shrink to 4 bytes and the 17 of the hello text to 8, so both stay compressed.
  // "abc" and the empty file gain nothing and are stored as they are.
  const Expect expected[] = {
      {"A.TXT", "-vk1-", std::string("\xF6\xCE\x00\x00", 4), 0x675E},
      {"B.TXT", "-vk1-", "\xFA\x7C\x7F\x18\x7F\xB9\x50\x28", 0x1426},
      {"C.TXT", "-vk0-", "abc", 0x9738},
      {"D.TXT", "-vk0-", "", 0},
  };
  for (size_t i = 0; i < 4; ++i) {
    const Member& m = members[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(m.header.fileName.Str(), expected[i].name);
    EXPECT_EQ(Method(m.header), expected[i].method);
    EXPECT_EQ(m.data, expected[i].data);
    EXPECT_EQ(m.header.packedSize, m.data.size());
    EXPECT_EQ(m.header.crc16, expected[i].crc);
    EXPECT_EQ(m.header.headerSize, 187 + 5);
    EXPECT_EQ(m.extractStatus, 0);
    EXPECT_EQ(m.content, Bytes(expected[i].name));
    // Without a header hook: the file's attributes, no descriptive fields.
    EXPECT_EQ(m.header.attribute, host::attr::kArchive);
    // Lengths cannot be negative, so a sum of 0 means that each of the four fields is empty.
    EXPECT_EQ(m.header.subject.length + m.header.from.length + m.header.keys.length + m.header.packetName.length, 0);
    EXPECT_EQ(m.header.contentId, 0u);
  }
  EXPECT_EQ(members[0].header.unpackedSize, 20u);
  // The packet is the members, the end byte and nothing else.
  size_t total = 1;
  // headerSize leaves out the first two header bytes, hence the + 2. Here four headers of 194, 15
  // data bytes and the end byte make 792; no title record is added.
  for (const Member& m : members) total += m.header.headerSize + 2 + m.data.size();
  EXPECT_EQ(std::filesystem::file_size("P.VSK"), total);
}

TEST_F(WriterFreeze, RandomBytesAreStoredWithTheirCrc) {
  std::string noise;
  // The standard fixes the sequence of mt19937 for a given seed, so the noise is the same on every
  // run and platform.
  std::mt19937 rng(3);
  for (int i = 0; i < 10; ++i) noise.push_back(static_cast<char>(rng()));
  Put("N.BIN", noise);
  ASSERT_EQ(AddToPacket("P.VSK", "N.BIN"), 0);
  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(Method(members[0].header), "-vk0-");
  EXPECT_EQ(members[0].data, noise);
  EXPECT_EQ(members[0].extractStatus, 0);  // the CRC-16 covers the stored content
}

TEST_F(WriterFreeze, EqualSizesStayCompressed) {
  // The first of a fixed series of short texts whose stream is exactly as long.
  std::string text;
  for (int seed = 0; seed < 5000 && text.empty(); ++seed) {
    std::mt19937 rng(seed);
    std::string candidate;
    for (int i = 0; i < 8; ++i) candidate.push_back(static_cast<char>('a' + rng() % 3));
    // The sink throws the stream away, because only its length from CodeSize is wanted.
    struct : ByteSink {
      host::DosError Write(const uint8_t*, size_t) override { return 0; }
    } sink;
    struct Source : ByteSource {
      std::string d;
      host::DosError Read(uint8_t* b, size_t c, size_t& got) override {
        // Hands out at most c bytes and removes them from the front; got is 0 once the text is
        // used up.
        got = std::min(c, d.size());
        std::copy_n(d.data(), got, b);
        d.erase(0, got);
        return 0;
      }
    } source;
    source.d = candidate;
    lzhuf::Encoder encoder;
    encoder.Encode(source, static_cast<uint32_t>(candidate.size()), sink, nullptr);
    if (encoder.CodeSize() == candidate.size()) text = candidate;
  }
  // Without a text that packs to exactly its own 8 bytes the checks below would prove nothing.
  ASSERT_FALSE(text.empty());
  Put("E.TXT", text);
  ASSERT_EQ(AddToPacket("P.VSK", "E.TXT"), 0);
  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 1u);
  // A tie keeps the compressed form: storing is chosen only when the stream is longer than the
  // content.
  EXPECT_EQ(Method(members[0].header), "-vk1-");
  EXPECT_EQ(members[0].header.packedSize, text.size());
  EXPECT_EQ(members[0].content, text);
}

TEST_F(WriterFreeze, StrippedNameAndHeaderHookFields) {
  std::filesystem::create_directory("SRC");
  Put("SRC/A.PAS", "program a; begin end.");
  PacketEngine engine;
  engine.OptionsOn(optStripPaths);
  std::string noticed;
  engine.SetMemberNoticeHook([&](char, const std::string& name) { noticed = name; });
  engine.SetHeaderHook([](MemberHeader& h) {
    h.subject.Assign("Subject");
    h.from.Assign("Author");
    h.contentId = 0x12345678;
    h.headerSize = 3;  // layout fields are the engine's: this must not stick
    h.fileName.Assign("EVIL");
  });
  ASSERT_EQ(AddToPacket(engine, "P.VSK", "SRC\\A.PAS"), 0);
  // The notice carries the name as given with its path, while the header below has the stripped
  // one.
  EXPECT_EQ(noticed, "SRC\\A.PAS");
  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].header.fileName.Str(), "A.PAS");
  // 187 + 5 + 2 = 194, so the size follows the real name A.PAS and not the 3 or the "EVIL" set by
  // the hook.
  EXPECT_EQ(members[0].header.headerSize + 2, 194);
  EXPECT_EQ(members[0].header.subject.Str(), "Subject");
  EXPECT_EQ(members[0].header.from.Str(), "Author");
  EXPECT_EQ(members[0].header.contentId, 0x12345678u);
  EXPECT_EQ(members[0].content, "program a; begin end.");

  // Replaced without a header hook, the member keeps none of the old fields.
  Put("A.PAS", "program a2; begin end.");
  // The stored name has no path, so A.PAS from the current directory replaces the member instead
  // of adding a second.
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  const std::vector<Member> replaced = ReadPacket("P.VSK");
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].header.subject.length, 0);
  EXPECT_EQ(replaced[0].header.contentId, 0u);
}

TEST_F(WriterFreeze, NameLongerThanSixtyEightIsRefusedBeforeWriting) {
  // Six parts of 10 characters and 5 separators make 65; with "\A.PAS" the name has 71, over the
  // limit of 68.
  const std::string deep = "D234567890/D234567890/D234567890/D234567890/D234567890/D234567890";
  std::filesystem::create_directories(deep);
  Put(deep + "/A.PAS", "text");
  Put("B.PAS", "other");
  // An existing packet is needed here to show that the refused add leaves it unchanged.
  ASSERT_EQ(AddToPacket("P.VSK", "B.PAS"), 0);
  const std::string before = Bytes("P.VSK");

  std::string dosName = deep + "\\A.PAS";
  std::replace(dosName.begin(), dosName.end(), '/', '\\');
  ASSERT_GT(dosName.size(), 68u);
  EXPECT_EQ(AddToPacket("P.VSK", dosName), status::kPathNotFound);
  EXPECT_EQ(Bytes("P.VSK"), before);
  EXPECT_FALSE(std::filesystem::exists("P.)1(") || std::filesystem::exists("P.)2("));
}

// A rewrite builds every member with a fresh window: short inputs compress
// the same after other members as alone.
TEST_F(WriterFreeze, EachMemberStartsFromAFreshWindow) {
  std::mt19937 rng(11);
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    std::string text;
    const size_t length = 10 + rng() % 50;
    // With only two letters nearly every text has matches, so bytes left in the window by an
    // earlier member would change the stream.
    for (size_t j = 0; j < length; ++j) text.push_back(static_cast<char>("ab"[rng() % 2]));
    names.push_back("F" + std::to_string(i) + ".TXT");
    Put(names.back(), text);
  }
  // One engine packs all 40 files, so any encoder state kept between members would show up in the
  // later ones.
  PacketEngine together;
  together.BeginBuild("ALL.VSK");
  ASSERT_EQ(together.PacketStatus, 0);
  for (const std::string& name : names) {
    MemberHeader header;
    together.FreezeFile(name, header);
    ASSERT_EQ(together.PacketStatus, 0);
  }
  together.EndBuild();
  ASSERT_EQ(together.PacketStatus, 0);
  const std::vector<Member> all = ReadPacket("ALL.VSK");
  ASSERT_EQ(all.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string alone = "ONE" + std::to_string(i) + ".VSK";
    ASSERT_EQ(AddToPacket(alone, names[i]), 0);
    const std::vector<Member> single = ReadPacket(alone);
    ASSERT_EQ(single.size(), 1u);
    // Compares the packed bytes and not just the content, since a stream made from a used window
    // could still extract correctly.
    EXPECT_EQ(all[i].data, single[0].data) << names[i];
    EXPECT_EQ(all[i].content, Bytes(names[i]));
  }
}

}  // namespace
