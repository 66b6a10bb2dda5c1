// The visit over a collection: members decoded on several threads come back
// in packet and member order exactly as on one, damage and foreign files
// included; a stop ends it; the workers read the files the walk saw.
#include "collection/collection_visit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "engine/packet_builder.h"
#include "test_support.h"

namespace {

using collection::CollectionVisit;
using collection::MemberReader;
using collection::PacketWalk;
using collection::WalkedMember;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

class TextReader final : public MemberReader {
 public:
  void Take(const uint8_t* data, size_t length) override { text.append(reinterpret_cast<const char*>(data), length); }
  std::string text;
};

std::string Snippet(int n) {
  std::string text;
  for (int line = 0; line < n % 37 + 1; ++line)
    text += "snippet " + std::to_string(n) + " line " + std::to_string(line) + " begin end;\r\n";
  return text;
}

// Three packets: one written by the engine, one stored by hand with a
// damaged second member, and a file that is no packet.
std::vector<std::string> Collection(const ScratchDir& dir) {
  std::vector<collection_builder::Snippet> snippets;
  for (int n = 1; n <= 60; ++n) snippets.push_back({"A.VSK", Snippet(n)});
  collection_builder::WritePacket(dir / "A.VSK", snippets, "Written");
  std::string stored = packet_builder::StoredPacket({{"ONE.PAS", "one\r\n"}, {"TWO.PAS", "two\r\n"}});
  stored[stored.find("two")] = 'T';
  WriteFileBytes(dir / "B.VSK", stored);
  WriteFileBytes(dir / "C.VSK", "no packet here\r\n");
  return {(dir / "A.VSK").string(), (dir / "B.VSK").string(), (dir / "C.VSK").string()};
}

// Everything the visit handed on, in the order it did.
std::string VisitLog(const std::vector<std::string>& packets, int threads) {
  std::string log;
  CollectionVisit visit;
  visit.threads = threads;
  visit.decodes = [](const PacketWalk&, const WalkedMember& member) { return member.number != 3; };
  visit.makeReader = [](const PacketWalk&, const WalkedMember&) { return std::make_unique<TextReader>(); };
  visit.member = [&](const PacketWalk& walk, const WalkedMember& member, uint16_t status, MemberReader* reader) {
    log += std::filesystem::path(walk.fileName).filename().string() + " " + std::to_string(member.number) + " " +
           std::to_string(status) + " " + (reader ? static_cast<TextReader*>(reader)->text : "(not decoded)") + "|";
    return true;
  };
  visit.packetDone = [&](const PacketWalk& walk) {
    log += "done " + std::filesystem::path(walk.fileName).filename().string() + " " + std::to_string(walk.openStatus) +
           "|";
    return true;
  };
  EXPECT_TRUE(collection::VisitCollection(packets, visit));
  return log;
}

TEST(CollectionVisit, ManyThreadsHandOnWhatOneThreadDoesInTheSameOrder) {
  ScratchDir dir;
  const std::vector<std::string> packets = Collection(dir);
  const std::string alone = VisitLog(packets, 1);
  std::string expected;
  for (int n = 1; n <= 60; ++n)
    expected += "A.VSK " + std::to_string(n) + " 0 " + (n == 3 ? "(not decoded)" : Snippet(n)) + "|";
  expected += "done A.VSK 0|B.VSK 1 0 one\r\n|B.VSK 2 " + std::to_string(status::kBadCrc) + " Two\r\n|done B.VSK 0|";
  expected += "done C.VSK " + std::to_string(status::kNotAPacket) + "|";
  EXPECT_EQ(alone, expected);
  for (int threads : {2, 8, 64}) EXPECT_EQ(VisitLog(packets, threads), alone) << threads << " threads";
}

TEST(CollectionVisit, AFalseAnswerStopsTheVisitThere) {
  ScratchDir dir;
  const std::vector<std::string> packets = Collection(dir);
  for (int threads : {1, 8}) {
    int members = 0, packetsDone = 0;
    CollectionVisit visit;
    visit.threads = threads;
    visit.makeReader = [](const PacketWalk&, const WalkedMember&) { return std::make_unique<TextReader>(); };
    visit.member = [&](const PacketWalk&, const WalkedMember&, uint16_t, MemberReader*) { return ++members < 5; };
    visit.packetDone = [&](const PacketWalk&) { return ++packetsDone, true; };
    EXPECT_FALSE(collection::VisitCollection(packets, visit));
    EXPECT_EQ(members, 5) << threads;
    EXPECT_EQ(packetsDone, 0) << threads;
  }
}

// A writer may put a new packet under the name while the members are being
// decoded: they still come from the packet the walk read.
TEST(CollectionVisit, MembersComeFromThePacketTheWalkSawAfterARenameOverIt) {
  ScratchDir dir;
  const std::vector<std::string> packets = Collection(dir);
  WriteFileBytes(dir / "NEW", packet_builder::StoredPacket({{"OTHER.PAS", "other text\r\n"}}));
  bool renamed = false;
  CollectionVisit visit;
  visit.threads = 4;
  visit.makeReader = [&](const PacketWalk&, const WalkedMember&) {
    static std::mutex once;
    const std::lock_guard lock(once);
    if (!renamed) std::filesystem::rename(dir / "NEW", dir / "A.VSK");
    renamed = true;
    return std::make_unique<TextReader>();
  };
  visit.member = [&](const PacketWalk& walk, const WalkedMember& member, uint16_t status, MemberReader* reader) {
    EXPECT_EQ(status, 0) << member.number;
    EXPECT_EQ(static_cast<TextReader*>(reader)->text, Snippet(member.number)) << walk.fileName;
    return true;
  };
  EXPECT_TRUE(collection::VisitCollection({packets[0]}, visit));
  EXPECT_TRUE(renamed);
}

}  // namespace
