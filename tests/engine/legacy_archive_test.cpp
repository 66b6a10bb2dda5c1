// The legacy LZH reader: archives made by the real peers extract exactly with
// their time stamps; hostile archives (bad methods, checksums, missing end
// bytes, names leading out) stop with their status and write nothing outside.
#include "engine/legacy_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/dos_fs.h"
#include "lzh_peers.h"
#include "packet_builder.h"
#include "test_support.h"

namespace {

using namespace lzh_peers;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// A failed query is recorded as a test failure but does not stop the test: the caller still gets
// `packed`, which starts at 0.
uint32_t FileDateTime(const fs::path& file) {
  uint32_t packed = 0;
  EXPECT_EQ(host::GetFileDateTime(file.string(), packed), 0);
  return packed;
}

// Opens ARCHIVE in the current directory and extracts by `mask`; the status.
uint16_t ExtractAll(PacketEngine& engine, const std::string& archive, const std::string& mask = "*.*") {
  // The reader lives for this one call, while the status lives in the engine and so is still there
  // after the reader is gone. A failed open returns before any extraction. A failed extraction
  // still closes the archive, and the status is read after the close, so the tests rely on closing
  // to leave an earlier error in place.
  LegacyArchive reader(engine);
  reader.OpenLegacyPacket(archive);
  if (engine.PacketStatus != 0) return engine.PacketStatus;
  reader.ExtractLegacyFiles(mask);
  reader.CloseLegacyPacket();
  return engine.PacketStatus;
}

TEST(LegacyArchive, PeerArchivesOfBothMethodsExtractWithTheirTimeStamps) {
  ASSERT_FALSE(FindOnPath("jlha").empty()) << "jlha (jlha-utils) is needed for this test";
  ASSERT_FALSE(FindOnPath("java").empty()) << "java is needed for this test";
  ScratchDir src, out;
  const std::string text = "program Demo;\r\nbegin\r\n  WriteLn('demo');\r\nend.\r\n";
  std::string big;
  // 400 nearly equal lines give 9,890 bytes (19 characters, one to three digits and 3 characters
  // each), so the lh1 stream has plenty to match and runs well past the method's 4 KB window.
  for (int i = 0; i < 400; i++) big += "  Count := Count + " + std::to_string(i) + ";\r\n";
  WriteFileBytes(src / "CRT.___", text);
  WriteFileBytes(src / "BIG.PAS", big);
  fs::create_directory(src / "SUB");
  WriteFileBytes(src / "SUB" / "NOTE.TXT", "note\r\n");
  ASSERT_EQ(PackStored(src.path(), "STORED.LZH", {"CRT.___", "SUB/NOTE.TXT"}).exitCode, 0);
  ASSERT_EQ(PackLh1(src.path(), "LH1.LZH", {"CRT.___", "BIG.PAS"}).exitCode, 0);
  const std::string lh1 = ReadFileBytes(src / "LH1.LZH");
  // Proves that the peer really used lh1. A member it had merely stored would extract just as well
  // without the lh1 decoder ever running.
  ASSERT_EQ(lh1.substr(2, 5), "-lh1-");
  // In a level-0 header the DOS time stands at offset 15 and the date at 17. With the date in the
  // upper half the value has the packed form that FileDateTime returns. It is taken from the
  // header at the very start of the archive.
  const uint32_t lh1Stamp = GetLe16(reinterpret_cast<const uint8_t*>(lh1.data()) + 17) << 16 |
                            GetLe16(reinterpret_cast<const uint8_t*>(lh1.data()) + 15);

  fs::copy_file(src / "STORED.LZH", out / "STORED.LZH");
  fs::copy_file(src / "LH1.LZH", out / "LH1.LZH");
  out.Enter();
  PacketEngine engine;
  ASSERT_EQ(ExtractAll(engine, "STORED.LZH"), 0);
  EXPECT_EQ(ReadFileBytes(out / "CRT.___"), text);
  EXPECT_EQ(ReadFileBytes(out / "NOTE.TXT"), "note\r\n");  // only the last component without optKeepPaths
  EXPECT_FALSE(fs::exists(out / "SUB"));
  EXPECT_EQ(FileDateTime(out / "NOTE.TXT"), FileDateTime(src / "SUB" / "NOTE.TXT"));
  // The next archive holds this name too. Without the removal, a file left from the stored archive
  // could pass for the lh1 result.
  fs::remove(out / "CRT.___");

  ASSERT_EQ(ExtractAll(engine, "LH1.LZH"), 0);
  EXPECT_EQ(ReadFileBytes(out / "CRT.___"), text);
  EXPECT_EQ(ReadFileBytes(out / "BIG.PAS"), big);
  EXPECT_EQ(FileDateTime(out / "BIG.PAS"), lh1Stamp);
}

TEST(LegacyArchive, OpenFindsTheFirstHeaderOrRefuses) {
  ScratchDir dir;
  dir.Enter();
  const struct {
    const char* what;
    std::string bytes;
    uint16_t status;
  } cases[] = {
      {"end byte only", std::string(1, '\0'), status::kNotAPacket},
      {"zip archive", "PK\x03\x04" + std::string(60, 'z'), status::kNotAPacket},
      {"leading junk", "junk" + Level0Archive({Stored("A.TXT", "a")}), 0},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir / "T.LZH", c.bytes);
    // A new engine for each row, so that the status of one row cannot show up in the next. The
    // rows show that a header is searched for behind leading bytes, and that an archive with
    // nothing but its end byte is refused, not taken as empty.
    PacketEngine engine;
    LegacyArchive reader(engine);
    reader.OpenLegacyPacket("T.LZH");
    EXPECT_EQ(engine.PacketStatus, c.status) << c.what;
  }
  PacketEngine engine;
  LegacyArchive reader(engine);
  reader.OpenLegacyPacket("MISSING.LZH");
  EXPECT_EQ(engine.PacketStatus, status::kFileNotFound);
}

TEST(LegacyArchive, BrokenArchivesStopWithTheirStatus) {
  Level0Member lh5 = Stored("LH5.TXT", "five");
  lh5.method = "-lh5-";
  Level0Member badCrc = Stored("CRC.TXT", "content");
  // One flipped bit is enough: the data stays whole and only the recorded CRC disagrees with it.
  badCrc.crc ^= 1;
  Level0Member huge = Stored("HUGE.TXT", "x");
  // This size is 16 below 2^32, so a 32-bit sum of position and size would wrap. Behind GOOD.TXT
  // (32 header bytes and 4 of data) this member's data starts at 68, and 68 + 0xFFFFFFF0 wraps to
  // 52, a place inside the file. The expected read error shows that the size must count as past
  // the end.
  huge.claimedPackedSize = 0xFFFFFFF0u;
  Level0Member longName = Stored(std::string(80, 'N'), "x");
  const std::string good = Level0Bytes(Stored("GOOD.TXT", "good"));
  const struct {
    const char* what;
    std::string bytes;
    uint16_t status;
    // Whether GOOD.TXT, the sound member in front, is on disk afterwards. Damage to a later header
    // or to the chain gives false, so the whole chain has to be walked before the first file is
    // written. An unknown method or a wrong CRC only shows when that member's own turn comes, and
    // by then GOOD.TXT is out.
    bool goodExtracted;
    const char* kept;  // a file the failure leaves behind, or null
  } cases[] = {
      {"method lh5", good + Level0Bytes(lh5) + '\0', status::kUnknownMethod, true, nullptr},
      {"checksum", good + Level0Bytes(Stored("SUM.TXT", "s"), 1) + '\0', status::kBadFormat, false, nullptr},
      {"missing dash", good + std::string("\x05\0-lh0x", 8) + std::string(30, '\0'), status::kBadFormat, false,
       nullptr},
      {"no end byte", good, status::kDiskReadError, false, nullptr},
      {"cut in the name", good + Level0Bytes(Stored("CUT.TXT", "c")).substr(0, 25), status::kDiskReadError, false,
       nullptr},
      {"packed size past the end", good + Level0Bytes(huge) + '\0', status::kDiskReadError, false, nullptr},
      {"name over 79", good + Level0Bytes(longName) + '\0', status::kBadFormat, false, nullptr},
      {"bad crc", good + Level0Bytes(badCrc) + '\0', status::kBadCrc, true, "CRC.TXT"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    dir.Enter();
    WriteFileBytes(dir / "T.LZH", c.bytes);
    PacketEngine engine;
    EXPECT_EQ(ExtractAll(engine, "T.LZH"), c.status) << c.what;
    EXPECT_EQ(fs::exists(dir / "GOOD.TXT"), c.goodExtracted) << c.what;
    // A member with an unknown method must be refused before its output file is created, so not
    // even an empty file may appear.
    EXPECT_FALSE(fs::exists(dir / "LH5.TXT")) << c.what;
    // A CRC can only be judged once all the data has been written, which is why the bad file is
    // still there.
    if (c.kept != nullptr) {
      EXPECT_TRUE(fs::exists(dir / c.kept)) << c.what;
    }
  }
}

TEST(LegacyArchive, StoredNamesNeverLeadOutOfTheDirectory) {
  const struct {
    const char* stored;
    bool keepPaths;
    uint16_t status;
    const char* created;  // relative to the working directory, or null
  } cases[] = {
      {"../EVIL.TXT", true, status::kCannotCreateOutput, nullptr},
      {"<outer>/EVIL.TXT", true, status::kCannotCreateOutput, nullptr},  // absolute, into the test's own outside
      {"C:EVIL.TXT", true, status::kCannotCreateOutput, nullptr},
      {"SUB\\..\\..\\EVIL.TXT", true, status::kCannotCreateOutput, nullptr},
      {"SUB/OK.TXT", true, 0, "SUB/OK.TXT"},
      {"../EVIL.TXT", false, 0, "EVIL.TXT"},
      {"C:\\DIR\\EVIL.TXT", false, 0, "EVIL.TXT"},
      {"DIR/..", false, status::kCannotCreateOutput, nullptr},
      {"T.LZH", false, status::kCannotCreateOutput, nullptr},  // the archive itself
  };
  for (const auto& c : cases) {
    ScratchDir outer;
    // The extraction runs one level below the scratch directory, so a name that climbs out with
    // ".." lands in `outer`, where the test can look for it.
    fs::create_directory(outer / "WORK");
    std::string stored = c.stored;
    // The absolute path is only known at run time. rfind with position 0 tests for a prefix, and 7
    // is the length of "<outer>".
    if (stored.rfind("<outer>", 0) == 0) stored.replace(0, 7, outer.path().string());
    const std::string archive = Level0Archive({Stored(stored, "payload")});
    WriteFileBytes(outer / "WORK" / "T.LZH", archive);
    outer.Enter();
    fs::current_path(outer / "WORK");
    PacketEngine engine;
    // With paths kept, a name leading out is refused. Without them only the part after the last
    // slash, backslash or colon is used, so the same name becomes a plain file in WORK.
    if (c.keepPaths) engine.OptionsOn(optKeepPaths);
    EXPECT_EQ(ExtractAll(engine, "T.LZH"), c.status) << c.stored;
    // This holds for every row: where EVIL.TXT may be created at all, it belongs in WORK, not
    // here.
    EXPECT_FALSE(fs::exists(outer / "EVIL.TXT")) << c.stored;
    // Matters most for the member named T.LZH, which would otherwise overwrite the archive it is
    // being read from.
    EXPECT_EQ(ReadFileBytes(outer / "WORK" / "T.LZH"), archive) << c.stored;
    if (c.created != nullptr) {
      EXPECT_EQ(ReadFileBytes(outer / "WORK" / c.created), "payload") << c.stored;
    }
  }
}

TEST(LegacyArchive, SelectionAndSameNamesInTwoDirectories) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "T.LZH", Level0Archive({Stored("ONE/SAME.TXT", "first"), Stored("TWO/SAME.TXT", "second"),
                                               Stored("OTHER.PAS", "other")}));
  PacketEngine engine;
  ASSERT_EQ(ExtractAll(engine, "T.LZH", "*.PAS"), 0);
  EXPECT_EQ(ReadFileBytes(dir / "OTHER.PAS"), "other");
  EXPECT_FALSE(fs::exists(dir / "SAME.TXT"));
  ASSERT_EQ(ExtractAll(engine, "T.LZH"), 0);
  // Without optKeepPaths both members map to SAME.TXT. They are written in archive order, so the
  // later one replaces the earlier without an error.
  EXPECT_EQ(ReadFileBytes(dir / "SAME.TXT"), "second");
  EXPECT_EQ(ExtractAll(engine, "T.LZH", "*.DOC"), status::kNoMatchingMember);
}

TEST(LegacyArchive, ReadsBesideAnOpenPacketAndWritesFilesEvenWithASink) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "T.LZH", Level0Archive({Stored("A.TXT", "alpha")}));
  WriteFileBytes(dir / "P.VSK", packet_builder::StoredPacket({{"ONE.PAS", "1"}, {"TWO.PAS", "2"}}));
  PacketEngine engine;
  engine.OpenPacket("P.VSK");
  MemberHeader member;
  uint32_t memberData = 0;
  // Leaves the packet's walk just behind ONE.PAS; the last lines of the test check that it goes on
  // from there.
  ASSERT_TRUE(engine.ReadMemberHeader(member, memberData));
  size_t sunk = 0;
  engine.SetOutputSink([&](const uint8_t*, size_t n) { sunk += n; });
  LegacyArchive reader(engine);
  reader.OpenLegacyPacket("T.LZH");
  ASSERT_EQ(engine.PacketStatus, 0);
  Level0Header header;
  uint32_t dataPos = 0;
  ASSERT_TRUE(reader.ReadLegacyHeader(header, dataPos));
  EXPECT_EQ(header.fileName.Str(), "A.TXT");
  // 22 fixed bytes, the 5 of the name and 2 for the CRC: the data starts at 29.
  EXPECT_EQ(dataPos, 24u + 5u);
  // The end byte yields false with status 0, so a caller must look at the status to tell the end
  // from an error.
  EXPECT_FALSE(reader.ReadLegacyHeader(header, dataPos));
  EXPECT_EQ(engine.PacketStatus, 0);
  // The header walk has already reached the end, yet extraction finds A.TXT: it must begin at the
  // first header again.
  reader.ExtractLegacyFiles("*.*");
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(ReadFileBytes(dir / "A.TXT"), "alpha");
  EXPECT_EQ(sunk, 0u);
  // The sink received nothing but must still be installed for the packet's own members.
  EXPECT_TRUE(static_cast<bool>(engine.OutputSink));
  ASSERT_TRUE(engine.ReadMemberHeader(member, memberData));
  EXPECT_EQ(member.fileName.Str(), "TWO.PAS");
}

}  // namespace
