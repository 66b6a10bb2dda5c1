// The title inside the rewrite, title-only updates without a window, and
// what the next run makes of a rewrite stopped at each of its last steps.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/fault_seam.h"
#include "writer_test_util.h"

using namespace writer_test;
namespace fault = host::fault;

namespace {

class WriterTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Enter();
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "  WriteLn('line " + std::to_string(i) + "');\r\n";
    Put("A.PAS", lines);  // compresses: nothing is left past the end byte
    Put("B.PAS", "program b;\r\nbegin\r\n  WriteLn('b');\r\nend.\r\n");
  }
  void TearDown() override { fault::Reset(); }
  testing_support::ScratchDir dir_;
};

// Stored, since its stream would be longer: the stream's last bytes stay
// past the end byte of the new packet.
std::string StoredText() {
  std::string bytes;
  for (uint32_t x = 7; bytes.size() < 64; x = x * 1103515245 + 12345) bytes += static_cast<char>(x >> 16);
  return bytes;
}

TitleRecord Titled(const std::string& text) {
  TitleRecord title = DefaultTitle();
  title.title.Assign(text);
  return title;
}

// Opens, appends a title record and closes, in the old order.
void AppendTitleTo(const std::string& packet, const std::string& text, int16_t count) {
  PacketEngine engine;
  engine.OpenPacket(packet);
  TitleRecord title = Titled(text);
  engine.AppendTitle(title, count);
  engine.ClosePacket();
  ASSERT_EQ(engine.PacketStatus, 0);
}

TitleRecord ReadTitleOf(const std::string& packet, uint16_t& status) {
  PacketEngine engine;
  engine.OpenPacket(packet);
  TitleRecord title;
  engine.ReadTitle(title);
  status = engine.PacketStatus;
  engine.ClosePacket();
  return title;
}

bool Exists(const char* name) { return std::filesystem::exists(name); }

TEST_F(WriterTitle, TitleHookWritesWhatAnAppendAfterTheRewriteWrote) {
  Put("B.PAS", StoredText());
  ASSERT_EQ(AddToPacket("OLD.VSK", "A.PAS"), 0);
  AppendTitleTo("OLD.VSK", "Sorting", 1);
  ASSERT_EQ(AddToPacket("OLD.VSK", "B.PAS"), 0);
  AppendTitleTo("OLD.VSK", "Sorting and more", 2);

  ASSERT_EQ(AddToPacket("NEW.VSK", "A.PAS"), 0);
  AppendTitleTo("NEW.VSK", "Sorting", 1);
  ASSERT_GT(Bytes("OLD.VSK").size(), 2 * packet::kTitleRecordSize);
  PacketEngine engine;
  engine.SetTitleHook([](TitleRecord& title) {
    title = Titled("Sorting and more");
    title.memberCount = 2;
    return true;
  });
  ASSERT_EQ(AddToPacket(engine, "NEW.VSK", "B.PAS"), 0);
  EXPECT_TRUE(Bytes("NEW.VSK") == Bytes("OLD.VSK"));

  // A hook that answers false writes no record: the packet ends at its end byte.
  engine.SetTitleHook([](TitleRecord&) { return false; });
  Put("B.PAS", "changed");
  ASSERT_EQ(AddToPacket(engine, "NEW.VSK", "B.PAS"), 0);
  EXPECT_EQ(Bytes("NEW.VSK").back(), '\0');
}

TEST_F(WriterTitle, ReplaceTitleAppendsOneRecordOrLeavesThePacketAsItWas) {
  ASSERT_EQ(AddToPacket("P.VSK", "*.PAS"), 0);
  AppendTitleTo("P.VSK", "First", 2);
  const std::string old = Bytes("P.VSK");
  const auto replace = [] {
    PacketEngine engine;
    engine.OpenPacket("P.VSK");
    TitleRecord title = Titled("Second");
    engine.ReplaceTitle(title, 9);
    return engine.PacketStatus;
  };
  ASSERT_EQ(replace(), 0);
  const std::string replaced = Bytes("P.VSK");
  ASSERT_EQ(replaced.size(), old.size() + packet::kTitleRecordSize);
  EXPECT_TRUE(replaced.compare(0, old.size(), old) == 0);
  uint16_t status = 1;
  const TitleRecord title = ReadTitleOf("P.VSK", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(title.title.Str(), "Second");
  EXPECT_EQ(title.memberCount, 9);

  // Every write, create, rename and file flush failing in turn: the packet is the old one.
  for (fault::Kind kind : {fault::Kind::Write, fault::Kind::Create, fault::Kind::Rename, fault::Kind::Flush}) {
    Put("P.VSK", old);
    fault::Arm(kind, 0, 0);
    ASSERT_EQ(replace(), 0);
    const int steps = fault::Count(kind);
    for (int nth = 1; nth <= steps; ++nth) {
      SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + " step " + std::to_string(nth));
      Put("P.VSK", old);
      fault::Arm(kind, nth, status::kDiskWriteError);
      const uint16_t failed = replace();
      fault::Reset();
      // The directory flush after the rename reports nothing: the packet is new by then.
      if (failed == 0) {
        EXPECT_TRUE(Bytes("P.VSK") == replaced);
      } else {
        EXPECT_EQ(failed, status::kDiskWriteError);
        EXPECT_TRUE(Bytes("P.VSK") == old);
      }
      EXPECT_FALSE(Exists("P.)1(") || Exists("P.)2("));
    }
  }
}

// A packet kept under a rewrite name is opened as any other, not taken for
// its own leftover and erased.
TEST_F(WriterTitle, PacketNamedLikeALeftoverIsNotItsOwnLeftover) {
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  AppendTitleTo("P.VSK", "Kept", 1);
  const std::string packet = Bytes("P.VSK");
  for (const char* name : {"COPY.)1(", "COPY.)2("}) {
    SCOPED_TRACE(name);
    Put(name, packet);
    PacketEngine engine;
    engine.OpenPacket(name);
    EXPECT_EQ(engine.PacketStatus, 0);
    engine.ClosePacket();
    ASSERT_TRUE(Exists(name));
    EXPECT_EQ(Bytes(name), packet);
  }
}

// A D\NAME.)1( beside the packet: finished when the packet reads whole,
// otherwise both kept and the rewrite refused with a message naming both.
TEST_F(WriterTitle, LeftoverBesideThePacketIsFinishedOnlyWhenThePacketReadsWhole) {
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  const std::string untitled = Bytes("P.VSK");
  AppendTitleTo("P.VSK", "Kept", 1);
  const std::string titled = Bytes("P.VSK");
  const std::string record = titled.substr(untitled.size());
  struct Case {
    const char* what;
    std::string packet;
    bool whole;
  };
  const Case cases[] = {
      {"untitled", untitled, true},
      {"untitled, bytes of a stored member past the end byte", untitled + "\x01", false},
      {"titled", titled, true},
      {"two title records", titled + record, true},
      {"cut inside a member", untitled.substr(0, untitled.size() / 2), false},
      {"no end byte", untitled.substr(0, untitled.size() - 1), false},
      {"title cut short", titled.substr(0, titled.size() - 20), false},
      {"second title cut short", titled + record.substr(0, 100), false},
      {"title bytes without the signature", untitled + std::string(packet::kTitleRecordSize, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("P.VSK", c.packet);
    Put("P.)1(", titled);
    testing::internal::CaptureStdout();
    const uint16_t status = AddToPacket("P.VSK", "B.PAS");
    const std::string said = testing::internal::GetCapturedStdout();
    if (c.whole) {
      EXPECT_EQ(status, 0);
      EXPECT_FALSE(Exists("P.)1("));
      EXPECT_NE(said.find("interrupted update of P.VSK"), std::string::npos) << said;
      EXPECT_EQ(MemberNames("P.VSK"), (std::vector<std::string>{"A.PAS", "B.PAS"}));
    } else {
      EXPECT_EQ(status, kLeftoverExists);
      EXPECT_TRUE(Bytes("P.VSK") == c.packet);
      EXPECT_TRUE(Bytes("P.)1(") == titled);
      EXPECT_NE(said.find("P.VSK does not read whole and P.)1( is left"), std::string::npos) << said;
    }
    std::filesystem::remove("P.)1(");
  }
}

// The rewrite's end, killed before each step: the packet is the old one or
// the new one with its title, all the time under its name; an unfinished
// new one beside it is cleared by the next add, which succeeds.
TEST_F(WriterTitle, KilledAtEachLastStepTheNextRunFindsAWholePacket) {
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  AppendTitleTo("P.VSK", "Old title", 1);
  const std::string old = Bytes("P.VSK");
  Put("C.PAS", "program c;\r\nend.\r\n");
  struct Step {
    const char* kind;
    const char* nth;
    const char* what;
    bool becomesNew;
  };
  const Step steps[] = {
      {"flush", "1", "before the flush", false},
      {"rename", "1", "after the flush, before the rename", false},
      {"flush", "2", "after the rename, before the directory flush", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Put("P.VSK", old);
    std::filesystem::remove("P.)1(");
    std::filesystem::remove("P.)2(");
    const auto killed = testing_support::RunProgram(PROGRAM_TITLE_ADD,
                                                    {"P.VSK", "B.PAS", "New title", step.kind, step.nth});
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.err;

    testing::internal::CaptureStdout();
    uint16_t status = 1;
    const TitleRecord title = ReadTitleOf("P.VSK", status);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    if (step.becomesNew) {
      EXPECT_EQ(title.title.Str(), "New title");
      EXPECT_EQ(title.memberCount, 7);
      EXPECT_EQ(MemberNames("P.VSK"), (std::vector<std::string>{"A.PAS", "B.PAS"}));
    } else {
      EXPECT_TRUE(Bytes("P.VSK") == old);
    }
    EXPECT_FALSE(Exists("P.)1("));
    EXPECT_EQ(Exists("P.)2("), !step.becomesNew);

    const auto next = testing_support::RunProgram(PROGRAM_TITLE_ADD, {"P.VSK", "C.PAS", "Next", "write", "0"});
    EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
    EXPECT_EQ(ReadTitleOf("P.VSK", status).title.Str(), "Next");
    EXPECT_FALSE(Exists("P.)1(") || Exists("P.)2("));
  }
}

}  // namespace
