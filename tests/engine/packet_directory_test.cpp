// Loading member directories: selection, the four sort keys and the
// reverse order of equal keys, traversal both ways, finding by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/packet_engine.h"
#include "packet_builder.h"
#include "test_support.h"

namespace {

using namespace packet_builder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Writes small packets into a scratch directory and checks the linked lists the engine loads from
// them. MetaPacket turns rows of name, subject, sender and date into bytes, Open writes and opens
// them, and Load runs one selection with one sort key and returns the names in list order. Every
// test calls Open first, because the loads and searches work on the packet the fixture's engine
// holds open. PacketStatus on that shared engine outlives Load, so a test can still read how the
// load ended after the list is freed.
struct Meta {
  std::string name, subject, from;
  uint16_t date;
};

// Three stored members whose content is their own name.
std::string MetaPacket(const std::vector<Meta>& members) {
  std::string bytes;
  for (const Meta& m : members) {
    MemberHeader h = StoredHeader(m.name, m.name);
    h.subject.Assign(m.subject);
    h.from.Assign(m.from);
    h.date = m.date;
    // The checksum covers the fields just changed, so it has to be computed again after the last
    // of them; the one from StoredHeader no longer fits.
    h.headerChecksum = HeaderChecksum(h);
    bytes += Member(h, m.name);
  }
  return bytes + std::string(1, '\0') + Title("DIR", static_cast<int16_t>(members.size()));
}

class DirectoryTest : public ::testing::Test {
 protected:
  // ASSERT_EQ returns from the function it stands in, which is why this helper must return void.
  void Open(const std::string& bytes) {
    WriteFileBytes(dir_ / "P.VSK", bytes);
    engine_.OpenPacket((dir_ / "P.VSK").string());
    ASSERT_EQ(engine_.PacketStatus, 0);
  }
  std::vector<std::string> Load(const std::vector<std::string>& masks, int key) {
    MaskList selection;
    // With no masks the selection stays empty, and an empty selection takes every member, as does
    // a null one.
    for (const std::string& m : masks) engine_.AddMaskExpanded(m, selection);
    MemberDirectory d;
    engine_.InitDirectory(d);
    engine_.LoadDirectorySorted(d, &selection, key);
    std::vector<std::string> names;
    for (DirectoryEntry* e = d.head; e != nullptr; e = e->next) names.push_back(e->header.fileName.Str());
    EXPECT_EQ(d.count, names.size());
    FreeDirectory(d);
    FreeMaskList(selection);
    return names;
  }
  // Declared before engine_, so it is destroyed after the engine that has a file open in it.
  ScratchDir dir_;
  PacketEngine engine_;
};

TEST_F(DirectoryTest, FileOrderLinksAndDataPositions) {
  Open(MetaPacket({{"ONE.PAS", "", "", 1}, {"TWO.PAS", "", "", 2}, {"THREE.PAS", "", "", 3}}));
  int notices = 0;
  engine_.SetOpenNoticeHook([&](const std::string& name) {
    EXPECT_EQ(name, engine_.PacketName);
    notices++;
  });
  MemberDirectory d;
  engine_.InitDirectory(d);
  engine_.LoadDirectory(d, nullptr);
  ASSERT_EQ(engine_.PacketStatus, 0);
  // The hook runs once for a load, not once for each member.
  EXPECT_EQ(notices, 1);
  ASSERT_EQ(d.count, 3);
  EXPECT_EQ(d.head->header.fileName.Str(), "ONE.PAS");
  EXPECT_EQ(d.tail->header.fileName.Str(), "THREE.PAS");
  EXPECT_EQ(d.head->prev, nullptr);
  EXPECT_EQ(d.tail->next, nullptr);
  std::vector<std::string> backwards;
  for (DirectoryEntry* e = d.tail; e != nullptr; e = e->prev) backwards.push_back(e->header.fileName.Str());
  EXPECT_EQ(backwards, (std::vector<std::string>{"THREE.PAS", "TWO.PAS", "ONE.PAS"}));

  const std::string bytes = ReadFileBytes(dir_ / "P.VSK");
  for (DirectoryEntry* e = d.head; e != nullptr; e = e->next) {
    EXPECT_EQ(e->selected, 1);
    // The content of each member is its own name, so the bytes at dataPos prove the position
    // without a separate table.
    EXPECT_EQ(bytes.substr(e->dataPos, e->header.packedSize), e->header.fileName.Str());
    // headerSize leaves out the size and checksum bytes, so the header starts headerSize + 2
    // before the data: for ONE.PAS 194 + 2 = 196 bytes.
    EXPECT_EQ(static_cast<uint8_t>(bytes[e->dataPos - e->header.headerSize - 2]), e->header.headerSize);
  }
  EXPECT_EQ(bytes[d.tail->dataPos + d.tail->header.packedSize], '\0');
  FreeDirectory(d);
  EXPECT_EQ(d.head, nullptr);
  EXPECT_EQ(d.count, 0);
}

TEST_F(DirectoryTest, SelectionAndNoMatch) {
  Open(MetaPacket({{"ABC.PAS", "", "", 1}, {"A.TXT", "", "", 2}, {"BA.PAS", "", "", 3}}));
  EXPECT_EQ(Load({"A*"}, SortNone), (std::vector<std::string>{"ABC.PAS", "A.TXT"}));
  EXPECT_EQ(Load({"Z*"}, SortNone), std::vector<std::string>{});
  EXPECT_EQ(engine_.PacketStatus, status::kNoMatchingMember);
  // A load does nothing while a status is pending (InitDirectory clears it).
  MemberDirectory d;
  engine_.InitDirectory(d);
  engine_.PacketStatus = 5;
  engine_.LoadDirectory(d, nullptr);
  EXPECT_EQ(engine_.PacketStatus, 5);
  EXPECT_EQ(d.count, 0);
}

TEST_F(DirectoryTest, PacketWithoutMembersMatchesNothing) {
  // An end byte alone cannot be opened, so build one whose first header is
  // found and whose walk starts right at the end byte.
  Open(MetaPacket({{"A.PAS", "", "", 1}}));
  // The title record takes 129 bytes and the end byte one, so size - 130 is the position of the
  // end byte.
  engine_.FirstHeaderPos = static_cast<uint32_t>(ReadFileBytes(dir_ / "P.VSK").size() - 130);
  EXPECT_EQ(Load({}, SortNone), std::vector<std::string>{});
  EXPECT_EQ(engine_.PacketStatus, status::kNoMatchingMember);
}

TEST_F(DirectoryTest, SortKeysAndEqualKeysInReverseFileOrder) {
  Open(MetaPacket({{"1.PAS", "B", "Zed", 0x1C21}, {"2.PAS", "A", "Amy", 0x1C22}, {"3.PAS", "B", "Amy", 0x1C21}}));
  // Equal keys come out last read first: subject B belongs to members 1 and 3, giving 2, 3, 1.
  struct Case {
    int key;
    std::vector<std::string> order;
  } cases[] = {
      {SortNone, {"1.PAS", "2.PAS", "3.PAS"}},
      {SortBySubject, {"2.PAS", "3.PAS", "1.PAS"}},
      {SortByFrom, {"3.PAS", "2.PAS", "1.PAS"}},
      {SortByDate, {"3.PAS", "1.PAS", "2.PAS"}},
      {7, {"3.PAS", "2.PAS", "1.PAS"}},  // unknown key: each entry goes to the head
  };
  for (const Case& c : cases) {
    engine_.PacketStatus = 0;
    EXPECT_EQ(Load({}, c.key), c.order) << "key " << c.key;
  }
}

TEST_F(DirectoryTest, ByteStringCompareWithPrefixFirst) {
  Open(MetaPacket({{"1.PAS", "ab", "", 1}, {"2.PAS", "a", "", 1}, {"3.PAS", "\x82t", "", 1}, {"4.PAS", "b", "", 1}}));
  // Bytes compare as unsigned, so 0x82 sorts after 'b', and "a" comes before the longer "ab".
  EXPECT_EQ(Load({}, SortBySubject), (std::vector<std::string>{"2.PAS", "1.PAS", "4.PAS", "3.PAS"}));
}

TEST_F(DirectoryTest, FindMemberByNumber) {
  Open(MetaPacket({{"ONE.PAS", "", "", 1}, {"TWO.PAS", "", "", 2}, {"THREE.PAS", "", "", 3}}));
  MemberHeader h;
  EXPECT_TRUE(engine_.FindMemberByNumber(1, h));
  EXPECT_EQ(h.fileName.Str(), "ONE.PAS");
  EXPECT_TRUE(engine_.FindMemberByNumber(3, h));
  EXPECT_EQ(h.fileName.Str(), "THREE.PAS");
  // Numbers count from 1. One past the end, zero and a negative number return false without
  // setting an error.
  for (int number : {4, 0, -1}) {
    EXPECT_FALSE(engine_.FindMemberByNumber(number, h)) << number;
    EXPECT_EQ(engine_.PacketStatus, 0) << number;
  }
}

TEST_F(DirectoryTest, HeaderErrorKeepsEntriesReadSoFar) {
  std::string bytes = MetaPacket({{"ONE.PAS", "", "", 1}, {"TWO.PAS", "", "", 2}});
  // The first member takes 196 header bytes and 7 of data, so the second header starts at 203 and
  // its checksum is at 204.
  bytes[196 + 7 + 1] ^= 0x40;  // the second header's checksum byte
  Open(bytes);
  MemberDirectory d;
  engine_.InitDirectory(d);
  engine_.LoadDirectory(d, nullptr);
  EXPECT_EQ(engine_.PacketStatus, status::kBadFormat);
  EXPECT_EQ(d.count, 1);
  FreeDirectory(d);
}

TEST_F(DirectoryTest, MoreMembersThanTheCountHoldsStopsWithOutOfMemory) {
  const std::string member = Member(StoredHeader("A", ""), "");
  std::string bytes;
  bytes.reserve(member.size() * 65536 + 200);
  // One member more than the largest count, 65535. The load keeps the first 65535 entries and
  // reports status 8 rather than letting the count wrap to 0.
  for (int i = 0; i < 65536; i++) bytes += member;
  Open(bytes + std::string(1, '\0') + Title("FULL", -1));
  MemberDirectory d;
  engine_.InitDirectory(d);
  engine_.LoadDirectory(d, nullptr);
  EXPECT_EQ(engine_.PacketStatus, 8);
  EXPECT_EQ(d.count, 65535);
  FreeDirectory(d);
}

}  // namespace
