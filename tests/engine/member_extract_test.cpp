// Member extraction: the stream vectors, output files with their time
// stamps, the sink, directories under optKeepPaths and every failure row.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/lzhuf_decoder.h"
#include "engine/stored_copy.h"
#include "engine/packet_engine.h"
#include "host/dos_fs.h"
#include "host/fault_seam.h"
#include "packet_builder.h"
#include "test_support.h"

namespace {

using namespace packet_builder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// The explicit length matters: a string built from the bare literal would end at its first zero
// byte, and the member data would lose its tail.
const std::string kTwentyA("\xF6\xCE\x00\x00", 4);
const std::string kHello("\xFA\x7C\x7F\x18\x7F\xB9\x50\x28", 8);
// Content is read and handed on in blocks of this size.
constexpr uint32_t kBlock = StoredCopy::kBlockSize;
static_assert(kBlock == LzhufDecoder::kOutputSize);
// Two full blocks and a 1000-byte rest, so a stored member of this size takes three steps: the
// second can be made to fail with output already begun, and the last is a partial block.
constexpr uint32_t kOverTwoBlocks = 2 * kBlock + 1000;

class ExtractTest : public ::testing::Test {
 protected:
  ExtractTest() { dir_.Enter(); }
  // This also runs when an assertion ends a test early. An armed fault is not held by the fixture
  // and would hit the next test. Some tests free members_ themselves, so FreeDirectory must accept
  // a directory that is already freed.
  ~ExtractTest() override {
    host::fault::Reset();
    FreeDirectory(members_);
  }

  // Opens a packet of the given members and loads its directory.
  void Open(const std::string& members) {
    // std::string(1, '\0') is needed because a "\0" literal would append nothing: it reads as an
    // empty C string.
    WriteFileBytes(dir_ / "P.VSK", members + std::string(1, '\0') + Title("X", 1));
    engine_.OpenPacket((dir_ / "P.VSK").string());
    // ASSERT_EQ returns from the enclosing function, which is why Open is void. The return leaves
    // only Open; the calling test carries on.
    ASSERT_EQ(engine_.PacketStatus, 0);
    engine_.InitDirectory(members_);
    engine_.LoadDirectory(members_, nullptr);
    ASSERT_EQ(engine_.PacketStatus, 0);
  }
  void OpenOne(const MemberHeader& header, const std::string& data) { Open(Member(header, data)); }
  std::string SinkAll(const DirectoryEntry& entry) {
    std::string out;
    // The sink holds a reference to the local string, so it is taken off again before returning;
    // left in place, the next extraction would write through a dead reference.
    engine_.SetOutputSink([&](const uint8_t* data, size_t n) { out.append(reinterpret_cast<const char*>(data), n); });
    engine_.ExtractMember(entry, "UNUSED.TXT");
    engine_.SetOutputSink(nullptr);
    return out;
  }

  // Members are destroyed in reverse order, so the engine goes before the scratch directory its
  // packet lies in.
  ScratchDir dir_;
  PacketEngine engine_;
  MemberDirectory members_;
};

TEST_F(ExtractTest, StreamVectorsDecode) {
  const std::string a20(20, 'a'), hello = "hello hello hello";
  // The header arguments after the data are the unpacked size and the CRC of the unpacked text,
  // here 20 and 17 bytes. Both members go through one engine, the first to a file and the second
  // to the sink.
  Open(Member(Header("A.TXT", '1', kTwentyA, 20, 0x675E), kTwentyA) +
       Member(Header("H.TXT", '1', kHello, 17, 0x1426), kHello));
  engine_.ExtractMember(*members_.head, "A.TXT");
  EXPECT_EQ(engine_.PacketStatus, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "A.TXT"), a20);
  EXPECT_EQ(SinkAll(*members_.tail), hello);
  EXPECT_EQ(engine_.PacketStatus, 0);
  EXPECT_FALSE(fs::exists(dir_ / "UNUSED.TXT"));
}

TEST_F(ExtractTest, StoredAndEmptyMembersGetTheTimeStamp) {
  MemberHeader empty = StoredHeader("EMPTY.TXT", "");
  empty.time = 0x5A3C;  // 11:17:56
  empty.date = 0x2A8F;  // 15 April 2001
  // The checksum has to be taken again after the time and date are changed, since the one
  // StoredHeader filled in was for the old fields.
  empty.headerChecksum = HeaderChecksum(empty);
  const std::string content(kOverTwoBlocks, 'z');
  Open(Member(empty, "") + Member(StoredHeader("BIG.TXT", content), content));

  engine_.ExtractMember(*members_.head, "EMPTY.TXT");
  EXPECT_EQ(engine_.PacketStatus, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "EMPTY.TXT"), "");
  uint32_t stamp = 0;
  ASSERT_EQ(host::GetFileDateTime("EMPTY.TXT", stamp), 0);
  // The date is the high word and the time the low word: 0x2A8F and 0x5A3C give 0x2A8F5A3C.
  EXPECT_EQ(stamp, 0x2A8F5A3Cu);

  std::vector<std::pair<uint32_t, uint32_t>> progress;
  // The hook is set only after the empty member, so the list holds the calls for BIG.TXT alone.
  // Returning true lets the extraction go on; false stops it.
  engine_.SetProgressHook([&](uint32_t done, uint32_t total) {
    progress.emplace_back(done, total);
    return true;
  });
  engine_.ExtractMember(*members_.tail, "BIG.TXT");
  EXPECT_EQ(engine_.PacketStatus, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "BIG.TXT"), content);
  // The first number is the running total after each block, not the block's own size, and the last
  // call reports done equal to total.
  EXPECT_EQ(progress, (std::vector<std::pair<uint32_t, uint32_t>>{
                          {kBlock, kOverTwoBlocks}, {2 * kBlock, kOverTwoBlocks}, {kOverTwoBlocks, kOverTwoBlocks}}));
}

TEST_F(ExtractTest, CrcMismatchKeepsTheFile) {
  std::string altered = kHello;
  altered[5] ^= 0x01;
  // The header is built from the altered data, so it is consistent in itself and the directory
  // loads. Only the CRC of the decoded text, still that of the unaltered stream, fails to match.
  OpenOne(Header("H.TXT", '1', altered, 17, 0x1426), altered);
  engine_.ExtractMember(*members_.head, "H.TXT");
  EXPECT_EQ(engine_.PacketStatus, status::kBadCrc);
  EXPECT_TRUE(fs::exists(dir_ / "H.TXT"));
  uint32_t stamp = 0;
  host::GetFileDateTime("H.TXT", stamp);
  // A CRC failure still stamps the file it keeps. The high word 0x1C21 is year 14 after 1980,
  // month 1, day 1, and the low word 0x6000 is hour 12: noon on 1 January 1994.
  EXPECT_EQ(stamp, 0x1C216000u);
}

// Each row ends with no output file, unlike a CRC mismatch. The short read row claims 5000 bytes
// but stores five. In the fault rows the status is also the error code injected, so it must reach
// PacketStatus unchanged.
TEST_F(ExtractTest, FailuresEraseTheOutput) {
  const std::string content(kOverTwoBlocks, 'k');
  struct Case {
    const char* what;
    MemberHeader header;
    std::string data;
    host::fault::Kind fault;
    int nth;  // 0: no fault
    bool stopProgress;
    uint16_t status;
  } cases[] = {
      {"unknown method", Header("M.TXT", '5', "hello", 5, Crc("hello")), "hello", host::fault::Kind::Read, 0, false,
       status::kUnknownMethod},
      {"short stored read", Header("S.TXT", '0', "hello", 5000, 0), "hello", host::fault::Kind::Read, 0, false, 100},
      {"read error", StoredHeader("R.TXT", content), content, host::fault::Kind::Read, 2, false, 154},
      {"write error", StoredHeader("W.TXT", content), content, host::fault::Kind::Write, 2, false, 101},
      {"decoder read error", Header("D.TXT", '1', kTwentyA, 20, 0x675E), kTwentyA, host::fault::Kind::Read, 1, false,
       154},
      {"progress stop", StoredHeader("P.TXT", content), content, host::fault::Kind::Read, 0, true, status::kUserAbort},
  };
  for (const Case& c : cases) {
    OpenOne(c.header, c.data);
    // The cast gives both arms of the conditional a common type, which a lambda and nullptr lack.
    // Setting the hook for every row also removes the one an earlier row left.
    engine_.SetProgressHook(c.stopProgress ? ProgressFn([](uint32_t, uint32_t) { return false; }) : nullptr);
    // Armed only after OpenOne, so that nth counts the reads or writes of the extraction and not
    // those that load the directory.
    if (c.nth != 0) host::fault::Arm(c.fault, c.nth, c.status);
    engine_.ExtractMember(*members_.head, "OUT.TXT");
    host::fault::Reset();
    EXPECT_EQ(engine_.PacketStatus, c.status) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "OUT.TXT")) << c.what;
    FreeDirectory(members_);
  }
}

TEST_F(ExtractTest, OutputCreation) {
  OpenOne(StoredHeader("A.TXT", "hello"), "hello");
  fs::create_directory(dir_ / "TAKEN");

  // Without optKeepPaths a missing directory is an error and nothing is created on the way. The
  // same name succeeds below once the option is on, with each backslash taken as a directory
  // separator.
  engine_.ExtractMember(*members_.head, "SUB\\DIR\\FILE.TXT");
  EXPECT_EQ(engine_.PacketStatus, 3);
  EXPECT_FALSE(fs::exists(dir_ / "SUB"));
  engine_.ExtractMember(*members_.head, "C:FILE.TXT");  // a drive, which this host has not
  EXPECT_EQ(engine_.PacketStatus, 15);

  engine_.OptionsOn(optKeepPaths);
  engine_.ExtractMember(*members_.head, "SUB\\DIR\\FILE.TXT");
  EXPECT_EQ(engine_.PacketStatus, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "SUB" / "DIR" / "FILE.TXT"), "hello");
  engine_.ExtractMember(*members_.head, "SUB\\OTHER\\FILE.TXT");  // SUB exists already
  EXPECT_EQ(engine_.PacketStatus, 0);
  EXPECT_TRUE(fs::exists(dir_ / "SUB" / "OTHER" / "FILE.TXT"));

  engine_.ExtractMember(*members_.head, "TAKEN");  // a directory of that name
  EXPECT_EQ(engine_.PacketStatus, status::kCannotCreateOutput);
}

TEST_F(ExtractTest, UnreachableDataCreatesNoFile) {
  OpenOne(StoredHeader("A.TXT", "hello"), "hello");
  // The entry in members_ outlives the closed packet, so extraction can still be asked for. The
  // seek must come before the output is created, or a failure here would leave an empty file.
  engine_.ClosePacket();  // the seek to the data fails
  engine_.ExtractMember(*members_.head, "OUT.TXT");
  EXPECT_EQ(engine_.PacketStatus, 6);
  EXPECT_FALSE(fs::exists(dir_ / "OUT.TXT"));
}

TEST_F(ExtractTest, KeptPathsNeverLeaveTheCurrentDirectory) {
  // Working one level down makes an escape visible: a name that climbs out of WORK lands in dir_,
  // where the checks at the end look.
  fs::create_directory(dir_ / "WORK");
  ASSERT_EQ(host::ChangeDirectory("WORK"), 0);
  OpenOne(StoredHeader("A.TXT", "hello"), "hello");
  engine_.OptionsOn(optKeepPaths);
  const std::string escape = (dir_ / "ESCAPED.TXT").string();
  // The second name first goes down into SUB and then climbs two levels. A check made while
  // creating directories would leave SUB behind, so the whole name has to be refused before
  // anything is made.
  const std::vector<std::string> names = {"..\\ESCAPED.TXT", "SUB\\..\\..\\ESCAPED.TXT", "../ESCAPED.TXT", escape,
                                         "\\ESCAPED.TXT", "C:ESCAPED.TXT", "..\\NEWDIR\\ESCAPED.TXT"};
  for (const std::string& name : names) {
    engine_.ExtractMember(*members_.head, name);
    EXPECT_EQ(engine_.PacketStatus, status::kCannotCreateOutput) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "ESCAPED.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / "NEWDIR"));
  EXPECT_FALSE(fs::exists(dir_ / "WORK" / "SUB"));
}

TEST_F(ExtractTest, SinkGetsEveryByteAndNoFileIsMade) {
  const std::string content(kOverTwoBlocks, 'k');
  OpenOne(StoredHeader("BIG.TXT", content), content);
  size_t blocks = 0;
  std::string out;
  engine_.SetOutputSink([&](const uint8_t* data, size_t n) {
    blocks++;
    out.append(reinterpret_cast<const char*>(data), n);
  });
  engine_.ExtractMember(*members_.head, "BIG.TXT");
  EXPECT_EQ(engine_.PacketStatus, 0);
  EXPECT_EQ(out, content);
  EXPECT_EQ(blocks, 3u);
  EXPECT_FALSE(fs::exists(dir_ / "BIG.TXT"));
}

TEST_F(ExtractTest, StreamRunningPastTheFileEndStopsThere) {
  // A few bytes claiming four gigabytes: decoding stops at the end of the
  // file instead of filling the disk, and reports the CRC failure.
  WriteFileBytes(dir_ / "TINY.BIN", "\x12\x34\x56\x78\x9A\xBC\xDE\xF0");
  host::DosFile source;
  ASSERT_EQ(source.Open((dir_ / "TINY.BIN").string(), host::OpenMode::ReadOnly), 0);
  // The request is filled in by hand and given to ExtractFrom, so no packet or directory is
  // involved and the claimed size, 16 short of 2^32, reaches the decoder as it is.
  ExtractRequest request;
  request.method = {'-', 'v', 'k', '1', '-'};
  request.unpackedSize = 0xFFFFFFF0u;
  engine_.ExtractFrom(source, request, "HUGE.TXT");
  EXPECT_EQ(engine_.PacketStatus, status::kBadCrc);
  // This has to be a fatal assertion, because file_size throws when the file does not exist.
  ASSERT_TRUE(fs::exists(dir_ / "HUGE.TXT"));
  // A generous bound, not an exact size: the test fixes only that output stays far below the
  // claimed size.
  EXPECT_LT(fs::file_size(dir_ / "HUGE.TXT"), 100000u);
}

// Bytes of a stream made of the given bits (most significant first), padded.
std::string PackBits(const std::string& bits) {
  // Rounded up to whole bytes plus four zero bytes, so reading ahead of the last code finds zero
  // bits: 20 bits give 3 + 4 = 7 bytes.
  std::string bytes((bits.size() + 7) / 8 + 4, '\0');
  // Bit i goes into byte i / 8 under the mask 0x80 >> (i % 8); bit 10, for example, sets 0x20 in
  // byte 1.
  for (size_t i = 0; i < bits.size(); i++)
    if (bits[i] == '1') bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
  return bytes;
}

// The code of `symbol` in the tree every member starts with, root first.
std::string InitialCode(int symbol) {
  HuffmanTree tree;
  tree.StartHuff();
  std::string bits;
  // The walk runs from the leaf up to the root, so each bit is put in front of those found before.
  // A node that is the first of its parent's pair gives 0, its neighbour 1; the root itself gives
  // no bit.
  for (int node = tree.prnt[symbol + lzhuf::T]; node != lzhuf::R;) {
    const int parent = tree.prnt[node];
    bits.insert(bits.begin(), node == tree.son[parent] ? '0' : '1');
    node = parent;
  }
  return bits;
}

struct CollectedOutput final : ByteSink {
  host::DosError Write(const uint8_t* data, size_t length) override {
    bytes.append(reinterpret_cast<const char*>(data), length);
    return 0;
  }
  std::string bytes;
};

TEST_F(ExtractTest, EveryMemberStartsFromTheSameRing) {
  // A first match from position 4095 copies the ring bytes the stream has
  // not written yet; a previous member's bytes there must not leak into it.
  const std::string early = PackBits(InitialCode(256) + "11111111" + "111111");
  WriteFileBytes(dir_ / "FIRST.BIN", kTwentyA);
  WriteFileBytes(dir_ / "EARLY.BIN", early);
  host::DosFile first, second;
  ASSERT_EQ(first.Open("FIRST.BIN", host::OpenMode::ReadOnly), 0);
  ASSERT_EQ(second.Open("EARLY.BIN", host::OpenMode::ReadOnly), 0);
  // One decoder has to serve both streams; with a fresh one for the second, nothing could be left
  // over and the test would prove nothing.
  auto decoder = std::make_unique<LzhufDecoder>();
  CollectedOutput a, b;
  FileSource firstData(first), secondData(second);
  ASSERT_EQ(decoder->Decode(firstData, static_cast<uint32_t>(kTwentyA.size()), 20, a), 0);
  ASSERT_EQ(a.bytes, std::string(20, 'a'));
  ASSERT_EQ(decoder->Decode(secondData, static_cast<uint32_t>(early.size()), 3, b), 0);
  // These ring slots start as zero bytes, not spaces. A ring kept from the first member would show
  // its letters here instead.
  EXPECT_EQ(b.bytes, std::string(3, '\0'));
}

TEST_F(ExtractTest, HostileFixtures) {
  // The test's own directory is the outside: extraction works in WORK below
  // it, so a name that escaped lands where this test looks, never elsewhere.
  fs::create_directory(dir_ / "WORK");
  fs::current_path(dir_ / "WORK");
  // An absolute name into the outside (the fixture's own names the system's).
  std::string absolute = (dir_ / "EVIL.TXT").string();
  std::replace(absolute.begin(), absolute.end(), '/', '\\');
  // The scratch path becomes a stored name, so a very deep temporary directory fails here with a
  // clear cause and not later as a damaged header.
  ASSERT_LE(absolute.size(), packet::kMaxStoredNameLength);
  WriteFileBytes("ABSOLUTE.VSK", StoredPacket({{absolute, "hello"}}));
  struct Case {
    std::string file;
    uint16_t status;
  } cases[] = {
      {"unknown_method.vsk", status::kUnknownMethod},
      {"corrupt_stream.vsk", status::kBadCrc},
      {"dotdot_name.vsk", status::kCannotCreateOutput},
      {"drive_name.vsk", status::kCannotCreateOutput},
  };
  engine_.OptionsOn(optKeepPaths);
  for (const Case& c : cases) {
    engine_.OpenPacket(std::string(FIXTURES_DIR) + "/hostile/" + c.file);
    engine_.InitDirectory(members_);
    engine_.LoadDirectory(members_, nullptr);
    ASSERT_EQ(engine_.PacketStatus, 0) << c.file;
    const std::string stored = members_.head->header.fileName.Str();
    engine_.ExtractMember(*members_.head, stored);
    EXPECT_EQ(engine_.PacketStatus, c.status) << c.file;
    FreeDirectory(members_);
  }
  engine_.OpenPacket("ABSOLUTE.VSK");
  engine_.InitDirectory(members_);
  engine_.LoadDirectory(members_, nullptr);
  ASSERT_EQ(engine_.PacketStatus, 0);
  engine_.ExtractMember(*members_.head, absolute);
  EXPECT_EQ(engine_.PacketStatus, status::kCannotCreateOutput);
  engine_.ClosePacket();
  std::vector<std::string> outside;
  for (const auto& e : fs::directory_iterator(dir_.path())) outside.push_back(e.path().filename().string());
  // The listing is not recursive, so files extracted inside WORK do not count. The packets are
  // opened from elsewhere or written in WORK, not through Open, which would put P.VSK here.
  EXPECT_EQ(outside, std::vector<std::string>{"WORK"});
}

TEST_F(ExtractTest, SamplePacketDecodes) {
  engine_.OpenPacket(std::string(FIXTURES_DIR) + "/packets/snippets.vsk");
  engine_.InitDirectory(members_);
  engine_.LoadDirectory(members_, nullptr);
  ASSERT_EQ(engine_.PacketStatus, 0);
  ASSERT_EQ(members_.count, 3);
  for (DirectoryEntry* e = members_.head; e != nullptr; e = e->next) {
    const std::string name = e->header.fileName.Str();
    const std::string text = SinkAll(*e);
    EXPECT_EQ(engine_.PacketStatus, 0) << name;
    EXPECT_EQ(text, ReadFileBytes(fs::path(SOURCE_ROOT) / "examples" / "snippets" / name));
  }
}

// The fixture's headers were written elsewhere: their fields are read here at
// the on-disk offsets by hand, and the extracted files carry the 1994 stamp.
TEST_F(ExtractTest, SamplePacketHeaderFieldsAndDates) {
  const std::string raw = ReadFileBytes(fs::path(FIXTURES_DIR) / "packets" / "snippets.vsk");
  const auto le = [&](size_t at, int bytes) {
    uint32_t value = 0;
    // Little-endian: the loop starts at the highest byte, so 0x34 0x12 reads as 0x1234. The cast
    // to uint8_t keeps bytes from 0x80 up from being sign-extended, and at() throws if an offset
    // lies past the end.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(raw.at(at + i));
    return value;
  };
  engine_.OpenPacket(std::string(FIXTURES_DIR) + "/packets/snippets.vsk");
  engine_.InitDirectory(members_);
  engine_.LoadDirectory(members_, nullptr);
  ASSERT_EQ(engine_.PacketStatus, 0);
  ASSERT_EQ(members_.count, 3);
  for (DirectoryEntry* e = members_.head; e != nullptr; e = e->next) {
    const MemberHeader& h = e->header;
    const std::string name = h.fileName.Str();
    // headerSize leaves out the header's first two bytes, hence the extra 2: with a size of 30 and
    // data at 32, the header starts at 0.
    const size_t start = e->dataPos - h.headerSize - 2;
    EXPECT_EQ(h.unpackedSize, le(start + 11, 4)) << name;
    EXPECT_EQ(h.time, le(start + 15, 2)) << name;
    EXPECT_EQ(h.date, le(start + 17, 2)) << name;
    EXPECT_EQ(h.attribute, le(start + 19, 2)) << name;

    engine_.ExtractMember(*e, name);
    ASSERT_EQ(engine_.PacketStatus, 0) << name;
    // The word struct is required, since the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0) << name;
    struct tm local {};
    // The stored stamp has no time zone and is taken as local time, so comparing local fields
    // gives the same result in any zone. tm_year counts from 1900 and tm_mon from 0.
    localtime_r(&info.st_mtime, &local);
    EXPECT_EQ(std::vector<int>({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min}),
              std::vector<int>({1994, 1, 1, 12, 0}))
        << name;
  }
}

}  // namespace
