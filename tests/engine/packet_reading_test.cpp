// Opening and creating packets, the header walk, title records, the
// hostile packets the walk must refuse without reading outside the record,
// and a packet read from memory as from its file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/list_owner.h"
#include "engine/packet_engine.h"
#include "host/fault_seam.h"
#include "packet_builder.h"
#include "test_support.h"

namespace {

using namespace packet_builder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Opens packets built in memory or taken from fixtures, walks their headers and compares
// positions, counts and status codes with values worked out by hand. ReadMemberHeader returns
// false both at the end byte and on an error, so WalkAll returns the member count together with
// PacketStatus, which is 0 only for a regular end. A walk needs an opened packet, since the open
// finds FirstHeaderPos. ReadingOf puts the open, title, walk and extraction results into one
// string, so two ways of reading a packet can be compared as a whole.
struct Walk {
  int members = 0;
  uint16_t status = 0;
};

Walk WalkAll(PacketEngine& engine) {
  Walk walk;
  MemberHeader header;
  uint32_t dataPos = 0;
  // Reading goes on from NextHeaderPos, so without this a walk after an earlier read would miss
  // the members already passed.
  engine.NextHeaderPos = engine.FirstHeaderPos;
  while (engine.ReadMemberHeader(header, dataPos)) walk.members++;
  walk.status = engine.PacketStatus;
  return walk;
}

TEST(MemberHeaderFormat, FieldsAtTheirOffsets) {
  MemberHeader h = StoredHeader("0010.PAS", "program x;");
  h.subject.Assign("Subject");
  h.contentId = 0xCADBBE3D;
  // The subject and content identifier were set after StoredHeader computed its checksum, so it is
  // computed again.
  h.headerChecksum = HeaderChecksum(h);
  const std::string disk = OnDisk(h);

  // 187 fixed bytes plus 8 for the name give 195. The size and checksum bytes are not counted,
  // hence 197 on disk.
  EXPECT_EQ(h.headerSize, 195);
  ASSERT_EQ(disk.size(), 197u);
  EXPECT_EQ(disk.substr(2, 5), "-vk0-");
  // Numbers are stored low byte first: the 10 content bytes give 0A 00 00 00. The explicit length
  // keeps the zero bytes in the expected string.
  EXPECT_EQ(disk.substr(7, 4), std::string("\x0A\0\0\0", 4));  // packed size
  EXPECT_EQ(disk.substr(21, 4), "\x3D\xBE\xDB\xCA");          // content identifier
  EXPECT_EQ(disk[38], 7);                                     // subject length
  EXPECT_EQ(disk.substr(39, 7), "Subject");
  // The name is the only part whose length changes the layout: its length is at 186, its text
  // starts at 187, and the CRC follows directly, here at 195 and 196.
  EXPECT_EQ(disk[186], 8);
  EXPECT_EQ(disk.substr(187, 8), "0010.PAS");
  EXPECT_EQ(static_cast<uint8_t>(disk[195]) | static_cast<uint8_t>(disk[196]) << 8, h.crc16);
  unsigned sum = 0;
  // The sum starts at offset 2, so the size byte and the checksum byte itself stay out of it,
  // while the CRC at the end is included.
  for (size_t i = 2; i < 197; i++) sum += static_cast<uint8_t>(disk[i]);
  EXPECT_EQ(static_cast<uint8_t>(sum), static_cast<uint8_t>(disk[1]));

  const MemberHeader back = DecodeMemberRecord(EncodeMemberRecord(h));
  // Comparing the encoded records checks every encoded byte without naming the fields one by one.
  EXPECT_EQ(EncodeMemberRecord(back), EncodeMemberRecord(h));
  EXPECT_EQ(back.fileName.Str(), "0010.PAS");
}

TEST(MemberHeaderFormat, ChecksumOfTinySizeCoversOnlyCrc) {
  MemberHeader h;
  h.headerSize = 2;
  h.method = {'-', 'v', 'k', '1', '-'};
  h.crc16 = 0x0102;
  // The sum runs from offset 2 up to the size, which is nothing for size 2, so only the CRC bytes
  // remain: 0x01 + 0x02 = 3. The method does not count.
  EXPECT_EQ(HeaderChecksum(h), 3);
}

TEST(MemberHeaderFormat, ChecksumIsTheByteSumForEverySizeAndByte) {
  // Bytes of 0xFF everywhere are the largest sums; a counting pattern puts
  // every byte value at every lane.
  for (const bool allHigh : {true, false}) {
    std::array<uint8_t, 268> bytes{};
    // 37 is odd, so i * 37 + 11 takes all 256 byte values within any 256 successive indexes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = allHigh ? 0xFF : static_cast<uint8_t>(i * 37 + 11);
    for (size_t size = 0; size <= 255; ++size) {
      // The two bytes of the CRC 0xFE12 are added for every size. For sizes 0 to 2 nothing else
      // is, and the result is 0x110 cut to 0x10.
      unsigned sum = 0x12 + 0xFE;
      for (size_t i = 2; i < size; ++i) sum += bytes[i];
      ASSERT_EQ(HeaderChecksumOf(bytes.data(), size, 0xFE12), static_cast<uint8_t>(sum)) << "size " << size;
    }
  }
}

TEST(OpenPacket, FindsHeaderAfterPrefixAndWalksToEndByte) {
  ScratchDir dir;
  const std::string prefix(300, 'x');
  const std::string body = StoredPacket({{"A.PAS", "alpha"}, {"B.PAS", ""}, {"C.PAS", "gamma!"}});
  // The body already ends with a title record named TEST. The one added after it must win, because
  // the title is read from the end of the file.
  WriteFileBytes(dir / "P.VSK", prefix + body + Title("SECOND", 7));
  PacketEngine engine;
  engine.OpenPacket((dir / "P.VSK").string());
  ASSERT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(engine.FirstHeaderPos, 300u);
  EXPECT_EQ(engine.DisplayWidth, 80);

  MemberHeader h;
  uint32_t dataPos = 0;
  engine.NextHeaderPos = engine.FirstHeaderPos;
  ASSERT_TRUE(engine.ReadMemberHeader(h, dataPos));
  EXPECT_EQ(h.fileName.Str(), "A.PAS");
  // The name has 5 letters, so the header takes 187 + 5 + 2 = 194 bytes; the 5 bytes of "alpha"
  // then lead to the next header.
  EXPECT_EQ(dataPos, 300u + 194);
  EXPECT_EQ(engine.NextHeaderPos, 300u + 194 + 5);
  // All three members are counted although one was read above, as WalkAll goes back to the first
  // header.
  EXPECT_EQ(WalkAll(engine).members, 3);
  EXPECT_EQ(engine.PacketStatus, 0);

  TitleRecord title;
  engine.ReadTitle(title);
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(title.title.Str(), "SECOND");
  // The count comes from the record as written, not from the three members walked.
  EXPECT_EQ(title.memberCount, 7);
}

TEST(OpenPacket, PrefixWithOnlyPartOfAMethodIsPassedOver) {
  ScratchDir dir;
  // Each holds "-" and "v" or "-" four bytes apart, never all three.
  for (const std::string prefix : {"notes -vk1 and -v2 ", "range -abc- end", "--v--v x"}) {
    WriteFileBytes(dir / "P.VSK", prefix + StoredPacket({{"A.PAS", "alpha"}}));
    PacketEngine engine;
    engine.OpenPacket((dir / "P.VSK").string());
    ASSERT_EQ(engine.PacketStatus, 0) << prefix;
    // The header must be found right behind the prefix: in "-vk1 " the fifth byte is a space, and
    // in "-abc-" the second is not 'v'.
    EXPECT_EQ(engine.FirstHeaderPos, prefix.size()) << prefix;
    EXPECT_EQ(WalkAll(engine).members, 1) << prefix;
  }
}

TEST(OpenPacket, PrefixThatLooksLikeAHeaderBreaksTheWalk) {
  ScratchDir dir;
  WriteFileBytes(dir / "P.VSK", "junk -vXY- more" + StoredPacket({{"A.PAS", "alpha"}}));
  PacketEngine engine;
  engine.OpenPacket((dir / "P.VSK").string());
  ASSERT_EQ(engine.PacketStatus, 0);
  // The '-' of "-vXY-" is at offset 5 and a header starts two bytes before its method, so 3. The
  // open accepts any two characters between 'v' and the last '-'.
  EXPECT_EQ(engine.FirstHeaderPos, 3u);
  // The walk fails at the false header and does not search on for the real one behind the prefix.
  EXPECT_EQ(WalkAll(engine).status, status::kBadFormat);
}

TEST(OpenPacket, NotAPacket) {
  ScratchDir dir;
  // ENDJUNK has 130 bytes, exactly the size of an end byte with a title record, so only the
  // content of the record can refuse it. In ATSTART the header would have to begin at offset -2.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"EMPTY.VSK", ""},
      {"SHORT.VSK", "-vk1"},
      {"PLAIN.TXT", std::string(3000, 'a') + "-vk1-"},  // beyond the 2048 searched
      {"ENDJUNK.VSK", std::string(1, '\0') + std::string(129, 'x')},  // the end byte, but no title after it
      {"ENDBARE.VSK", std::string(1, '\0')},
      {"ATSTART.VSK", "-vk1-" + std::string(100, 'z')},  // no room for the header's first two bytes
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir / c.name, c.bytes);
    PacketEngine engine;
    engine.OpenPacket((dir / c.name).string());
    EXPECT_EQ(engine.PacketStatus, status::kNotAPacket) << c.name;
    // A refused file stays open, so the caller still has to close it; ReadTitle below relies on
    // such a file too.
    EXPECT_TRUE(engine.PacketFile.IsOpen()) << c.name;
  }
  PacketEngine engine;
  engine.OpenPacket((dir / "MISSING.VSK").string());
  // A missing file gives the DOS code 2, file not found, and not kNotAPacket.
  EXPECT_EQ(engine.PacketStatus, 2);
}

// The end byte followed by a valid title record is a packet whose members
// were all deleted: it opens, holds no member and keeps its title.
TEST(OpenPacket, EndByteAndTitleIsAnEmptyPacket) {
  ScratchDir dir;
  WriteFileBytes(dir / "GONE.VSK", std::string(1, '\0') + Title("GONE", 0));
  PacketEngine engine;
  engine.OpenPacket((dir / "GONE.VSK").string());
  ASSERT_EQ(engine.PacketStatus, 0);
  MemberHeader header;
  uint32_t dataPos = 0;
  // False with status 0 is the regular end of a walk, reached here at the first byte.
  EXPECT_FALSE(engine.ReadMemberHeader(header, dataPos));
  EXPECT_EQ(engine.PacketStatus, 0);
  TitleRecord title;
  engine.ReadTitle(title);
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(title.title.Str(), "GONE");
}

TEST(ReadTitle, DefaultsAndInvalidRecords) {
  ScratchDir dir;
  WriteFileBytes(dir / "EMPTY.VSK", "");
  PacketEngine engine;
  engine.OpenPacket((dir / "EMPTY.VSK").string());
  // The open left kNotAPacket pending, which would hide the status of the title read.
  engine.PacketStatus = 0;
  TitleRecord title;
  engine.ReadTitle(title);
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(title.title.Str(), "UNTITLED");
  EXPECT_EQ(title.memberCount, 0);
  EXPECT_EQ(title.signature.Str(), packet::kTitleSignature);
  // In an empty file nothing is written, so a title record never stands without an end byte before
  // it.
  engine.AppendTitle(title, 4);
  engine.ClosePacket();
  EXPECT_EQ(ReadFileBytes(dir / "EMPTY.VSK"), "");

  // A packet that lost its title: its last 129 bytes are member data.
  const std::string content(300, 'q');
  // The content is longer than a title record, so the last 129 bytes are 128 times 'q' and the end
  // byte, which do not form a valid record. The open succeeds all the same, because it finds a
  // member header.
  WriteFileBytes(dir / "NOTITLE.VSK", Member(StoredHeader("A.TXT", content), content) + std::string(1, '\0'));
  engine.OpenPacket((dir / "NOTITLE.VSK").string());
  ASSERT_EQ(engine.PacketStatus, 0);
  engine.ReadTitle(title);
  EXPECT_EQ(engine.PacketStatus, status::kNotAPacket);
  // The caller gets the default title even when the read fails, not the rejected bytes.
  EXPECT_EQ(title.title.Str(), "UNTITLED");

  // Shorter than a title record: a short read, unless an error is pending.
  WriteFileBytes(dir / "SHORT.VSK", "short");
  engine.OpenPacket((dir / "SHORT.VSK").string());
  ASSERT_EQ(engine.PacketStatus, status::kNotAPacket);
  engine.ReadTitle(title);
  EXPECT_EQ(engine.PacketStatus, status::kNotAPacket);
  engine.PacketStatus = 0;
  engine.ReadTitle(title);
  EXPECT_EQ(engine.PacketStatus, 100);
  EXPECT_EQ(title.title.Str(), "UNTITLED");
}

TEST(AppendTitle, AppendsAndTheLastRecordCounts) {
  ScratchDir dir;
  const std::string original = StoredPacket({{"A.PAS", "alpha"}});
  WriteFileBytes(dir / "P.VSK", original);
  PacketEngine engine;
  engine.OpenPacket((dir / "P.VSK").string());
  TitleRecord title;
  // AppendTitle replaces the signature in the caller's own record, so a stale one never reaches
  // the file.
  title.signature.Assign("stale");
  title.title.Assign("New title");
  engine.AppendTitle(title, 12);
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(title.signature.Str(), packet::kTitleSignature);
  engine.ClosePacket();
  const std::string bytes = ReadFileBytes(dir / "P.VSK");
  // The earlier title record is neither overwritten nor removed: the file grows by one record of
  // 129 bytes.
  ASSERT_EQ(bytes.size(), original.size() + 129);
  EXPECT_EQ(bytes.substr(0, original.size()), original);

  engine.OpenPacket((dir / "P.VSK").string());
  TitleRecord read;
  engine.ReadTitle(read);
  EXPECT_EQ(read.title.Str(), "New title");
  EXPECT_EQ(read.memberCount, 12);

  // A failed write is reported, but never over an earlier error.
  for (const uint16_t pending : {0, 5}) {
    engine.PacketStatus = pending;
    // Makes the first write from here on fail with 101. With 5 already pending the status must
    // stay 5, so the first cause is what gets reported.
    host::fault::Arm(host::fault::Kind::Write, 1, 101);
    engine.AppendTitle(title, 13);
    host::fault::Reset();
    EXPECT_EQ(engine.PacketStatus, pending == 0 ? 101 : pending);
  }
  engine.ClosePacket();
  // Neither of the two failed appends left any bytes in the file.
  EXPECT_EQ(ReadFileBytes(dir / "P.VSK").size(), original.size() + 129);
}

TEST(CreatePacket, AddsExtensionAndRefusesExistingFile) {
  ScratchDir dir;
  // The packet names below are relative, so the scratch directory has to be the current one.
  dir.Enter();
  PacketEngine engine;
  engine.CreatePacket("NEWS");
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(engine.PacketName, "NEWS.LZH");
  EXPECT_TRUE(engine.NewPacket);
  EXPECT_EQ(engine.DisplayWidth, 80);
  engine.ClosePacket();
  EXPECT_TRUE(std::filesystem::exists(dir / "NEWS.LZH"));
  // Creating writes nothing yet, neither an end byte nor a title.
  EXPECT_EQ(std::filesystem::file_size(dir / "NEWS.LZH"), 0u);

  WriteFileBytes(dir / "OLD.VSK", "keep me");
  engine.CreatePacket("OLD.VSK");
  EXPECT_EQ(engine.PacketStatus, status::kPacketExists);
  EXPECT_EQ(ReadFileBytes(dir / "OLD.VSK"), "keep me");

  engine.CreatePacket("DOT.");
  // A trailing dot counts as an extension given, so none is added.
  EXPECT_EQ(engine.PacketName, "DOT.");
  engine.ClosePacket();

  // A dot in a directory name is no extension.
  std::filesystem::create_directory(dir / "OLD.D");
  // The name uses the DOS separator. Only the part after the last one is searched for a dot, and
  // the file is created inside the directory OLD.D.
  engine.CreatePacket("OLD.D\\NEWS");
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(engine.PacketName, "OLD.D\\NEWS.LZH");
  engine.ClosePacket();
  EXPECT_TRUE(std::filesystem::exists(dir / "OLD.D" / "NEWS.LZH"));
}

// Each hostile fixture is named after what it attacks.
TEST(HostilePackets, WalkEndsWithAnError) {
  // Positions are 32 bits wide, so a huge packed size can wrap: 194 + 0xFFFFFFFF gives 193, which
  // would look like a place inside the file.
  struct Case {
    const char* file;
    int membersRead;
    uint16_t status;
  } cases[] = {
      {"name_length_over_79.vsk", 0, status::kBadFormat},
      {"size_byte_below_22.vsk", 0, status::kBadFormat},
      {"size_byte_disagrees_with_name.vsk", 0, status::kBadFormat},
      {"packed_size_past_end.vsk", 0, status::kBadFormat},
      {"packed_size_wraps_position.vsk", 0, status::kBadFormat},
      {"bad_checksum.vsk", 0, status::kBadFormat},
      {"missing_end_byte.vsk", 1, status::kBadFormat},
      {"truncated_header.vsk", 0, 100},
  };
  for (const Case& c : cases) {
    PacketEngine engine;
    engine.OpenPacket(std::string(FIXTURES_DIR) + "/hostile/" + c.file);
    // The open only looks for the start of a header, so these packets all open; it is the walk
    // that finds the damage.
    ASSERT_EQ(engine.PacketStatus, 0) << c.file;
    const Walk walk = WalkAll(engine);
    // Members before the damage still count: without an end byte the one member is read, and the
    // step after it fails.
    EXPECT_EQ(walk.members, c.membersRead) << c.file;
    EXPECT_EQ(walk.status, c.status) << c.file;
  }
}

}  // namespace

namespace {

// What reading a packet gives: the walk, the title, and each member's
// extraction status and text, in order.
std::string ReadingOf(PacketEngine& engine) {
  std::string seen = "open " + std::to_string(engine.PacketStatus) + "\n";
  // After a failed open the string holds only its status, and that alone is compared.
  if (engine.PacketStatus != 0) return seen;
  TitleRecord title;
  engine.ReadTitle(title);
  seen += "title " + title.title.Str() + " " + std::to_string(engine.PacketStatus) + "\n";
  // A load does nothing while a status is pending, so a bad title would otherwise hide the
  // members.
  engine.PacketStatus = 0;
  OwnedDirectory dir;
  engine.LoadDirectory(dir, nullptr);
  seen += "walk " + std::to_string(dir->count) + " " + std::to_string(engine.PacketStatus) + "\n";
  std::string text;
  engine.SetOutputSink([&](const uint8_t* data, size_t n) { text.append(reinterpret_cast<const char*>(data), n); });
  // A walk that broke off keeps the entries read before the error, and these are extracted as
  // well.
  for (const DirectoryEntry* e = dir->head; e != nullptr; e = e->next) {
    text.clear();
    engine.ExtractMember(*e, "");
    seen += e->header.fileName.Str() + " " + std::to_string(engine.PacketStatus) + " " + text + "\n";
  }
  // The sink refers to the local text, and the engine outlives this function, so the sink must be
  // removed before returning.
  engine.SetOutputSink(nullptr);
  return seen;
}

}  // namespace

TEST(PacketInMemory, ReadsAsTheFileReads) {
  std::vector<std::filesystem::path> files{std::filesystem::path(FIXTURES_DIR) / "packets" / "snippets.vsk"};
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(FIXTURES_DIR) / "hostile"))
    files.push_back(e.path());
  files.push_back(std::filesystem::path(SOURCE_ROOT) / "README.md");  // no packet at all
  for (const auto& file : files) {
    // New engines for each file, so no status or position carries over from the previous one.
    PacketEngine fromFile, fromMemory;
    fromFile.OpenPacketForReading(file.string());
    const std::string bytes = ReadFileBytes(file);
    // The engine gets a pointer into bytes, which stays alive until both readings are done.
    fromMemory.OpenPacketInMemory(file.filename().string(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                  bytes.size());
    // Failures must match too: a damaged packet has to give the same codes and the same partial
    // text both ways.
    EXPECT_EQ(ReadingOf(fromMemory), ReadingOf(fromFile)) << file;
  }
}
