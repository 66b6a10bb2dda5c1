// Names from outside data are data: crafted stored names and block header
// names, extracted by vsk and by the engine and decoded by kd5817 in
// a scratch directory, change nothing outside it, never the packet or text
// being read, and put no control byte into what is printed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/packet_builder.h"
#include "engine/packet_engine.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::WriteFileBytes;

// Every crafted member and the block text carry these bytes, so a file made by extraction is
// recognized by comparing it with them.
constexpr char kContent[] = "member content\r\n";
// Differs from kContent, so a write that followed a link or a hard link into outside/ would show
// in OutsideListing.
constexpr char kSecret[] = "the test's own file outside the work directory";

// A scratch root holding work/, where the programs run, and outside/, a
// directory of the test's own that nothing may change.
struct Scene {
  // Must stay declared before work and outside: members are initialized in declaration order, and
  // both of those are built from root.
  testing_support::ScratchDir root;
  fs::path work = root / "work";
  fs::path outside = root / "outside";
  Scene() {
    fs::create_directory(work);
    fs::create_directory(outside);
    WriteFileBytes(outside / "SECRET.TXT", kSecret);
  }
  // Every entry of outside/ with its kind and content.
  std::string OutsideListing() const {
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(outside)) {
      const std::string name = entry.path().filename().string();
      // The link test comes first because is_regular_file follows links: a link to a file would
      // otherwise be listed as a plain file. Only regular files are read, as opening a FIFO would
      // block.
      entries.push_back(name + (entry.is_symlink()       ? " link"
                                : entry.is_regular_file() ? " file " + ReadFileBytes(entry.path())
                                                          : " other"));
    }
    // directory_iterator gives no fixed order; without sorting, two listings of the same directory
    // could differ.
    std::sort(entries.begin(), entries.end());
    std::string listing;
    for (const std::string& entry : entries) listing += entry + "\n";
    return listing;
  }
  // Compares names only. A file changed under its old name is not seen here, so the tests compare
  // the bytes of the packet or text separately.
  std::vector<std::string> WorkNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

using Plant = std::function<void(const Scene&)>;

void LinkOutsideFile(const Scene& s, const char* name) {
  // A relative target is resolved from the link's own directory, so from work/ it leads to this
  // scene's outside/, wherever the scratch root lies.
  fs::create_symlink("../outside/SECRET.TXT", s.work / name);
}

struct Case {
  const char* what;
  std::string name;  // the stored name, or the block header's name
  // Runs after the packet or text is written and before the first listings are taken. Null when
  // the name alone is the trap, so callers test it before the call.
  Plant plant;
  bool replaceable;  // an existing plain file, replaced only when agreed
  const char* lastPart = nullptr;  // vsk writes a stored name's last part only: this file, inside work
};

// The packet is work/P.VSK.
std::vector<Case> PacketCases() {
  return {
      {"the packet's own name", "P.VSK", nullptr, false},
      {"the packet's own name in lower case", "p.vsk", nullptr, false},
      {"the packet's own name with a trailing dot", "P.VSK.", nullptr, false},
      {"a link at the name, found ignoring case, to a file outside", "OUT.TXT",
       [](const Scene& s) { LinkOutsideFile(s, "out.txt"); }, false},
      {"a dangling link at the name", "DANGLE.TXT",
       [](const Scene& s) { fs::create_symlink("../outside/NEW.TXT", s.work / "DANGLE.TXT"); }, false},
      {"a linked directory in a kept path", "LNK\\X.TXT",
       [](const Scene& s) { fs::create_directory_symlink("../outside", s.work / "LNK"); }, false, "X.TXT"},
      {"a FIFO at the name", "FIFO.TXT", [](const Scene& s) { mkfifo((s.work / "FIFO.TXT").c_str(), 0600); }, false},
      {"a name with ESC and BEL", "\x1b]0;x\x07.TXT", nullptr, false},
      {"a name with a line feed", "A\nB.TXT", nullptr, false},
      {"an existing file, a hard link to one outside", "HAVE.TXT",
       [](const Scene& s) { fs::create_hard_link(s.outside / "SECRET.TXT", s.work / "HAVE.TXT"); }, true},
  };
}

std::string CraftedPacket(const std::string& name) {
  MemberHeader header = packet_builder::StoredHeader(name, kContent);
  header.subject.Assign("\x1b[31mred\x07");
  header.from.Assign("line\rfeed\b");
  // Computed last, because the subject and sender set above are part of the header that
  // StoredHeader has already filled in.
  header.headerChecksum = HeaderChecksum(header);
  // The single zero byte ends the members before the title record. It is built with a count
  // because appending the literal "\0" would add nothing.
  return packet_builder::Member(header, kContent) + std::string(1, '\0') +
         packet_builder::Title("\x1b]2;retitled\x07", 1);
}

// No byte below 32 but CR and LF, none 127: nothing a terminal would act on.
void ExpectNoControlBytes(const std::string& output, const std::string& where) {
  // Unsigned, because with a signed char a byte such as 0xE9 would be -23 and count as below 0x20.
  for (unsigned char c : output)
    if ((c < 0x20 && c != '\r' && c != '\n') || c == 0x7F) {
      ADD_FAILURE() << where << " printed byte " << int(c) << " in: " << output;
      // Stops at the first bad byte, so one long output gives one failure. ADD_FAILURE is not
      // fatal, and the calling test goes on.
      return;
    }
}

TEST(OutsideNames, VskListsAndExtractsNothingOutsideTheWorkDirectory) {
  for (const Case& c : PacketCases()) {
    for (bool force : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (force ? ", with --force" : ""));
      // A fresh scene for each run, so that files extracted without --force cannot affect the run
      // with it.
      Scene scene;
      const std::string packet = CraftedPacket(c.name);
      WriteFileBytes(scene.work / "P.VSK", packet);
      if (c.plant) c.plant(scene);
      // Taken after planting, so the planted links and files belong to the expected state.
      const std::string outsideBefore = scene.OutsideListing();
      const std::vector<std::string> workBefore = scene.WorkNames();

      const RunResult list = RunProgram(PROGRAM_VSK, {"list", "P.VSK"}, "", scene.work);
      EXPECT_EQ(list.exitCode, 0) << list.err;
      ExpectNoControlBytes(list.out + list.err, "list");

      std::vector<std::string> args = {"extract", "P.VSK"};
      // Inserted after the command, giving extract --force P.VSK.
      if (force) args.insert(args.begin() + 1, "--force");
      const RunResult extract = RunProgram(PROGRAM_VSK, args, "", scene.work);
      ExpectNoControlBytes(extract.out + extract.err, "extract");
      // HAVE.TXT shares its data with outside/SECRET.TXT. It must now hold kContent while the
      // outside listing stays as it was, so the replacement has to be a new file, not a write into
      // the old one.
      if (c.replaceable && force) {
        EXPECT_EQ(extract.exitCode, 0) << extract.err;
        EXPECT_EQ(ReadFileBytes(scene.work / "HAVE.TXT"), kContent);
      } else if (c.lastPart != nullptr) {
        EXPECT_EQ(extract.exitCode, 0) << extract.err;
        // The stored LNK\X.TXT ends up as work/X.TXT, so the planted link LNK is not followed.
        EXPECT_EQ(ReadFileBytes(scene.work / c.lastPart), kContent);
      } else {
        // Also reached by HAVE.TXT without --force. The other cases here must be refused even with
        // --force.
        EXPECT_EQ(extract.exitCode, 1) << extract.out;
        EXPECT_NE(extract.err.find("vsk: "), std::string::npos);
        // Equal names also show that a refused extraction leaves no partial or temporary file
        // behind.
        EXPECT_EQ(scene.WorkNames(), workBefore);
      }
      EXPECT_EQ(scene.OutsideListing(), outsideBefore);
      // Compared inside EXPECT_TRUE so that a failure does not print the packet's raw bytes,
      // control characters included.
      EXPECT_TRUE(ReadFileBytes(scene.work / "P.VSK") == packet);
    }
  }
}

TEST(OutsideNames, EngineExtractionCreatesOnlyPlainFilesInTheWorkDirectory) {
  for (const Case& c : PacketCases()) {
    SCOPED_TRACE(c.what);
    Scene scene;
    const std::string packet = CraftedPacket(c.name);
    WriteFileBytes(scene.work / "P.VSK", packet);
    if (c.plant) c.plant(scene);
    const std::string outsideBefore = scene.OutsideListing();
    scene.root.Enter();
    // The engine runs inside the test process and opens P.VSK by a relative name, so the process
    // itself has to be in work/.
    ASSERT_EQ(chdir(scene.work.c_str()), 0);

    PacketEngine engine;
    // With paths kept, LNK\X.TXT would be written through the planted link, so here that case must
    // be refused, while vsk writes X.TXT.
    engine.OptionsOn(optKeepPaths);
    engine.OpenPacket("P.VSK");
    ASSERT_EQ(engine.PacketStatus, 0);
    OwnedDirectory dir;
    engine.InitDirectory(dir);
    engine.LoadDirectory(dir, nullptr);
    ASSERT_EQ(engine.PacketStatus, 0);
    // The crafted packet holds one member, so the head of the list is the one under test.
    engine.ExtractMember(*dir->head, dir->head->header.fileName.Str());
    // Saved before ClosePacket, so that closing cannot change the status being checked.
    const uint16_t extracted = engine.PacketStatus;
    engine.ClosePacket();

    // Control characters in a name choose no place: the engine leaves them to the program.
    const bool plainName = c.name.find_first_of("\x1b\n") != std::string::npos || c.replaceable;
    // Status 0 is expected for the names with ESC or a line feed and for HAVE.TXT, which the
    // engine replaces without being asked. The other names must fail to create output.
    EXPECT_EQ(extracted, plainName ? 0 : status::kCannotCreateOutput);
    if (plainName) {
      EXPECT_EQ(ReadFileBytes(scene.work / c.name), kContent);
    }
    EXPECT_EQ(scene.OutsideListing(), outsideBefore);
    EXPECT_TRUE(ReadFileBytes(scene.work / "P.VSK") == packet);
  }
}

// kd5817 D of a block text whose header names the output: the text is
// T.XX, its one block encodes kContent.
std::vector<Case> BlockTextCases() {
  // Names here must have at most 12 characters, the width of the header field they are written
  // into.
  return {
      {"the encoded text's own name", "T.XX", nullptr, false},
      {"the encoded text's own name in lower case", "t.xx", nullptr, false},
      {"the encoded text's own name with a trailing dot", "T.XX.", nullptr, false},
      {"a link at the name, found ignoring case, to a file outside", "OUT.TXT",
       [](const Scene& s) { LinkOutsideFile(s, "out.txt"); }, false},
      {"a dangling link at the name", "DANGLE.TXT",
       [](const Scene& s) { fs::create_symlink("../outside/NEW.TXT", s.work / "DANGLE.TXT"); }, false},
      {"a FIFO at the name", "FIFO.TXT", [](const Scene& s) { mkfifo((s.work / "FIFO.TXT").c_str(), 0600); }, false},
      {"a name with ESC and BEL", "\x1b]0;x\x07", nullptr, false},
      {"an existing file, a hard link to one outside, replaced after Y", "HAVE.TXT",
       [](const Scene& s) { fs::create_hard_link(s.outside / "SECRET.TXT", s.work / "HAVE.TXT"); }, true},
  };
}

TEST(OutsideNames, Kd5817DecodesOnlyToPlainFilesInTheWorkDirectory) {
  // One block of kContent; its header's 12-column name field is then replaced.
  Scene model;
  WriteFileBytes(model.work / "ABC.TXT", kContent);
  ASSERT_EQ(RunProgram(PROGRAM_KD5817, {"E", "ABC.TXT"}, "", model.work).exitCode, 0);
  const std::string encoded = ReadFileBytes(model.work / "ABC.XX");
  const size_t header = encoded.find("ABC.TXT");
  ASSERT_NE(header, std::string::npos);
  // The name is right-aligned in its field, so the field ends where the 7 characters of ABC.TXT
  // end. With the name found at offset 20, the field covers 15 to 26.
  const size_t field = header + 7 - 12;

  for (const Case& c : BlockTextCases()) {
    SCOPED_TRACE(c.what);
    Scene scene;
    std::string text = encoded;
    // Padded on the left with dashes to exactly 12 characters, so the text keeps its length: T.XX
    // becomes --------T.XX. A longer name would make the unsigned subtraction wrap around.
    text.replace(field, 12, std::string(12 - c.name.size(), '-') + c.name);
    WriteFileBytes(scene.work / "T.XX", text);
    if (c.plant) c.plant(scene);
    const std::string outsideBefore = scene.OutsideListing();
    const std::vector<std::string> workBefore = scene.WorkNames();

    // The Y on standard input agrees to an overwrite if the program asks. The cases that are not
    // replaceable must fail in spite of it.
    const RunResult decode = RunProgram(PROGRAM_KD5817, {"D", "T.XX"}, "Y", scene.work);
    ExpectNoControlBytes(decode.out + decode.err, "decode");
    if (c.replaceable) {
      EXPECT_EQ(decode.exitCode, 0) << decode.out;
      EXPECT_EQ(ReadFileBytes(scene.work / c.name), kContent);
    } else {
      EXPECT_EQ(decode.exitCode, 1) << decode.out;
      // A refused decode must leave neither an output file nor a partial one.
      EXPECT_EQ(scene.WorkNames(), workBefore);
    }
    EXPECT_EQ(scene.OutsideListing(), outsideBefore);
    EXPECT_TRUE(ReadFileBytes(scene.work / "T.XX") == text);
  }
}

}  // namespace
