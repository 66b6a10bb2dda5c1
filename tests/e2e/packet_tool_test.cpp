// The demonstration's packet tool run as a user runs it: a packet built from
// the sample snippets extracts to identical files, and stored names that
// lead out of the current directory create nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/packet_builder.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

TEST(PacketTool, BuildListAndExtractTheSampleSnippets) {
  ScratchDir dir;
  const std::filesystem::path samples = std::filesystem::path(SOURCE_ROOT) / "examples" / "snippets";
  for (const auto& entry : std::filesystem::directory_iterator(samples))
    std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());

  const auto add = RunProgram(PROGRAM_PACKET_TOOL, {"add", "DEMO.VSK", "*.PAS"}, "", dir.path());
  ASSERT_EQ(add.exitCode, 0) << add.err;
  EXPECT_NE(add.out.find("Updating DEMO.VSK"), std::string::npos) << add.out;

  const auto list = RunProgram(PROGRAM_PACKET_TOOL, {"list", "DEMO.VSK"}, "", dir.path());
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("3 members"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("QSORT.PAS    -vk1-"), std::string::npos) << list.out;

  std::filesystem::create_directory(dir / "OUT");
  const auto extract = RunProgram(PROGRAM_PACKET_TOOL, {"extract", "../DEMO.VSK"}, "", dir / "OUT");
  ASSERT_EQ(extract.exitCode, 0) << extract.err;
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(ReadFileBytes(dir / "OUT" / name), ReadFileBytes(entry.path())) << name;
  }
}

TEST(PacketTool, StoredNamesLeadingOutOfTheDirectoryCreateNothing) {
  ScratchDir packets;
  for (const std::string fixture : {"absolute", "dotdot_name.vsk", "drive_name.vsk"}) {
    // The outside is this test's own directory: the tool runs in OUT below it.
    ScratchDir dir;
    std::filesystem::create_directory(dir / "OUT");
    std::string packet = std::string(FIXTURES_DIR) + "/hostile/" + fixture;
    if (fixture == "absolute") {
      // An absolute name into the outside; the hostile fixture's names the system's temporary folder.
      std::string name = (dir / "EVIL.TXT").string();
      std::replace(name.begin(), name.end(), '/', '\\');
      ASSERT_LE(name.size(), packet::kMaxStoredNameLength);
      packet = (packets / "ABSOLUTE.VSK").string();
      WriteFileBytes(packet, packet_builder::StoredPacket({{name, "hello"}}));
    }
    const auto run = RunProgram(PROGRAM_PACKET_TOOL, {"extract", packet}, "", dir / "OUT");
    EXPECT_EQ(run.exitCode, 1) << fixture;
    EXPECT_NE(run.err.find("Unable to create output file"), std::string::npos) << fixture << run.err;
    // Nothing beside the (empty) output folder, nothing inside it.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "OUT")) << fixture;
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u) << fixture;
  }
}

// A title record cut short is damage: the listing says so instead of
// "UNTITLED", and an add, which would write a default title, is refused.
TEST(PacketTool, ATitleCutShortIsReportedNotReplaced) {
  ScratchDir dir;
  // Text that compresses, so no bytes of a stored member stand between the
  // end byte and the title.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "  WriteLn('line " + std::to_string(i) + "');\r\n";
  testing_support::WriteFileBytes(dir / "A.PAS", text);
  ASSERT_EQ(RunProgram(PROGRAM_PACKET_TOOL, {"add", "P.VSK", "A.PAS"}, "", dir.path()).exitCode, 0);
  const std::string whole = ReadFileBytes(dir / "P.VSK");
  for (size_t cut : {1, 60, 128}) {
    SCOPED_TRACE(cut);
    const std::string damaged = whole.substr(0, whole.size() - cut);
    testing_support::WriteFileBytes(dir / "P.VSK", damaged);
    const auto list = RunProgram(PROGRAM_PACKET_TOOL, {"list", "P.VSK"}, "", dir.path());
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_NE(list.err.find("P.VSK: the title record is damaged or cut short"), std::string::npos) << list.err;
    EXPECT_EQ(list.out.find("UNTITLED"), std::string::npos);
    const auto add = RunProgram(PROGRAM_PACKET_TOOL, {"add", "P.VSK", "A.PAS"}, "", dir.path());
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_TRUE(ReadFileBytes(dir / "P.VSK") == damaged);
  }
}

}  // namespace
