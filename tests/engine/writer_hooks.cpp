// The engine's default hooks: notices, progress dots with their step rule,
// the newer-file filter and the result line.
#include <gtest/gtest.h>

#include "engine/default_hooks.h"
#include "host/dos_fs.h"
#include "host/fault_seam.h"
#include "writer_test_util.h"

using namespace writer_test;

namespace {

// Builds n dots and then n backspaces, which put the cursor back on the first dot so that later
// marks overwrite the row. Dots(3) is "...\b\b\b"; Dots(0) is empty.
std::string Dots(size_t n) { return std::string(n, '.') + std::string(n, '\b'); }

TEST(WriterHooks, ShowProgressSizesTheDotsToTheLine) {
  PacketEngine engine;
  engine.OptionsOn(optCompressing);
  struct Case {
    uint16_t width;
    uint32_t total;
    std::string out;
    uint32_t step;
  };
  // Long totals fill the line and stretch the step: width 80 expects 64 dots but a step of 300000
  // / 63 = 4761. Short totals keep the step of 4096 and round the dots up, so 10000 / 4096 = 2.4
  // gives 3 dots. A total of 0 draws nothing.
  const Case cases[] = {
      {80, 300000, Dots(64), 300000 / 63},
      {80, 10000, Dots(3), 4096},
      {80, 4096, Dots(1), 4096},
      {80, 0, "", 4096},
      {68, 1000000, Dots(51), 1000000 / 51},  // 68 mod 17 is 0: no extra dot
  };
  for (const Case& c : cases) {
    engine.DisplayWidth = c.width;
    // The cases share one engine and the first leaves a step of 4761 behind, so each case starts
    // from 4096 again.
    WriterState(engine).Progress.step = 4096;
    testing::internal::CaptureStdout();
    // A call with done at 0 is the opening call: it draws the dots and settles the step.
    EXPECT_TRUE(ShowProgress(engine, 0, c.total));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.total;
    EXPECT_EQ(WriterState(engine).Progress.step, c.step) << c.total;
  }
  // Calls with done above 0 add one mark each and no new row of dots. The mark is "o" while
  // optCompressing is on, as it has been since the engine was set up, and "." once it is off.
  testing::internal::CaptureStdout();
  ShowProgress(engine, 5000, 10000);
  engine.OptionsOff(optCompressing);
  ShowProgress(engine, 5000, 10000);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "o.");
}

// The notice reads "Updating" when either optDeleting or optCompressing is on and "Searching" when
// neither is. All the output is captured as one string, so the order of the calls matters to the
// check at the end.
TEST(WriterHooks, NoticesAndResultLines) {
  PacketEngine engine;
  testing::internal::CaptureStdout();
  ShowPacketNotice(engine, "A.VSK");
  engine.OptionsOn(optDeleting);
  ShowPacketNotice(engine, "B.VSK");
  engine.OptionsOff(optDeleting);
  engine.OptionsOn(optCompressing);
  // The limit of 79 applies to the name and not to the whole line: 75 + 6 = 81 characters lose the
  // final "SK", and "Updating " still stands in front.
  ShowPacketNotice(engine, std::string(75, 'D') + "\\C.VSK");  // cut to 79
  MemberHeader header;
  header.SetMethod("-vk1-");
  header.packedSize = 37;
  header.unpackedSize = 100;
  EXPECT_TRUE(ShowFreezeResult(engine, header, 0));
  header.SetMethod("-vk0-");
  // The sizes are still 37 and 100, yet a stored member is expected to show 100%. Status 10000
  // prints its line and returns true like 0, while 2926 below returns false and prints nothing.
  EXPECT_TRUE(ShowFreezeResult(engine, header, 10000));
  EXPECT_FALSE(ShowFreezeResult(engine, header, 2926));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Searching A.VSK\nUpdating B.VSK\nUpdating " + std::string(75, 'D') + "\\C.V\n" +
                "\r  Frozen (37%)\n\r  Stored (100%)\n");
}

// A program that routes the engine's lines gets every one of them, in order,
// and standard output gets none.
TEST(WriterHooks, LinesGoThroughTheProgramsOutput) {
  testing_support::ScratchDir dir;
  dir.Enter();
  // 5000 bytes are more than one step of 4096 and less than two, hence the two dots expected
  // below.
  Put("A.PAS", std::string(5000, 'a'));
  PacketEngine engine;
  std::string routed;
  engine.SetLineOutput([&](std::string_view text) { routed += text; });
  engine.SetOpenNoticeHook([&](const std::string& name) { ShowPacketNotice(engine, name); });
  engine.SetProgressHook([&](uint32_t done, uint32_t total) { return ShowProgress(engine, done, total); });
  engine.SetResultHook([&](const MemberHeader& h, uint16_t s) { return ShowFreezeResult(engine, h, s); });
  testing::internal::CaptureStdout();
  ASSERT_EQ(AddToPacket(engine, "P.VSK", "A.PAS"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The notice with its line end takes 15 characters, and two dots with two backspaces take 4,
  // which makes 19.
  EXPECT_EQ(routed.substr(0, 19), "Updating P.VSK\n..\b\b");
  // The last progress mark must stand directly before the result line's carriage return. The
  // percentage is left open, so the check does not depend on how well the text packs.
  EXPECT_NE(routed.find("o\r  Frozen ("), std::string::npos) << routed;
}

// Every hook of an add and of a freshen, with its arguments, in the order called.
TEST(WriterHooks, AddAndFreshenCallTheHooksInOrder) {
  testing_support::ScratchDir dir;
  dir.Enter();
  Put("A.PAS", "a");
  Put("C.PAS", "c");
  // This add runs without the hooks below, so the log starts with the add of B.PAS.
  ASSERT_EQ(AddToPacket("P.VSK", "*.PAS"), 0);
  Put("B.PAS", "abc");  // its stream takes 4 bytes, so it is stored

  std::vector<std::string> log;
  PacketEngine engine;
  engine.SetOpenNoticeHook([&](const std::string& name) { log.push_back("open " + name); });
  // Rejecting A.PAS matters only to the freshen, where that member gets a filter entry and no
  // notice, progress, header or result after it.
  engine.SetFilterHook([&](std::string& name, MemberHeader& h) {
    log.push_back("filter " + name + " " + h.fileName.Str());
    return name != "A.PAS";
  });
  engine.SetMemberNoticeHook([&](char method, const std::string& name) {
    // std::to_string turns the char into an integer, so the log shows the method's numeric value,
    // not a character.
    log.push_back("notice " + std::to_string(method) + " " + name);
  });
  engine.SetProgressHook([&](uint32_t done, uint32_t total) {
    log.push_back("progress " + std::to_string(done) + " " + std::to_string(total));
    return true;
  });
  const auto describe = [](const MemberHeader& h) {
    return std::to_string(h.headerSize) + " " + Method(h) + " " + std::to_string(h.packedSize) + " " +
           std::to_string(h.unpackedSize) + " " + h.fileName.Str();
  };
  engine.SetHeaderHook([&](MemberHeader& h) { log.push_back("header " + describe(h)); });
  engine.SetResultHook([&](const MemberHeader& h, uint16_t status) {
    log.push_back("result " + describe(h) + " " + std::to_string(status));
    return true;
  });

  ASSERT_EQ(AddToPacket(engine, "P.VSK", "B.PAS"), 0);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "open P.VSK",
                     "filter B.PAS C.PAS",  // the member it sorts before
                     "notice 0 B.PAS",
                     "progress 0 3",
                     "progress 3 3",
                     "header 192 -vk1- 4 3 B.PAS",  // before the stored fall-back
                     "result 192 -vk0- 3 3 B.PAS 0",
                 }));

  // The same engine and hooks serve the freshen; clearing the log lets the second list be compared
  // from its own "open" entry.
  log.clear();
  engine.OpenPacket("P.VSK");
  engine.FreshenMembers();
  ASSERT_EQ(engine.PacketStatus, 0);
  // Here the filter hears each member paired with its own header, unlike the add, where B.PAS came
  // with the header of C.PAS. The single byte of C.PAS takes 2 bytes as a stream, so it too ends
  // up stored.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "open P.VSK",
                     "filter A.PAS A.PAS",
                     "filter B.PAS B.PAS",
                     "notice 0 B.PAS",
                     "progress 0 3",
                     "progress 3 3",
                     "header 192 -vk1- 4 3 B.PAS",
                     "result 192 -vk0- 3 3 B.PAS 0",
                     "filter C.PAS C.PAS",
                     "notice 0 C.PAS",
                     "progress 0 1",
                     "progress 1 1",
                     "header 192 -vk1- 2 1 C.PAS",
                     "result 192 -vk0- 1 1 C.PAS 0",
                 }));
}

TEST(WriterHooks, ProgressDuringALargeAddFollowsTheStep) {
  testing_support::ScratchDir dir;
  dir.Enter();
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += "procedure P" + std::to_string(i % 977) + ";\n";
  // The loop may overshoot; the exact size fixes the step at 300000 / 63 = 4761.
  text.resize(300000);
  Put("BIG.PAS", text);
  PacketEngine engine;
  std::vector<uint32_t> calls;
  engine.SetProgressHook([&](uint32_t done, uint32_t total) {
    calls.push_back(done);
    return ShowProgress(engine, done, total);
  });
  // The result line supplies the carriage return at which the marks are cut off below.
  engine.SetResultHook([&](const MemberHeader& h, uint16_t s) { return ShowFreezeResult(engine, h, s); });
  testing::internal::CaptureStdout();
  ASSERT_EQ(AddToPacket(engine, "P.VSK", "BIG.PAS"), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), 0u);
  // One "o" per 4761 bytes (the first as soon as any input is in): 64 in all.
  const std::string marks = out.substr(0, out.find('\r'));
  // 63 steps of 4761 make 299943, which fits in 300000, and the early first mark brings the count
  // to 64, one for each dot drawn.
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 'o'), 64);
  EXPECT_EQ(out.substr(0, 128), Dots(64));
  EXPECT_NE(out.find("\r  Frozen ("), std::string::npos);
}

// A member whose writing or flushing fails with a full disk gets no result
// line: "Frozen" is shown only for a member that is on disk.
TEST(WriterHooks, NoResultLineForAMemberThatFailed) {
  testing_support::ScratchDir dir;
  dir.Enter();
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) text += "  WriteLn(" + std::to_string(i % 313) + ");\r\n";
  Put("B.PAS", text);
  // Every write of the member and the flush after it, failing in turn.
  host::fault::Reset();
  // Writes are numbered from 1, so arming number 0 fails none of them: this is a dry run that
  // counts the writes of a successful add.
  host::fault::Arm(host::fault::Kind::Write, 0, 0);
  ASSERT_EQ(AddToPacket("COUNT.VSK", "B.PAS"), 0);
  const int memberWrites = host::fault::Count(host::fault::Kind::Write) - 1;  // the end byte follows
  // Without this check a count of 0 would leave the flush as the only fault tried.
  ASSERT_GT(memberWrites, 0);
  std::vector<std::pair<host::fault::Kind, int>> faults = {{host::fault::Kind::Flush, 1}};
  for (int nth = 1; nth <= memberWrites; ++nth) faults.emplace_back(host::fault::Kind::Write, nth);
  for (const auto& [kind, nth] : faults) {
    SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " " + std::to_string(nth));
    PacketEngine engine;
    engine.SetResultHook([&](const MemberHeader& h, uint16_t s) { return ShowFreezeResult(engine, h, s); });
    host::fault::Reset();
    host::fault::Arm(kind, nth, status::kDiskWriteError);
    testing::internal::CaptureStdout();
    const uint16_t added = AddToPacket(engine, "P.VSK", "B.PAS");
    // The capture ends before the checks, so that their failure messages are not swallowed by it.
    const std::string out = testing::internal::GetCapturedStdout();
    host::fault::Reset();
    EXPECT_EQ(added, status::kDiskWriteError);
    EXPECT_EQ(out.find("Frozen"), std::string::npos) << out;
    // Each pass must create P.VSK afresh, as the dry run created COUNT.VSK, or the write numbers
    // would no longer match the counted ones.
    std::filesystem::remove("P.VSK");
  }
}

TEST(WriterHooks, NewerThanMember) {
  testing_support::ScratchDir dir;
  dir.Enter();
  Put("A.PAS", "a");
  uint32_t stamp = 0;
  ASSERT_EQ(host::GetFileDateTime("A.PAS", stamp), 0);
  MemberHeader header;
  header.fileName.Assign("A.PAS");
  // The stamp holds the date in its upper 16 bits and the time in its lower 16, and the header
  // keeps them apart.
  header.date = static_cast<uint16_t>(stamp >> 16);
  header.time = static_cast<uint16_t>(stamp & 0xFFFF);
  EXPECT_FALSE(NewerThanMember("A.PAS", header));  // same stamp
  header.time = static_cast<uint16_t>(header.time - 1);
  EXPECT_TRUE(NewerThanMember("A.PAS", header));   // file a little later
  header.time = static_cast<uint16_t>(header.time + 1);
  // With the time put back, only the date differs. The member stays a day ahead for the remaining
  // checks, so their true results cannot come from a newer file.
  header.date = static_cast<uint16_t>(header.date + 1);
  EXPECT_FALSE(NewerThanMember("A.PAS", header));  // member a day later
  EXPECT_TRUE(NewerThanMember("B.PAS", header));   // another name
  // The names match again here, so the result rests on the failed open and not on the name check.
  header.fileName.Assign("GONE.PAS");
  EXPECT_TRUE(NewerThanMember("GONE.PAS", header));  // cannot be opened
}

}  // namespace
