// The update run in-process, observed by a recorder: the payload's place,
// members merged into a temporary collection under their next numbers,
// the duplicate and skip rules, the fallback work packet and the stops.
#include "updater/update_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "host/fault_seam.h"
#include "host/status_codes.h"
#include "message_file_builder.h"
#include "test_support.h"
#include "update_harness.h"
#include "updater/payload_image.h"

namespace {

using namespace collection_builder;
using testing::ElementsAre;
using testing::StartsWith;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
using update_harness::Harness;
using update_harness::Stopped;
namespace fs = std::filesystem;

// Runs the whole update in-process against real files in scratch directories, with a recorder in
// place of the screens. The first tests settle where an executable's image ends, since the bytes
// behind it are the payload packet. The later ones build an updater from such an image and a
// packet, point the recorder at a packet directory and call RunUpdate. They then compare the
// recorded events and printed lines with the packets read back from disk. A fatal stop arrives as
// an exception, so the state it leaves behind can be examined.
constexpr uint16_t kPages = 299, kLastPage = 448;
// The size that the two header values give: 298 full pages of 512 bytes and 448 bytes of the last
// one, 152576 + 448 = 153024.
constexpr size_t kImage = 153024;

// The page count includes the last, partly filled page. A last-page value of 0 means that page is
// full, so 299 pages give 299 * 512 = 153088, and 2 pages with 511 give 512 + 511 = 1023.
TEST(PayloadImage, MzPagesGiveTheImageSize) {
  const struct {
    uint16_t pages, lastPage;
    int64_t image;
  } cases[] = {{299, 448, 153024}, {299, 0, 153088}, {1, 28, 28}, {2, 511, 1023}};
  for (const auto& c : cases) {
    const std::string header = MzExecutable(c.pages, c.lastPage, 28, "");
    EXPECT_EQ(updater::MzImageSize(reinterpret_cast<const uint8_t*>(header.data()), header.size()), c.image)
        << c.pages << " " << c.lastPage;
  }
  // As long as the 28-byte headers above, so the size 0 comes from the signature and not from a
  // short buffer.
  const std::string notMz = "ZM" + std::string(26, '\0');
  EXPECT_EQ(updater::MzImageSize(reinterpret_cast<const uint8_t*>(notMz.data()), notMz.size()), 0);
}

// ReadImageSize reports both sizes and returns whether the file goes on behind its image. One byte
// is enough: 0P.EXE differs from 0.EXE by a single P.
TEST(PayloadImage, SizesOfSyntheticAndOwnExecutables) {
  ScratchDir dir;
  const struct {
    const char* name;
    std::string bytes;
    int64_t image;
    bool payload;
  } cases[] = {
      {"448.EXE", MzExecutable(kPages, kLastPage, kImage, "PAYLOAD"), 153024, true},
      {"0.EXE", MzExecutable(kPages, 0, 153088, ""), 153088, false},
      {"0P.EXE", MzExecutable(kPages, 0, 153088, "P"), 153088, true},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir / c.name, c.bytes);
    // Neither size can be -1, so an output that was not filled in shows up.
    int64_t fileSize = -1, imageSize = -1;
    EXPECT_EQ(updater::ReadImageSize((dir / c.name).string(), fileSize, imageSize), c.payload) << c.name;
    EXPECT_EQ(fileSize, int64_t(c.bytes.size())) << c.name;
    EXPECT_EQ(imageSize, c.image) << c.name;
  }
  // This test program is an ELF file: no payload, until one is appended.
  const std::string self = ReadFileBytes(fs::read_symlink("/proc/self/exe"));
  WriteFileBytes(dir / "SELF", self);
  WriteFileBytes(dir / "SELFP", self + "appended packet");
  int64_t fileSize = 0, imageSize = 0;
  EXPECT_FALSE(updater::ReadImageSize((dir / "SELF").string(), fileSize, imageSize));
  EXPECT_EQ(imageSize, int64_t(self.size()));
  EXPECT_TRUE(updater::ReadImageSize((dir / "SELFP").string(), fileSize, imageSize));
  // The size is the same with the 15 appended bytes as without them, so it follows from the
  // executable's own structure and not from the file length.
  EXPECT_EQ(imageSize, int64_t(self.size()));
  // The image size serves as the offset where copying starts, so the output holds the appended
  // bytes alone.
  ASSERT_TRUE(updater::CopyPayload((dir / "SELFP").string(), (dir / "OUT").string(), imageSize));
  EXPECT_EQ(ReadFileBytes(dir / "OUT"), "appended packet");
}

// A collection of three packets and an updater whose payload has members
// for them, for a packet that does not exist, and two of equal identifiers.
struct Collection {
  // The updater's working directory and the packet directory are kept apart, so a test can tell a
  // leftover of the run from a change to the packets.
  ScratchDir work, packets;
  std::string updater;
  std::vector<Snippet> payload;

  // The payload is written as an ordinary packet, read back into the executable behind the image
  // and then deleted. From then on the executable is the one place that holds it.
  Collection() {
    WritePacket(packets / "A.VSK", {{"A.VSK", "a one\r\n"}, {"A.VSK", "a two\r\n"}}, "Alpha");
    std::vector<Snippet> many;
    // With 41 members the next name has to be 0042.PAS, a number well away from those of the small
    // packets.
    for (int i = 0; i < 41; i++) many.push_back({"B.VSK", "b " + std::to_string(i) + "\r\n"});
    WritePacket(packets / "B.VSK", many, "Beta");
    WritePacket(packets / "C.VSK", {{"C.VSK", "c one\r\n"}}, "Gamma");
    // The first field names the target packet. The fifth entry is given the identifier of the
    // fourth although its text differs, so it shows that identifiers and not texts decide what is
    // a duplicate. The last one repeats a member that A.VSK has from the start.
    payload = {
        {"A.VSK", "new for a\r\n", "Heap sort", "NEW AUTHOR"},
        {"B.VSK", "new for b\r\n", "Quick sort", "OTHER AUTHOR"},
        {"D.VSK", "no such packet\r\n"},
        {"C.VSK", "new for c\r\n", "Shell sort"},
        {"C.VSK", "same identifier\r\n", "Shell sort again", "X", IdOf("new for c\r\n")},
        {"A.VSK", "a one\r\n", "Already there"},
    };
    WritePacket(work / "PAYLOAD.VSK", payload, "Payload");
    updater = (work / "VUPDATE.EXE").string();
    WriteFileBytes(updater, MzExecutable(kPages, kLastPage, kImage, ReadFileBytes(work / "PAYLOAD.VSK")));
    fs::remove(work / "PAYLOAD.VSK");
    work.Enter();
  }
  // Points the harness's directory search at the packets.
  void Aim(Harness& h) const { h.recorder.packetDirectory = host::FullPath(packets.path().string()) + "\\"; }
};

TEST(UpdateRun, PayloadMembersJoinTheirPacketsUnderTheNextNumbers) {
  Collection c;
  {
    Harness h;
    c.Aim(h);
    EXPECT_EQ(updater::RunUpdate(*h.ctx, c.updater), 0);
    EXPECT_TRUE(h.messages.empty());
    // Each step is reported, every payload member as it is visited.
    EXPECT_THAT(h.recorder.events,
                ElementsAre("run started", "work list loaded", "packet directory found",
                            StartsWith("asked for the directory, "), StartsWith("merge into "),
                            "member 1 of 6 A.VSK Heap sort", "member 2 of 6 B.VSK Quick sort",
                            "member 3 of 6 D.VSK Sorting strings", "member 4 of 6 C.VSK Shell sort",
                            "member 5 of 6 C.VSK Shell sort again", "member 6 of 6 A.VSK Already there", "run ended"));
    // One line per target packet, in the order in which the payload first names them. A.VSK's line
    // adds up members 1 and 6, which are not neighbours in the payload.
    EXPECT_EQ(h.printed,
              "A.VSK: 1 snippet added, 1 already there\n"
              "B.VSK: 1 snippet added, 0 already there\n"
              "D.VSK: 1 snippet not added, no such packet in the directory\n"
              "C.VSK: 1 snippet added, 1 already there\n");
  }
  const Packet a = ReadPacket(c.packets / "A.VSK"), b = ReadPacket(c.packets / "B.VSK"),
               cc = ReadPacket(c.packets / "C.VSK");
  EXPECT_EQ(a.title.memberCount, 3);
  EXPECT_EQ(a.title.title.Str(), "Alpha");
  ASSERT_EQ(a.members.size(), 3u);
  // Two members were there, so the new one gets number 3 whatever its position in the payload.
  EXPECT_EQ(a.members[2].header.fileName.Str(), "0003.PAS");
  // The stored text ends in the end mark, byte 26, which the payload list above does not spell
  // out.
  EXPECT_EQ(a.members[2].content, "new for a\r\n\x1a");
  EXPECT_EQ(a.members[2].header.subject.Str(), "Heap sort");
  EXPECT_EQ(a.members[2].header.from.Str(), "NEW AUTHOR");
  EXPECT_EQ(a.members[2].header.packetName.Str(), "A.VSK");
  EXPECT_EQ(a.members[2].header.contentId, IdOf("new for a\r\n"));
  EXPECT_EQ(b.title.memberCount, 42);
  ASSERT_EQ(b.members.size(), 42u);
  EXPECT_EQ(b.members[41].header.fileName.Str(), "0042.PAS");
  EXPECT_EQ(b.members[41].content, "new for b\r\n\x1a");
  EXPECT_EQ(cc.title.memberCount, 2);  // the second of equal identifiers is skipped
  ASSERT_EQ(cc.members.size(), 2u);
  EXPECT_EQ(cc.members[1].header.subject.Str(), "Shell sort");
  EXPECT_FALSE(fs::exists(c.packets / "D.VSK"));
  // The temporary collection is deleted after the merge, and no extracted member file stays in the
  // working directory.
  EXPECT_FALSE(fs::exists(c.work / "VESK9411.DDD"));
  EXPECT_FALSE(fs::exists(c.work / "0003.PAS"));

  // A second run finds every identifier and adds nothing.
  const std::string before = ReadFileBytes(c.packets / "A.VSK") + ReadFileBytes(c.packets / "B.VSK") +
                             ReadFileBytes(c.packets / "C.VSK");
  // A fresh harness is needed because the recorder goes on collecting. Comparing whole files also
  // shows that a run with nothing to add leaves every byte of the three packets as it was.
  Harness again;
  c.Aim(again);
  EXPECT_EQ(updater::RunUpdate(*again.ctx, c.updater), 0);
  EXPECT_EQ(ReadFileBytes(c.packets / "A.VSK") + ReadFileBytes(c.packets / "B.VSK") +
                ReadFileBytes(c.packets / "C.VSK"),
            before);
}

TEST(UpdateRun, AnOperatorsNumberedFileInTheWorkingDirectoryIsLeftAlone) {
  Collection c;
  // These are the very names the new members of A.VSK and B.VSK receive. Member files therefore
  // have to be written to the context's own member directory; in the working or the packet
  // directory they would overwrite these.
  WriteFileBytes(c.work / "0003.PAS", "the operator's own snippet");
  WriteFileBytes(c.packets / "0042.PAS", "another of the operator's");
  Harness h;
  c.Aim(h);
  EXPECT_EQ(updater::RunUpdate(*h.ctx, c.updater), 0);
  EXPECT_EQ(ReadFileBytes(c.work / "0003.PAS"), "the operator's own snippet");
  EXPECT_EQ(ReadFileBytes(c.packets / "0042.PAS"), "another of the operator's");
  EXPECT_EQ(ReadPacket(c.packets / "A.VSK").title.memberCount, 3);
}

TEST(UpdateRun, OldTargetsAreConvertedOnTheWayAndAtTheEnd) {
  using namespace message_file_builder;
  Collection c;
  Message m;
  m.text = "old snippet";
  const std::string old = PacketHeader(true, "2", "Old Alpha") + MessageBytes(m) + MessageBytes(m) +
                          std::string(128, ' ');
  WriteFileBytes(c.packets / "A.VSK", old);
  WriteFileBytes(c.packets / "E.VSK", old);  // no payload member: converted at the end
  Harness h;
  c.Aim(h);
  EXPECT_EQ(updater::RunUpdate(*h.ctx, c.updater), 0);
  const Packet a = ReadPacket(c.packets / "A.VSK");
  EXPECT_EQ(a.title.title.Str(), "Old Alpha");
  // "a one" is added here, unlike in the plain run: the old file has replaced the packet that held
  // it, so its identifier is no longer found.
  ASSERT_EQ(a.members.size(), 4u);  // two converted, then the new one and the one of "a one"
  EXPECT_EQ(a.members[2].header.fileName.Str(), "0003.PAS");
  EXPECT_EQ(a.title.memberCount, 4);
  // Both messages carry the same text and both become members: the duplicate rule belongs to the
  // merge, not to the conversion.
  EXPECT_EQ(ReadPacket(c.packets / "E.VSK").title.memberCount, 2);
}

// Both ways out skip the merge, yet they count as a normal end: the run returns 0 and still
// converts old packets.
TEST(UpdateRun, EscapeOrACancelledPromptSkipsTheMergeButConvertsTheRest) {
  using namespace message_file_builder;
  const struct {
    const char* what;
    // An empty optional is a prompt left with Esc. With an empty list the recorder confirms the
    // directory that Aim has set.
    std::vector<std::optional<std::string>> answers;
    int escapeAtPoll;
    const char* summary;
  } cases[] = {
      {"question left with Esc", {std::nullopt}, 0, "No snippets merged: the packet directory was not confirmed\n"},
      {"Esc before the first member", {}, 1, "Merge stopped by Esc after 0 of 6 snippets\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Built anew for each case, because the run converts E.VSK.
    Collection c;
    Message m;
    WriteFileBytes(c.packets / "E.VSK", PacketHeader(true, "1", "Old") + MessageBytes(m) + std::string(128, ' '));
    const std::string a = ReadFileBytes(c.packets / "A.VSK");
    Harness h;
    h.recorder.directoryAnswers = k.answers;
    h.recorder.escapeAtPoll = k.escapeAtPoll;
    c.Aim(h);
    EXPECT_EQ(updater::RunUpdate(*h.ctx, c.updater), 0);
    EXPECT_EQ(h.printed, k.summary + std::string("E.VSK: converted to format 3.0\n"));
    EXPECT_EQ(ReadFileBytes(c.packets / "A.VSK"), a);
    EXPECT_EQ(ReadPacket(c.packets / "E.VSK").title.memberCount, 1);
    // The temporary collection is removed even when nothing was merged from it.
    EXPECT_FALSE(fs::exists(c.work / "VESK9411.DDD"));
  }
}

TEST(UpdateRun, ADirectoryThatDoesNotExistIsSaidAndAskedAgain) {
  Collection c;
  Harness h;
  c.Aim(h);
  // The answers are used in turn: the first causes the message, the second lets the merge go
  // ahead.
  h.recorder.directoryAnswers = {"NOWHERE", c.packets.path().string()};
  EXPECT_EQ(updater::RunUpdate(*h.ctx, c.updater), 0);
  EXPECT_EQ(h.messages, std::vector<std::string>{"Directory not found : NOWHERE"});
  EXPECT_EQ(ReadPacket(c.packets / "A.VSK").title.memberCount, 3);  // merged after the second answer
}

// The merge is finished before the notes are shown, so a lack of memory there costs the exit code
// but not the added snippets' summary.
TEST(UpdateRun, TheNotesFollowTheSummaryAndNoMemoryForThemEndsTheRun) {
  for (const bool fit : {true, false}) {
    SCOPED_TRACE(fit);
    Collection c;
    WriteFileBytes(c.work / "NEWFOR.300", "Notes of the month\r\n");
    Harness h;
    c.Aim(h);
    h.recorder.notesShown = fit;
    if (fit) {
      EXPECT_EQ(updater::RunUpdate(*h.ctx, c.updater), 0);
    } else {
      // Caught by hand rather than with EXPECT_THROW, because the text of the stop is checked too.
      try {
        updater::RunUpdate(*h.ctx, c.updater);
        ADD_FAILURE() << "no stop";
      } catch (const Stopped& stop) {
        EXPECT_EQ(std::string(stop.what()), "halt 1");
      }
      EXPECT_TRUE(h.printed.ends_with("already there\nNot enough memory.\r\n")) << h.printed;
    }
    // The last event in both cases, so the notes come after "run ended", which closes the list
    // when there is no notes file.
    EXPECT_EQ(h.recorder.events.back(), "notes NEWFOR.300");
  }
}

TEST(UpdateRun, PacketNamesThatAreNoFileNamesOfTheDirectoryAreSkipped) {
  ScratchDir work, packets;
  fs::create_directory(packets / "SUB");
  WritePacket(packets / "SUB" / "A.VSK", {{"A.VSK", "inner\r\n"}});
  WritePacket(packets / "A.VSK", {{"A.VSK", "outer\r\n"}});
  const std::string subA = ReadFileBytes(packets / "SUB" / "A.VSK");
  // Five names that must be refused and one good one at the end, which shows that a refused member
  // is skipped and the run goes on. LONGFILENAME has twelve characters and no dot, more than the
  // eight a DOS name allows before its extension.
  WritePacket(work / "P.VSK", {{"../A.VSK", "up\r\n"}, {"SUB\\A.VSK", "down\r\n"}, {"LONGFILENAME", "long\r\n"},
                               {"VESK9411.DDD", "itself\r\n"}, {"\x1b[2J.VSK", "control\r\n"}, {"A.VSK", "fine\r\n"}});
  const std::string updater = (work / "U.EXE").string();
  WriteFileBytes(updater, MzExecutable(kPages, kLastPage, kImage, ReadFileBytes(work / "P.VSK")));
  fs::remove(work / "P.VSK");
  work.Enter();
  Harness h;
  // Here the temporary collection lies among the packets, so a member naming VESK9411.DDD would
  // have the run merge into the file it is reading from.
  h.recorder.packetDirectory = host::FullPath(work.path().string()) + "\\";  // the work file's own directory
  fs::copy_file(packets / "A.VSK", work / "A.VSK");
  EXPECT_EQ(updater::RunUpdate(*h.ctx, updater), 0);
  // The member "outer" that was there, and the one from the payload.
  EXPECT_EQ(ReadPacket(work / "A.VSK").members.size(), 2u);  // only "fine"
  EXPECT_EQ(ReadFileBytes(packets / "SUB" / "A.VSK"), subA);
  EXPECT_NE(h.printed.find("\"../A.VSK\" is not a packet file name"), std::string::npos) << h.printed;
  EXPECT_NE(h.printed.find("\"SUB\\A.VSK\" is not a packet file name"), std::string::npos);
  EXPECT_NE(h.printed.find("\"LONGFILENAME\" is not a packet file name"), std::string::npos);
  EXPECT_NE(h.printed.find("\"VESK9411.DDD\" is the work packet"), std::string::npos);
  // A name's control bytes never reach the terminal.
  EXPECT_NE(h.printed.find("Member 5 skipped: \"?[2J.VSK\" is not a packet file name\n"), std::string::npos);
  EXPECT_EQ(h.printed.find('\x1b'), std::string::npos);
}

TEST(UpdateRun, WithoutAPayloadTheFallbackPacketIsUsedAndKept) {
  ScratchDir work, packets;
  WritePacket(packets / "A.VSK", {{"A.VSK", "a\r\n"}});
  const std::string updater = (work / "U.EXE").string();
  // The file ends exactly where its image ends, so there is no payload to take out.
  WriteFileBytes(updater, MzExecutable(kPages, 0, 153088, ""));
  work.Enter();
  {
    Harness h;
    h.recorder.packetDirectory = host::FullPath(packets.path().string()) + "\\";
    // Without a payload and without the fallback packet there is nothing to merge, which is fatal.
    EXPECT_THROW(updater::RunUpdate(*h.ctx, updater), Stopped);
    EXPECT_EQ(h.messages, std::vector<std::string>{"ERROR : GREPVESK.VSK file not found !!"});
  }
  WritePacket(work / "GREPVESK.VSK", {{"A.VSK", "from the fallback\r\n"}});
  Harness h;
  h.recorder.packetDirectory = host::FullPath(packets.path().string()) + "\\";
  EXPECT_EQ(updater::RunUpdate(*h.ctx, updater), 0);
  // Unlike the temporary collection made from a payload, this packet was supplied by the operator
  // and must outlive the run.
  EXPECT_TRUE(fs::exists(work / "GREPVESK.VSK"));
  EXPECT_EQ(ReadPacket(packets / "A.VSK").members.size(), 2u);
}

TEST(UpdateRun, FatalStopsBeforeTheMerge) {
  Collection c;
  {
    Harness h;
    c.Aim(h);
    h.recorder.freeSpace = 1000;
    EXPECT_THROW(updater::RunUpdate(*h.ctx, c.updater), Stopped);
    // The run asks for twice the payload's size, which is the file size less the image.
    const int64_t needed = 2 * int64_t(fs::file_size(c.updater) - kImage);
    EXPECT_EQ(h.messages, std::vector<std::string>{"We Need AT LEAST " + std::to_string(needed) +
                                                   " bytes of FREE disk space"});
  }
  {
    Harness h;
    c.Aim(h);
    // The low 32 bits of this value are all zero, so a count cut to 32 bits would read as no free
    // space and stop the run.
    h.recorder.freeSpace = int64_t{5} << 40;  // more than 32 bits hold
    EXPECT_EQ(updater::RunUpdate(*h.ctx, c.updater), 0);
  }
  {
    // A read of the payload failing for want of memory stops with its text.
    const std::string a = ReadFileBytes(c.packets / "A.VSK");
    Harness h;
    c.Aim(h);
    // The third read after arming fails. The armed fault belongs to the process and not to the
    // harness, so it is reset before the next run.
    host::fault::Arm(host::fault::Kind::Read, 3, status::kOutOfMemory);
    EXPECT_THROW(updater::RunUpdate(*h.ctx, c.updater), Stopped);
    host::fault::Reset();
    EXPECT_EQ(h.messages, std::vector<std::string>{"ERROR : out of memory"});
    // The run before this one has merged already, so the bytes compared are those of the updated
    // packet.
    EXPECT_EQ(ReadFileBytes(c.packets / "A.VSK"), a);
  }
  // A payload that is no packet stops on the engine's status.
  WriteFileBytes(c.updater, MzExecutable(kPages, kLastPage, kImage, "not a packet at all"));
  // The image is unchanged and 19 bytes of plain text follow it, so a payload is found and the
  // stop comes from opening it as a packet.
  Harness h;
  c.Aim(h);
  try {
    updater::RunUpdate(*h.ctx, c.updater);
    ADD_FAILURE() << "no stop";
  } catch (const Stopped& stop) {
    EXPECT_EQ(std::string(stop.what()), "ERROR : BAD VESK file format");
    // The engine belongs to the harness, so its status can still be read after the exception has
    // left RunUpdate.
    EXPECT_EQ(h.engine.PacketStatus, status::kNotAPacket);
  }
}

}  // namespace
