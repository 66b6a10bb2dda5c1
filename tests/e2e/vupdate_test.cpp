// vupdate end to end in scripted mode: a distributable updater (the built
// program with a payload behind it) run in temporary collections: members
// added under their numbers, nothing added twice, the fallback work packet,
// the notes viewer, and the fatal stops with their messages and exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "message_file_builder.h"
#include "test_support.h"
#include "vupdate_support.h"

namespace {

using namespace collection_builder;
using namespace vupdate_support;
using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

std::string Packets(const fs::path& dir) {
  std::string all;
  for (const char* name : {"A.VSK", "B.VSK", "C.VSK"}) all += ReadFileBytes(dir / name);
  return all;
}

TEST(Vupdate, APayloadJoinsThreePacketsOnceAndOnlyOnce) {
  ScratchDir work, packets;
  WritePacket(packets / "A.VSK", {{"A.VSK", "a one\r\n"}, {"A.VSK", "a two\r\n"}}, "Alpha");
  std::vector<Snippet> many;
  for (int i = 0; i < 41; i++) many.push_back({"B.VSK", "b " + std::to_string(i) + "\r\n"});
  WritePacket(packets / "B.VSK", many, "Beta");
  WritePacket(packets / "C.VSK", {{"C.VSK", "c one\r\n"}}, "Gamma");
  const std::string updater =
      MakeUpdater(work.path(), PayloadOf(work.path(), {{"A.VSK", "new for a\r\n", "Heap sort"},
                                                       {"NOSUCH.VSK", "nowhere\r\n"},
                                                       {"B.VSK", "new for b\r\n", "Quick sort"},
                                                       {"C.VSK", "new for c\r\n", "Shell sort"},
                                                       {"C.VSK", "twin\r\n", "Twin", "X", IdOf("new for c\r\n")}}));
  const RunResult run = RunUpdater(updater, work.path(), packets.path(), "\r");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");

  const Packet a = ReadPacket(packets / "A.VSK"), b = ReadPacket(packets / "B.VSK"), c = ReadPacket(packets / "C.VSK");
  ASSERT_EQ(a.members.size(), 3u);
  EXPECT_EQ(a.title.memberCount, 3);
  EXPECT_EQ(a.members[2].header.fileName.Str(), "0003.PAS");
  EXPECT_EQ(a.members[2].header.subject.Str(), "Heap sort");
  EXPECT_EQ(a.members[2].content, "new for a\r\n\x1a");
  ASSERT_EQ(b.members.size(), 42u);
  EXPECT_EQ(b.title.memberCount, 42);
  EXPECT_EQ(b.members[41].header.fileName.Str(), "0042.PAS");
  ASSERT_EQ(c.members.size(), 2u);  // the twin's identifier is found after the first add
  EXPECT_EQ(c.title.memberCount, 2);
  EXPECT_FALSE(fs::exists(packets / "NOSUCH.VSK"));
  EXPECT_FALSE(fs::exists(work / "VESK9411.DDD"));
  EXPECT_EQ(std::distance(fs::directory_iterator(packets.path()), fs::directory_iterator()), 3);

  const std::string before = Packets(packets.path());
  const RunResult again = RunUpdater(updater, work.path(), packets.path(), "\r");
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(Packets(packets.path()), before);
}

TEST(Vupdate, WithoutAPayloadTheFallbackPacketIsUsedAndKept) {
  ScratchDir work, packets;
  WritePacket(packets / "A.VSK", {{"A.VSK", "a one\r\n"}});
  const std::string updater = MakeUpdater(work.path(), "");
  const RunResult missing = RunUpdater(updater, work.path(), packets.path(), "\r");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "ERROR : GREPVESK.VSK file not found !!\n");

  WritePacket(work / "GREPVESK.VSK", {{"A.VSK", "from the fallback\r\n"}});
  const RunResult run = RunUpdater(updater, work.path(), packets.path(), "\r");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(fs::exists(work / "GREPVESK.VSK"));
  EXPECT_EQ(ReadPacket(packets / "A.VSK").members.size(), 2u);
}

TEST(Vupdate, TheNotesFileIsShownUntilEsc) {
  ScratchDir work, packets;
  WritePacket(packets / "A.VSK", {{"A.VSK", "a one\r\n"}});
  const std::string updater = MakeUpdater(work.path(), PayloadOf(work.path(), {{"A.VSK", "new\r\n"}}));
  WriteFileBytes(work / "NEWFOR.300", "What is new this month\r\n");
  // The viewer waits for its Esc: without one the input runs out there.
  const RunResult waiting = RunUpdater(updater, work.path(), packets.path(), "\r");
  EXPECT_EQ(waiting.exitCode, 1);
  EXPECT_NE(waiting.err.find("end of input while waiting for a key"), std::string::npos) << waiting.err;
  const RunResult shown = RunUpdater(updater, work.path(), packets.path(), "\r\x1b");
  EXPECT_EQ(shown.exitCode, 0) << shown.out << shown.err;
}

TEST(Vupdate, FatalStopsShowTheirMessageAndEndWithCodeOne) {
  const struct {
    const char* what;
    std::string payload;
    std::string zipTarget;  // bytes of A.VSK, when it is to be replaced
    std::string message;
  } cases[] = {
      {"payload no packet", "not a packet at all", "", "ERROR : BAD VESK file format\n"},
      {"target a zip file", "", "PK\x03\x04" + std::string(100, 'z'), "ERROR : VESK file. Not an LZH file\n"},
  };
  for (const auto& c : cases) {
    ScratchDir work, packets;
    WritePacket(packets / "A.VSK", {{"A.VSK", "a one\r\n"}});
    if (!c.zipTarget.empty()) WriteFileBytes(packets / "A.VSK", c.zipTarget);
    const std::string payload = c.payload.empty() ? PayloadOf(work.path(), {{"A.VSK", "new\r\n"}}) : c.payload;
    const std::string before = ReadFileBytes(packets / "A.VSK");
    const RunResult run = RunUpdater(MakeUpdater(work.path(), payload), work.path(), packets.path(), "\r\r\r");
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_EQ(run.out, c.message) << c.what;
    EXPECT_EQ(ReadFileBytes(packets / "A.VSK"), before) << c.what;
  }
}

// An old packet that is read-only cannot be opened for its conversion: the
// checked open's error box (its rows are tested in-process) offers no retry,
// and its key ends the run with code 0. Either end removes the private directory.
TEST(Vupdate, AnOldPacketThatCannotBeOpenedEndsTheRunAfterTheErrorBox) {
  using namespace message_file_builder;
  ScratchDir work, packets, temp;
  Message m;
  const std::string old = PacketHeader(true, "1", "Old") + MessageBytes(m) + std::string(128, ' ');
  WriteFileBytes(packets / "A.VSK", old);
  fs::permissions(packets / "A.VSK", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string updater = MakeUpdater(work.path(), PayloadOf(work.path(), {{"A.VSK", "new\r\n"}}));
  // The box waits for its key: without one the input runs out there.
  const RunResult waiting = RunUpdater(updater, work.path(), packets.path(), "\r\r", temp.path());
  EXPECT_EQ(waiting.exitCode, 1);
  EXPECT_NE(waiting.err.find("end of input while waiting for a key"), std::string::npos) << waiting.err;
  EXPECT_TRUE(fs::is_empty(temp.path()));
  const RunResult run = RunUpdater(updater, work.path(), packets.path(), "\r\r\r", temp.path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(fs::is_empty(temp.path()));
  EXPECT_EQ(ReadFileBytes(packets / "A.VSK"), old);  // neither converted nor added to
  EXPECT_FALSE(fs::exists(packets / "A.FIL"));
}

}  // namespace
