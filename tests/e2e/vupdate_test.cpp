// vupdate end to end in scripted mode: a distributable updater (the built
// program with a payload behind it) run in temporary collections: members
// added under their numbers, nothing added twice, the fallback work packet,
// the notes viewer, and the fatal stops with their messages and exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "lzh_peers.h"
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
  // What the run did, packet by packet, after it.
  EXPECT_EQ(run.out,
            "A.VSK: 1 snippet added, 0 already there\n"
            "NOSUCH.VSK: 1 snippet not added, no such packet in the directory\n"
            "B.VSK: 1 snippet added, 0 already there\n"
            "C.VSK: 1 snippet added, 1 already there\n");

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
  EXPECT_NE(again.out.find("C.VSK: 0 snippets added, 2 already there\n"), std::string::npos) << again.out;

  // Esc at the prompt merges nothing, and says so.
  const RunResult skipped = RunUpdater(updater, work.path(), packets.path(), "\x1b");
  EXPECT_EQ(skipped.exitCode, 0) << skipped.err;
  EXPECT_EQ(skipped.out, "No snippets merged: the packet directory was not confirmed\n");
}

// A rewrite of the older kind, which renamed the packet aside, was cut
// short: the packet is only its NAME.)1(. The updater puts it back before
// it decides that the packet is missing, and merges into it.
TEST(Vupdate, APacketLeftAsideByAnInterruptedRewriteIsPutBackAndMerged) {
  ScratchDir work, packets;
  WritePacket(packets / "A.VSK", {{"A.VSK", "a one\r\n"}});
  fs::rename(packets / "A.VSK", packets / "A.)1(");
  const std::string updater = MakeUpdater(work.path(), PayloadOf(work.path(), {{"A.VSK", "new for a\r\n"}}));
  const RunResult run = RunUpdater(updater, work.path(), packets.path(), "\r");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_FALSE(fs::exists(packets / "A.)1("));
  EXPECT_EQ(ReadPacket(packets / "A.VSK").members.size(), 2u);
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
// and its key ends the run with code 0. It is the only box: the file that
// never opened is not closed again at the end. Either end removes the
// private directory.
TEST(Vupdate, AnOldPacketThatCannotBeOpenedEndsTheRunAfterTheErrorBox) {
  using namespace message_file_builder;
  ScratchDir work, packets, temp;
  Message m;
  const std::string old = PacketHeader(true, "1", "Old") + MessageBytes(m) + std::string(128, ' ');
  WriteFileBytes(packets / "A.VSK", old);
  fs::permissions(packets / "A.VSK", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string updater = MakeUpdater(work.path(), PayloadOf(work.path(), {{"A.VSK", "new\r\n"}}));
  // The box waits for its key: without one the input runs out there.
  const RunResult waiting = RunUpdater(updater, work.path(), packets.path(), "\r", temp.path());
  EXPECT_EQ(waiting.exitCode, 1);
  EXPECT_NE(waiting.err.find("end of input while waiting for a key"), std::string::npos) << waiting.err;
  EXPECT_TRUE(fs::is_empty(temp.path()));
  // Enter for the directory, one key for the one box.
  const RunResult run = RunUpdater(updater, work.path(), packets.path(), "\r\r", temp.path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(fs::is_empty(temp.path()));
  EXPECT_EQ(ReadFileBytes(packets / "A.VSK"), old);  // neither converted nor added to
  EXPECT_FALSE(fs::exists(packets / "A.FIL"));
}

// A later title record with `count` (the last one counts).
void Retitle(const fs::path& packet, int16_t count) {
  PacketEngine engine;
  engine.OpenPacket(packet.string());
  TitleRecord title;
  engine.ReadTitle(title);
  engine.AppendTitle(title, count);
  engine.ClosePacket();
  ASSERT_EQ(engine.PacketStatus, 0);
}

// The new member's number is one above both the title's count and every
// NNNN.PAS the packet holds, so no snippet is ever replaced; a packet with
// no number left below 10000 gets none and says so.
TEST(Vupdate, NewMembersAreNumberedAboveEveryNumberThePacketHolds) {
  const struct {
    const char* what;
    int members;
    int16_t count;  // the title's count; 0 leaves it to `vesk /D A 0002.PAS`
    const char* added;  // the new member's name, or none
  } cases[] = {
      {"a delete lowered the count", 5, 0, "0006.PAS"},
      {"count below the members", 2, 1, "0003.PAS"},
      {"negative count", 1, -1, "0002.PAS"},
      {"no number left", 1, 32767, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir work, packets;
    std::vector<Snippet> snippets;
    for (int i = 0; i < c.members; i++) snippets.push_back({"A.VSK", "old " + std::to_string(i) + "\r\n"});
    WritePacket(packets / "A.VSK", snippets, "Alpha");
    if (c.count != 0) {
      Retitle(packets / "A.VSK", c.count);
    } else {
      const RunResult del = RunProgram(PROGRAM_VESK, {"/D", "A", "0002.PAS"}, "", packets.path());
      ASSERT_EQ(del.exitCode, 0) << del.out;
    }
    const Packet before = ReadPacket(packets / "A.VSK");
    const std::string updater = MakeUpdater(work.path(), PayloadOf(work.path(), {{"A.VSK", "new\r\n", "New"}}));
    const RunResult run = RunUpdater(updater, work.path(), packets.path(), "\r");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const Packet after = ReadPacket(packets / "A.VSK");
    ASSERT_EQ(after.members.size(), before.members.size() + (c.added ? 1 : 0));
    for (size_t i = 0; i < before.members.size(); i++) {
      EXPECT_EQ(after.members[i].header.fileName.Str(), before.members[i].header.fileName.Str());
      EXPECT_EQ(after.members[i].content, before.members[i].content);
    }
    if (c.added) {
      EXPECT_EQ(after.members.back().header.fileName.Str(), c.added);
      EXPECT_EQ(after.members.back().content, "new\r\n\x1a");
      EXPECT_EQ(run.out, "A.VSK: 1 snippet added, 0 already there\n");
    } else {
      EXPECT_EQ(run.out, "A.VSK: no member number left below 10000, its new snippets are not added\n");
    }
  }
}

// The demonstration's steps: the packet made and changed by vesk, then
// updated from the example payload; every member the updater added passes
// vsk's check (its identifier is that of the text without the end mark).
TEST(Vupdate, TheDemonstrationPacketIsSoundAfterItsUpdaterRun) {
  ScratchDir work, run;
  for (const auto& file : fs::directory_iterator(fs::path(SOURCE_ROOT) / "examples" / "snippets"))
    fs::copy_file(file.path(), work / file.path().filename().string());
  ASSERT_EQ(RunProgram(PROGRAM_VESK, {"/A", "SNIPPETS", "*.PAS"}, "Sample snippets\r", work.path()).exitCode, 0);
  ASSERT_EQ(RunProgram(PROGRAM_VESK, {"/D", "SNIPPETS", "2"}, "", work.path()).exitCode, 0);
  ASSERT_EQ(RunProgram(PROGRAM_VESK, {"/A", "SNIPPETS", "SORTSTR.PAS"}, "\r", work.path()).exitCode, 0);
  const std::string payload = (fs::path(SOURCE_ROOT) / "examples" / "payload").string();
  ASSERT_EQ(RunProgram(PROGRAM_VPAYLOAD, {payload, PROGRAM_VUPDATE, "VUPDATE.NEW"}, "", work.path()).exitCode, 0);
  const size_t before = ReadPacket(work / "SNIPPETS.VSK").members.size();
  const RunResult update = RunUpdater((work / "VUPDATE.NEW").string(), run.path(), work.path(), "\r");
  ASSERT_EQ(update.exitCode, 0) << update.out << update.err;
  ASSERT_GT(ReadPacket(work / "SNIPPETS.VSK").members.size(), before);
  const RunResult test = RunProgram(PROGRAM_VSK, {"test", "SNIPPETS.VSK"}, "", work.path());
  EXPECT_EQ(test.exitCode, 0) << test.out << test.err;
  EXPECT_TRUE(test.out.ends_with(", sound\n")) << test.out;
}

// Every file of a folder with its bytes, to compare before and after a run.
std::map<std::string, std::string> FolderContents(const fs::path& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(dir)) contents[entry.path().filename()] = ReadFileBytes(entry.path());
  return contents;
}

// Only a message file is converted: a file the engine reads as a packet is
// one (bytes before its first header included), and any other file, or a
// message file that gives no member, is left as it is and named once.
TEST(Vupdate, OnlyMessageFilesAreConvertedAndOtherFilesAreLeftAsTheyAre) {
  using namespace message_file_builder;
  ScratchDir scratch;
  WritePacket(scratch / "P.VSK", {{"A.VSK", "in a packet\r\n"}});
  Message blank;
  blank.text = "some text";
  blank.blockCount = "      ";
  const struct {
    const char* what;
    std::string bytes;
    bool named;  // reported as left as it is
  } cases[] = {
      {"packet after a prefix", std::string(300, 'j') + ReadFileBytes(scratch / "P.VSK"), false},
      {"text", "Notes of the month\r\n" + std::string(400, 'n'), true},
      {"empty file", "", true},
      {"header record only", PacketHeader(true, "1", "Old"), true},
      {"blank block counts", PacketHeader(true, "1", "Old") + MessageBytes(blank) + std::string(128, ' '), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir work, packets;
    WriteFileBytes(packets / "A.VSK", c.bytes);
    const auto before = FolderContents(packets.path());
    const std::string updater = MakeUpdater(work.path(), PayloadOf(work.path(), {{"A.VSK", "new\r\n"}}));
    for (int run = 0; run < 2; run++) {
      const RunResult result = RunUpdater(updater, work.path(), packets.path(), "\r");
      EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
      // A packet's summary line: its snippet added, then found there.
      const std::string added = run == 0 ? "A.VSK: 1 snippet added, 0 already there\n"
                                         : "A.VSK: 0 snippets added, 1 already there\n";
      EXPECT_EQ(result.out, c.named ? "A.VSK: not a packet and not a message file, left as it is\n" : added);
    }
    if (c.named) {
      EXPECT_EQ(FolderContents(packets.path()), before);
    } else {
      EXPECT_EQ(ReadPacket(packets / "A.VSK").members.size(), 2u);
    }
  }
}

// Unwrapping takes only NAME.___ out of the archive, and not into the
// packet folder: a member of another name never replaces the operator's
// file of that name, and a NAME.___ beside an archive that holds none is
// never converted in its place.
TEST(Vupdate, UnwrappingTouchesNoOtherFileOfThePacketFolder) {
  using namespace message_file_builder;
  Message m;
  m.text = "old snippet";
  const std::string oldPacket = PacketHeader(true, "1", "Old") + MessageBytes(m) + std::string(128, ' ');
  const struct {
    const char* what;
    std::vector<lzh_peers::Level0Member> archive;
    int exitCode;
  } cases[] = {
      {"the packet and others", {lzh_peers::Stored("W.___", oldPacket), lzh_peers::Stored("CRT.VSK", "junk"),
                                 lzh_peers::Stored("W.VSK", "junk"), lzh_peers::Stored("READ.ME", "read me")}, 0},
      {"no packet inside", {lzh_peers::Stored("OTHER.TXT", "other")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir work, packets;
    WritePacket(packets / "CRT.VSK", {{"CRT.VSK", "the operator's\r\n"}});
    WriteFileBytes(packets / "W.VSK", lzh_peers::Level0Archive(c.archive));
    WriteFileBytes(packets / "W.___", oldPacket + oldPacket);  // stale: never taken for the archive's
    const auto before = FolderContents(packets.path());
    const std::string updater = MakeUpdater(work.path(), PayloadOf(work.path(), {{"CRT.VSK", "new\r\n"}}));
    const RunResult run = RunUpdater(updater, work.path(), packets.path(), "\r\r");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    auto after = FolderContents(packets.path());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(ReadPacket(packets / "CRT.VSK").members.size(), 2u);  // the payload's member added, nothing replaced
    for (const auto& [name, bytes] : before) {
      const bool target = name == "CRT.VSK" || (name == "W.VSK" && c.exitCode == 0);
      if (!target) {
        EXPECT_EQ(after[name], bytes) << name;
      }
    }
    if (c.exitCode == 0) {
      const Packet w = ReadPacket(packets / "W.VSK");
      ASSERT_EQ(w.members.size(), 1u);
      EXPECT_EQ(w.members[0].content, ConvertedText(m.text));
    } else {
      EXPECT_EQ(run.out, "ERROR : VESK file. Unable to create output file\n");
    }
  }
}

}  // namespace
