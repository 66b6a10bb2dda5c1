// No lost data under faults: every read, write, create and rename of an
// add, a freshen and a delete is made to fail in turn, and each time the
// packet must be exactly as before with no temporary file left.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/masks.h"
#include "host/dos_fs.h"
#include "host/fault_seam.h"
#include "writer_test_util.h"

using namespace writer_test;
namespace fault = host::fault;

namespace {

std::string SourceText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "  WriteLn('line " + std::to_string(i * 31 % 997) + "');\r\n";
  return text;
}

class WriterFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Enter();
    Put("A.PAS", SourceText(300));
    Put("B.PAS", "short");
    Put("C.PAS", SourceText(900));
    ASSERT_EQ(AddToPacket("P.VSK", "*.PAS"), 0);
    original_ = Bytes("P.VSK");
  }
  void TearDown() override { fault::Reset(); }

  // Runs `operation` once per failing position of each kind.
  void FailEveryStep(const std::function<uint16_t()>& operation) {
    const std::pair<fault::Kind, host::DosError> kinds[] = {
        {fault::Kind::Read, status::kDiskReadError},
        {fault::Kind::Write, status::kDiskWriteError},
        {fault::Kind::Create, status::kAccessDenied},
        {fault::Kind::Rename, status::kAccessDenied},
    };
    for (const auto& [kind, error] : kinds) {
      fault::Reset();
      fault::Arm(kind, 0, 0);
      ASSERT_EQ(operation(), 0);
      const int steps = fault::Count(kind);
      ASSERT_GT(steps, 0);
      for (int nth = 1; nth <= steps; ++nth) {
        Put("P.VSK", original_);
        fault::Reset();
        fault::Arm(kind, nth, error);
        const uint16_t status = operation();
        fault::Reset();
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + " step " + std::to_string(nth));
        // The failure's own code; add reports a header it cannot read as a bad format.
        EXPECT_TRUE(status == error || status == status::kBadFormat) << status;
        EXPECT_TRUE(Bytes("P.VSK") == original_) << "the packet changed";
        EXPECT_FALSE(std::filesystem::exists("P.)1("));
        EXPECT_FALSE(std::filesystem::exists("P.)2("));
      }
      Put("P.VSK", original_);
    }
  }

  testing_support::ScratchDir dir_;
  std::string original_;
};

// A header that cannot be read: add reports it as a bad format, freshen and
// delete keep the read's own code (here a short read), and nothing changes.
TEST_F(WriterFaults, DamagedHeaderAbortsWithItsCode) {
  const MemberHeader first = ReadPacket("P.VSK")[0].header;
  const std::string damaged = original_.substr(0, first.headerSize + 2 + first.packedSize + 100);
  Put("D.PAS", "new");
  struct Case {
    const char* what;
    std::function<uint16_t(PacketEngine&)> operation;
    uint16_t status;
  };
  const Case cases[] = {
      {"add", [](PacketEngine& e) { return AddToPacket(e, "P.VSK", "D.PAS"); }, status::kBadFormat},
      {"freshen",
       [](PacketEngine& e) {
         e.OpenPacket("P.VSK");
         e.FreshenMembers();
         return e.PacketStatus;
       },
       status::kDiskReadError},
      {"delete",
       [](PacketEngine& e) {
         MaskList masks;
         InitMaskList(masks);
         e.AddMaskPlain("A.PAS", masks);
         e.OpenPacket("P.VSK");
         e.DeleteMembers(masks);
         FreeMaskList(masks);
         return e.PacketStatus;
       },
       status::kDiskReadError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("P.VSK", damaged);
    PacketEngine engine;
    EXPECT_EQ(c.operation(engine), c.status);
    engine.ClosePacket();
    EXPECT_TRUE(Bytes("P.VSK") == damaged);
    EXPECT_FALSE(std::filesystem::exists("P.)1(") || std::filesystem::exists("P.)2("));
  }
}

TEST_F(WriterFaults, Add) {
  Put("AB.PAS", SourceText(500));
  FailEveryStep([] { return AddToPacket("P.VSK", "AB.PAS"); });
}

TEST_F(WriterFaults, Freshen) {
  Put("C.PAS", SourceText(1000));
  ASSERT_EQ(host::SetFileDateTime("C.PAS", (ReadPacket("P.VSK")[2].header.date + 1u) << 16), 0);
  FailEveryStep([] {
    PacketEngine engine;
    engine.OpenPacket("P.VSK");
    if (engine.PacketStatus == 0) engine.FreshenMembers();
    engine.ClosePacket();
    return engine.PacketStatus;
  });
}

TEST_F(WriterFaults, Delete) {
  FailEveryStep([] {
    PacketEngine engine;
    MaskList masks;
    InitMaskList(masks);
    engine.AddMaskPlain("B.PAS", masks);
    engine.OpenPacket("P.VSK");
    if (engine.PacketStatus == 0) engine.DeleteMembers(masks);
    engine.ClosePacket();
    FreeMaskList(masks);
    return engine.PacketStatus;
  });
}

}  // namespace

// The new packet is flushed before it takes the packet's name and the
// directory after: a failing file flush keeps the old packet.
TEST_F(WriterFaults, NewPacketIsFlushedBeforeTheRenameAndTheDirectoryAfter) {
  Put("AB.PAS", SourceText(500));
  fault::Arm(fault::Kind::Flush, 1, status::kDiskWriteError);
  EXPECT_EQ(AddToPacket("P.VSK", "AB.PAS"), status::kDiskWriteError);
  EXPECT_EQ(fault::Count(fault::Kind::Flush), 1);
  EXPECT_TRUE(Bytes("P.VSK") == original_) << "the packet changed";
  EXPECT_FALSE(std::filesystem::exists("P.)1(") || std::filesystem::exists("P.)2("));

  // The rename in place failing: the file was flushed, the directory not yet.
  fault::Reset();
  fault::Arm(fault::Kind::Flush, 0, 0);
  fault::Arm(fault::Kind::Rename, 1, status::kAccessDenied);
  EXPECT_EQ(AddToPacket("P.VSK", "AB.PAS"), status::kAccessDenied);
  EXPECT_EQ(fault::Count(fault::Kind::Flush), 1);
  EXPECT_TRUE(Bytes("P.VSK") == original_) << "the packet changed";
  EXPECT_FALSE(std::filesystem::exists("P.)2("));

  fault::Reset();
  fault::Arm(fault::Kind::Flush, 0, 0);
  ASSERT_EQ(AddToPacket("P.VSK", "AB.PAS"), 0);
  EXPECT_EQ(fault::Count(fault::Kind::Flush), 2);
}
