// Members that stop or fail part-way: a stop from the progress hook restores
// the packet, and a failure passed over leaves no broken or lost member.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/default_hooks.h"
#include "host/dos_fs.h"
#include "writer_test_util.h"

using namespace writer_test;

namespace {

std::string LargeText() {
  std::string text;
  for (int i = 0; text.size() < 100000; ++i)
    text += "  Sum := Sum + " + std::to_string(i * 7919 % 1000) + ";\r\n";
  return text;
}

class WriterStops : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Enter();
    Put("A.PAS", "program a;");
    Put("B.PAS", LargeText());
    ASSERT_EQ(AddToPacket("P.VSK", "*.PAS"), 0);
    original_ = Bytes("P.VSK");
    // B changes and is newer than its member, for both add and freshen.
    Put("B.PAS", "{changed}\r\n" + LargeText());
    // The date is the high word, so a date one higher with time 0 is later than any time on the
    // member's own date. Index 1 is B.PAS, which follows A.PAS in the packet.
    ASSERT_EQ(host::SetFileDateTime("B.PAS", (ReadPacket("P.VSK")[1].header.date + 1u) << 16), 0);
  }
  void ExpectPacketAsBefore() {
    EXPECT_TRUE(Bytes("P.VSK") == original_) << "the packet changed";
    EXPECT_FALSE(std::filesystem::exists("P.)1("));
    EXPECT_FALSE(std::filesystem::exists("P.)2("));
  }
  testing_support::ScratchDir dir_;
  std::string original_;
};

// Freshens the members whose files are newer: B.PAS only.
uint16_t Freshen(PacketEngine& engine) {
  engine.SetFilterHook([](std::string& name, MemberHeader& h) { return NewerThanMember(name, h); });
  engine.OpenPacket("P.VSK");
  if (engine.PacketStatus == 0) engine.FreshenMembers();
  // Runs even when opening or freshening failed; the status is read after it, so an error from
  // closing counts too.
  engine.ClosePacket();
  return engine.PacketStatus;
}

TEST_F(WriterStops, ProgressStopRestoresThePacket) {
  struct Case {
    const char* what;
    uint32_t stopAt;  // the first `done` value answered with stop
    bool freshen;
  };
  const Case cases[] = {
      {"add, stop at the start", 0, false},
      {"add, stop inside the file", 20000, false},
      {"freshen, stop at the start", 0, true},
      {"freshen, stop inside the file", 20000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one directory, so each puts the saved packet back; B.PAS stays changed and
    // newer.
    Put("P.VSK", original_);
    PacketEngine engine;
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    engine.SetProgressHook([&](uint32_t done, uint32_t total) {
      calls.emplace_back(done, total);
      // With stopAt 0 only the opening call gets a stop. Later calls would be told to go on, so an
      // ignored stop would finish the member and change the packet. With 20000 the first count at
      // or past it gets the stop, even if 20000 itself is never reported.
      return c.stopAt == 0 ? done != 0 : done < c.stopAt;
    });
    const uint16_t status = c.freshen ? Freshen(engine) : AddToPacket(engine, "P.VSK", "B.PAS");
    EXPECT_EQ(status, status::kUserAbort);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), std::make_pair(0u, static_cast<uint32_t>(Bytes("B.PAS").size())));
    if (c.stopAt == 0) {
      EXPECT_EQ(calls.size(), 1u);
    }
    ExpectPacketAsBefore();
  }
}

TEST_F(WriterStops, FailurePassedOverKeepsTheMemberItWouldReplace) {
  const std::vector<Member> before = ReadPacket("P.VSK");
  for (bool freshen : {false, true}) {
    SCOPED_TRACE(freshen ? "freshen" : "add");
    Put("P.VSK", original_);
    PacketEngine engine;
    engine.SetProgressHook([](uint32_t done, uint32_t) { return done < 20000; });
    std::vector<uint16_t> results;
    engine.SetResultHook([&](const MemberHeader&, uint16_t status) {
      results.push_back(status);
      return true;
    });
    ASSERT_EQ(freshen ? Freshen(engine) : AddToPacket(engine, "P.VSK", "B.PAS"), 0);
    // Exactly one result: A.PAS is carried over without being reported.
    EXPECT_EQ(results, std::vector<uint16_t>{status::kUserAbort});
    const std::vector<Member> after = ReadPacket("P.VSK");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].data, before[0].data);
    EXPECT_EQ(after[1].header.fileName.Str(), "B.PAS");
    EXPECT_TRUE(after[1].data == before[1].data) << "the old B.PAS is gone";
    EXPECT_FALSE(std::filesystem::exists("P.)1(") || std::filesystem::exists("P.)2("));
  }
}

// A program that goes on building after a failed member must not get a
// packet whose later members hide behind the failed one's empty room.
TEST_F(WriterStops, BuildCutsAFailedMemberBack) {
  Put("C.PAS", "program c;");
  PacketEngine engine;
  engine.SetProgressHook([](uint32_t done, uint32_t) { return done < 20000; });
  engine.BeginBuild("NEW.VSK");
  ASSERT_EQ(engine.PacketStatus, 0);
  MemberHeader header;
  engine.FreezeFile("A.PAS", header);
  ASSERT_EQ(engine.PacketStatus, 0);
  engine.FreezeFile("B.PAS", header);
  EXPECT_EQ(engine.PacketStatus, status::kUserAbort);
  // C.PAS starts from a default header, not from what the failed call left. The engine's status is
  // not reset here, so the next check shows that FreezeFile gets past the earlier kUserAbort by
  // itself.
  header = MemberHeader{};
  engine.FreezeFile("C.PAS", header);
  ASSERT_EQ(engine.PacketStatus, 0);
  engine.EndBuild();
  ASSERT_EQ(engine.PacketStatus, 0);
  const std::vector<Member> members = ReadPacket("NEW.VSK");
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].content, "program a;");
  EXPECT_EQ(members[1].content, "program c;");
  EXPECT_EQ(members[1].extractStatus, 0);
}

}  // namespace
