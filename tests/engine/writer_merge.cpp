// Adding, freshening and deleting through the rewrite: merge order, in-place
// replacement, byte-exact copies, refused names and leftover recovery.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/default_hooks.h"
#include "engine/masks.h"
#include "host/dos_fs.h"
#include "writer_test_util.h"

using namespace writer_test;
using Names = std::vector<std::string>;

namespace {

// gtest builds a new fixture for each test, so each one starts in an empty scratch directory.
// SetUp enters it before the test body runs, which lets the tests use bare file names.
class WriterMerge : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Enter(); }
  testing_support::ScratchDir dir_;
};

// Returns the packet up to the end of its last member, found by walking the headers rather than by
// searching for the end byte, whose value may also occur in member data.
std::string WithoutEndByte(const std::string& packet) {
  // Title records follow the end byte; the members stand before it.
  PacketEngine engine;
  engine.OpenPacket(packet);
  MemberHeader h;
  uint32_t dataPos = 0;
  // Each header read moves `end` to the position after that member. With no members it stays at
  // FirstHeaderPos.
  uint32_t end = engine.FirstHeaderPos;
  while (engine.ReadMemberHeader(h, dataPos)) end = engine.NextHeaderPos;
  engine.ClosePacket();
  return Bytes(packet).substr(0, end);
}

// Puts a title record behind the end byte, giving a test something in the packet that is not a
// member.
void AppendTitle(const std::string& packet) {
  PacketEngine engine;
  engine.OpenPacket(packet);
  TitleRecord title = DefaultTitle();
  engine.AppendTitle(title, 2);
  engine.ClosePacket();
}

TEST_F(WriterMerge, AddMergesByNameAndReplacesInPlace) {
  Put("A.PAS", "first a");
  Put("C.PAS", "the c");
  // C goes in before A and B comes last, so the order A, B, C can only come from the merge, not
  // from the order of the adds.
  ASSERT_EQ(AddToPacket("P.VSK", "C.PAS"), 0);
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  Put("B.PAS", "the b");
  ASSERT_EQ(AddToPacket("P.VSK", "B.PAS"), 0);
  EXPECT_EQ(MemberNames("P.VSK"), (Names{"A.PAS", "B.PAS", "C.PAS"}));

  Put("A.PAS", "second a, longer than before");
  // The new content is longer than the old, so replacing in place also has to move the members
  // behind it without harming them.
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].content, "second a, longer than before");
  EXPECT_EQ(members[1].content, "the b");
  EXPECT_EQ(members[2].content, "the c");
}

// The merge needs one order for both the members and the selected files. If the two differed, a
// file could miss the member it should replace.
TEST_F(WriterMerge, NameOrdersBeforeExtension) {
  // Name order and extension order disagree here: A.Z before B.A by name.
  Put("A.Z", "the z");
  Put("B.A", "first b");
  ASSERT_EQ(AddToPacket("P.VSK", "*.*"), 0);
  ASSERT_EQ(MemberNames("P.VSK"), (Names{"A.Z", "B.A"}));

  Put("B.A", "second b");
  // The merge has to pass A.Z and then meet B.A. By extension B.A would come first.
  EXPECT_EQ(AddToPacket("P.VSK", "B.A"), 0);
  Put("C.B", "the c");
  ASSERT_EQ(AddToPacket("P.VSK", "C.B"), 0);
  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].header.fileName.Str(), "A.Z");
  EXPECT_EQ(members[1].content, "second b");
  EXPECT_EQ(members[2].header.fileName.Str(), "C.B");
}

TEST_F(WriterMerge, FilterRejectingAllKeepsOldMembersByteForByte) {
  Put("A.PAS", "aaaa aaaa aaaa");
  Put("B.PAS", "bbbb");
  ASSERT_EQ(AddToPacket("P.VSK", "*.PAS"), 0);
  AppendTitle("P.VSK");
  // Taken after the title was appended, but cut before the end byte, so the title is not part of
  // it.
  const std::string members = WithoutEndByte("P.VSK");

  PacketEngine engine;
  int offered = 0;
  // The comma operator counts the call and then yields false, so each file offered is rejected.
  engine.SetFilterHook([&](std::string&, MemberHeader&) { return ++offered, false; });
  Put("C.PAS", "new");
  ASSERT_EQ(AddToPacket(engine, "P.VSK", "*.PAS"), 0);
  // A.PAS and B.PAS are offered against their old members, C.PAS as a new file. Rejecting them all
  // is not an error: the add above still returns 0.
  EXPECT_EQ(offered, 3);
  // The rewrite ends the packet with a single zero byte after the copied members. The title behind
  // the old end byte is not carried over.
  EXPECT_EQ(Bytes("P.VSK"), members + std::string(1, '\0'));
}

// P.)1( and P.)2( are the names a rewrite of P.VSK uses for its own files. P.)1X differs in its
// last character only and must be treated as an ordinary file, so the exclusion has to compare the
// whole name.
TEST_F(WriterMerge, RewriteFilesAreNeverAdded) {
  Put("A.PAS", "a");
  Put("P.)2(", "not a member");
  Put("P.)1X", "a member");
  PacketEngine engine;
  engine.CreatePacket("P.VSK");
  MaskList all;
  InitMaskList(all);
  engine.AddMaskExpanded("*.*", all);
  // The packet itself is renamed away during the rewrite, so *.* cannot see it.
  engine.AddFiles(all);
  // Freed before the assertion, because a failing ASSERT leaves the test at once.
  FreeMaskList(all);
  ASSERT_EQ(engine.PacketStatus, 0);
  const Names names = MemberNames("P.VSK");
  EXPECT_EQ(std::count(names.begin(), names.end(), "P.)2("), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "A.PAS"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "P.)1X"), 1);
}

// An add with no masks is an error, unlike a delete, where an empty list selects all the members.
TEST_F(WriterMerge, EmptySelectionAddIsRefused) {
  PacketEngine engine;
  engine.CreatePacket("P.VSK");
  MaskList none;
  InitMaskList(none);
  engine.AddFiles(none);
  EXPECT_EQ(engine.PacketStatus, status::kEmptySelection);
  engine.ClosePacket();
  // The refusal comes before anything is written, so the new file does not even have an end byte.
  EXPECT_EQ(std::filesystem::file_size("P.VSK"), 0u);
}

TEST_F(WriterMerge, MissingFileRestoresThePacket) {
  Put("A.PAS", "a");
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  const std::string before = Bytes("P.VSK");
  EXPECT_EQ(AddToPacket("P.VSK", "NOPE.PAS"), status::kFileNotFound);
  EXPECT_EQ(Bytes("P.VSK"), before);
}

TEST_F(WriterMerge, FileStoredUnderAMembersNameReplacesItInPlace) {
  std::filesystem::create_directory("SRC");
  Put("A.PAS", "a");
  Put("C.PAS", "c");
  Put("SRC/A.PAS", "another a");
  // The mask takes one-character names in the current directory only, so the copy in SRC stays out
  // of the first packet.
  ASSERT_EQ(AddToPacket("P.VSK", "?.PAS"), 0);

  // Names stored without their directory: the copy in SRC replaces A.PAS
  // where it stands, and the member count stays.
  PacketEngine engine;
  // With paths stripped, SRC\A.PAS is stored as A.PAS. The match with an old member therefore has
  // to go by the stored name, not by the path the file is read from.
  engine.OptionsOn(optStripPaths);
  ASSERT_EQ(AddToPacket(engine, "P.VSK", "SRC\\A.PAS"), 0);
  std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(MemberNames("P.VSK"), (Names{"A.PAS", "C.PAS"}));
  EXPECT_EQ(members[0].content, "another a");
  EXPECT_EQ(members[1].content, "c");

  // A filter that rejects the replacement keeps the old member byte for byte.
  const std::string before = Bytes("P.VSK");
  Put("SRC/A.PAS", "a third a");
  // The old member must only give way once the filter has accepted its replacement; dropping it
  // earlier would lose it here.
  engine.SetFilterHook([](std::string&, MemberHeader&) { return false; });
  ASSERT_EQ(AddToPacket(engine, "P.VSK", "SRC\\A.PAS"), 0);
  EXPECT_EQ(Bytes("P.VSK"), before);
}

TEST_F(WriterMerge, TheFilterHookHearsThePlaceOfTheMemberAFileReplaces) {
  std::filesystem::create_directory("SRC");
  for (const char* name : {"A.PAS", "B.PAS", "C.PAS"}) Put(name, name);
  ASSERT_EQ(AddToPacket("P.VSK", "?.PAS"), 0);
  Put("SRC/B.PAS", "another b");
  Put("D.PAS", "a new d");
  Put("A.PAS", "a newer a");

  // A file named like a member replaces it: the hook hears that member's
  // place; a new file hears 0.
  PacketEngine engine;
  std::vector<std::pair<std::string, int32_t>> heard;
  engine.SetFilterHook([&](std::string& candidate, MemberHeader&) {
    // MemberNumber is read during the call, because it describes the file being offered at that
    // moment. Places count from 1, which leaves 0 free to mean a new file.
    heard.emplace_back(candidate, engine.MemberNumber);
    return true;
  });
  engine.OptionsOn(optStripPaths);
  OwnedMaskList selection;
  // The masks are given out of order on purpose: the hook hears A, B, D, following the packet and
  // not the list.
  for (const char* mask : {"SRC\\B.PAS", "D.PAS", "A.PAS"}) engine.AddMaskExpanded(mask, selection);
  engine.OpenPacket("P.VSK");
  engine.AddFiles(selection);
  ASSERT_EQ(engine.PacketStatus, 0);
  using Heard = std::vector<std::pair<std::string, int32_t>>;
  // The hook gets the path the file is read from, SRC\B.PAS, while the number 2 belongs to the
  // stored B.PAS it replaces.
  EXPECT_EQ(heard, (Heard{{"A.PAS", 1}, {"SRC\\B.PAS", 2}, {"D.PAS", 0}}));
  EXPECT_EQ(MemberNames("P.VSK"), (Names{"A.PAS", "B.PAS", "C.PAS", "D.PAS"}));

  // A freshen offers every member in its place.
  heard.clear();
  // The same engine and hook go on with the packet just written, so D.PAS, new a moment ago, now
  // has place 4.
  engine.OpenPacket("P.VSK");
  engine.FreshenMembers();
  ASSERT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(heard, (Heard{{"A.PAS", 1}, {"B.PAS", 2}, {"C.PAS", 3}, {"D.PAS", 4}}));
}

TEST_F(WriterMerge, SecondMemberOfOneStoredNameIsRefused) {
  std::filesystem::create_directory("SRC");
  std::filesystem::create_directory("LIB");
  Put("B.PAS", "b");
  Put("SRC/A.PAS", "a");
  Put("LIB/A.PAS", "another a");
  ASSERT_EQ(AddToPacket("P.VSK", "B.PAS"), 0);
  const std::string before = Bytes("P.VSK");

  // Two new files of one stored name: the second is refused.
  PacketEngine engine;
  engine.OptionsOn(optStripPaths);
  MaskList masks;
  InitMaskList(masks);
  engine.OpenPacket("P.VSK");
  engine.AddMaskExpanded("SRC\\A.PAS", masks);
  engine.AddMaskExpanded("LIB\\A.PAS", masks);
  engine.AddFiles(masks);
  // The refusal fails the whole add, not just the second file: the first A.PAS does not get in
  // either, and the old packet is back.
  EXPECT_EQ(engine.PacketStatus, kMemberNameTaken);
  EXPECT_EQ(Bytes("P.VSK"), before);

  // A result hook may pass over the refusal: the rest of the add goes on.
  engine.SetResultHook([](const MemberHeader&, uint16_t) { return true; });
  // The failed add ended the work on the packet, so it is opened again. The masks are unchanged
  // and serve a second time.
  engine.OpenPacket("P.VSK");
  engine.AddFiles(masks);
  FreeMaskList(masks);
  ASSERT_EQ(engine.PacketStatus, 0);
  // A new file takes its place by its full path: LIB\A.PAS sorts after B.PAS. The stored names may
  // therefore end up out of order, as here.
  EXPECT_EQ(MemberNames("P.VSK"), (Names{"B.PAS", "A.PAS"}));
  EXPECT_EQ(ReadPacket("P.VSK")[1].content, "another a");  // LIB sorts first
}

TEST_F(WriterMerge, ClearedFailureLeavesNoBrokenMember) {
  std::string big;
  for (int i = 0; big.size() < 100000; ++i) big += "line " + std::to_string(i * 7919 % 1000) + "\n";
  Put("A.PAS", "small a");
  Put("B.PAS", big);
  Put("C.PAS", "small c");
  PacketEngine engine;
  // Returning false stops the freeze. A.PAS and C.PAS are far below 20000 bytes, so only B.PAS is
  // hit, after part of it has been read.
  engine.SetProgressHook([](uint32_t done, uint32_t) { return done < 20000; });  // stops inside B
  // True clears the failure, and the add goes on with C.PAS and returns 0.
  engine.SetResultHook([](const MemberHeader&, uint16_t) { return true; });
  ASSERT_EQ(AddToPacket(engine, "P.VSK", "*.PAS"), 0);
  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].content, "small a");
  EXPECT_EQ(members[1].content, "small c");
  // C.PAS unpacks without error, so nothing of the broken B.PAS is left in front of it.
  EXPECT_EQ(members[1].extractStatus, 0);

  // A failure before anything was written cuts nothing of the member before.
  PacketEngine other;
  // The name is exchanged for a missing file after the selection was made, so the freeze fails at
  // the open, with no byte of the member written. The cut must then remove nothing, or it would
  // damage A.PAS.
  other.SetFilterHook([](std::string& candidate, MemberHeader&) {
    if (candidate == "B.PAS") candidate = "GONE.PAS";
    return true;
  });
  other.SetResultHook([](const MemberHeader&, uint16_t) { return true; });
  ASSERT_EQ(AddToPacket(other, "Q.VSK", "*.PAS"), 0);
  const std::vector<Member> kept = ReadPacket("Q.VSK");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].content, "small a");
  EXPECT_EQ(kept[1].content, "small c");
}

TEST_F(WriterMerge, DeleteDropsSelectedMembers) {
  Put("A.PAS", "a");
  Put("B.PAS", "b");
  Put("C.PAS", "c");
  ASSERT_EQ(AddToPacket("P.VSK", "*.PAS"), 0);
  const std::vector<Member> before = ReadPacket("P.VSK");

  PacketEngine engine;
  Names deleted;
  // In a delete the member notice names the members that are dropped, not the ones copied.
  engine.SetMemberNoticeHook([&](char, const std::string& name) { deleted.push_back(name); });
  MaskList masks;
  InitMaskList(masks);
  engine.AddMaskPlain("B.PAS", masks);
  engine.OpenPacket("P.VSK");
  engine.DeleteMembers(masks);
  ASSERT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(deleted, (Names{"B.PAS"}));
  const std::vector<Member> after = ReadPacket("P.VSK");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].data, before[0].data);
  // C.PAS was at index 2 and moves up to 1, with its data unchanged.
  EXPECT_EQ(after[1].data, before[2].data);

  // A selection that matches nothing leaves the packet untouched.
  const std::string kept = Bytes("P.VSK");
  // FreeMaskList leaves an empty list that can be filled again without another InitMaskList.
  FreeMaskList(masks);
  engine.AddMaskPlain("X.PAS", masks);
  engine.OpenPacket("P.VSK");
  engine.DeleteMembers(masks);
  EXPECT_EQ(engine.PacketStatus, status::kNoMatchingMember);
  engine.ClosePacket();
  EXPECT_EQ(Bytes("P.VSK"), kept);

  // An empty selection matches every member: only the end byte is left.
  FreeMaskList(masks);
  engine.OpenPacket("P.VSK");
  engine.DeleteMembers(masks);
  EXPECT_EQ(engine.PacketStatus, 0);
  // A packet without members is one zero byte, not an empty file as CreatePacket leaves it.
  EXPECT_EQ(Bytes("P.VSK"), std::string(1, '\0'));
}

TEST_F(WriterMerge, FreshenRecompressesOnlyNewerFiles) {
  Put("A.PAS", "old a");
  Put("B.PAS", "old b");
  Put("C.PAS", "old c");
  ASSERT_EQ(AddToPacket("P.VSK", "*.PAS"), 0);
  const std::vector<Member> before = ReadPacket("P.VSK");
  host::EraseFile("C.PAS");                         // no file: carried over
  Put("B.PAS", "new b, changed");
  // The date is the upper half of the stamp, so adding 1 before the shift gives a later date. The
  // time becomes 0, which does not matter, because the date decides first.
  const uint32_t later = (before[1].header.date + 1u) << 16;  // a day later
  ASSERT_EQ(host::SetFileDateTime("B.PAS", later), 0);

  PacketEngine engine;
  Names frozen;
  engine.SetMemberNoticeHook([&](char, const std::string& name) { frozen.push_back(name); });
  // A.PAS still has the stamp stored with its member, so the filter rejects it and the old data is
  // copied.
  engine.SetFilterHook([](std::string& name, MemberHeader& h) { return NewerThanMember(name, h); });
  engine.OpenPacket("P.VSK");
  engine.FreshenMembers();
  ASSERT_EQ(engine.PacketStatus, 0);
  // The notice comes only for members that are frozen again; the two carried over are silent.
  EXPECT_EQ(frozen, (Names{"B.PAS"}));
  const std::vector<Member> after = ReadPacket("P.VSK");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].data, before[0].data);
  EXPECT_EQ(after[1].content, "new b, changed");
  EXPECT_EQ(after[2].data, before[2].data);
}

TEST_F(WriterMerge, NameWithoutExtensionKeepsItsDotAndNamesOneFile) {
  Put("MAKEFILE", "all: a");
  ASSERT_EQ(AddToPacket("P.VSK", "MAKEFILE"), 0);
  // The add writes the name with a trailing dot, so a later add has to compare names in that form
  // to find the member again.
  EXPECT_EQ(MemberNames("P.VSK"), (Names{"MAKEFILE."}));
  Put("MAKEFILE", "all: a b");
  ASSERT_EQ(AddToPacket("P.VSK", "MAKEFILE"), 0);  // replaced, not added twice
  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].content, "all: a b");

  // Members stored without the dot or in lower case name the same files:
  // no second member of either.
  Put("A.PAS", "a");
  PacketEngine builder;
  builder.BeginBuild("Q.VSK");
  // A build stores the names as FreezeFile gets them, which is how this packet comes to hold
  // spellings that an add would not write.
  for (const char* name : {"MAKEFILE", "a.pas"}) {
    MemberHeader header;
    builder.FreezeFile(name, header);
  }
  builder.EndBuild();
  ASSERT_EQ(MemberNames("Q.VSK"), (Names{"MAKEFILE", "a.pas"}));
  const std::string before = Bytes("Q.VSK");
  // The add would write "MAKEFILE.", which differs as text from the stored "MAKEFILE" but names
  // the same file. It is refused rather than taken as a replacement, and the packet stays as it
  // was.
  EXPECT_EQ(AddToPacket("Q.VSK", "MAKEFILE"), kMemberNameTaken);
  EXPECT_EQ(AddToPacket("Q.VSK", "A.PAS"), kMemberNameTaken);
  EXPECT_EQ(Bytes("Q.VSK"), before);
}

TEST_F(WriterMerge, ANameAnOldPacketHoldsTwiceIsRefusedWhenAddedByThatName) {
  Put("A.PAS", "one a");
  PacketEngine builder;
  builder.BeginBuild("Q.VSK");
  for (int i = 0; i < 2; ++i) {
    MemberHeader header;
    builder.FreezeFile("A.PAS", header);
  }
  builder.EndBuild();
  ASSERT_EQ(MemberNames("Q.VSK"), (Names{"A.PAS", "A.PAS"}));
  const std::string before = Bytes("Q.VSK");

  // The file's name is the first member's exactly, so it would replace that
  // one in its place; the second member of the name stays a second: refused.
  Put("A.PAS", "another a");
  EXPECT_EQ(AddToPacket("Q.VSK", "A.PAS"), kMemberNameTaken);
  EXPECT_EQ(Bytes("Q.VSK"), before);
}

TEST_F(WriterMerge, FreshenedMemberKeepsItsStoredName) {
  Put("A.PAS", "old a");
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  std::filesystem::create_directory("WORK");
  Put("WORK/COPY.TXT", "prepared a");
  PacketEngine engine;
  // The hook changes the name by reference, and the comma operator then yields true. This moves
  // only the source of the data; the stored name still comes from the member.
  engine.SetFilterHook([](std::string& name, MemberHeader&) { return name = "WORK\\COPY.TXT", true; });
  engine.OpenPacket("P.VSK");
  engine.FreshenMembers();
  ASSERT_EQ(engine.PacketStatus, 0);
  const std::vector<Member> members = ReadPacket("P.VSK");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].header.fileName.Str(), "A.PAS");
  EXPECT_EQ(members[0].content, "prepared a");
}

TEST_F(WriterMerge, FreshenReadsNoFileOutsideTheCurrentDirectory) {
  // A member stored under a name with "..", as a hostile packet may hold it.
  Put("A.PAS", "harmless");
  std::filesystem::create_directory("WORK");
  // From inside WORK the name ..\A.PAS leads to the file in the parent directory.
  std::filesystem::current_path("WORK");
  PacketEngine builder;
  builder.BeginBuild("Q.VSK");
  MemberHeader header;
  builder.FreezeFile("..\\A.PAS", header);
  builder.EndBuild();
  ASSERT_EQ(builder.PacketStatus, 0);
  ASSERT_EQ(MemberNames("Q.VSK"), (Names{"..\\A.PAS"}));
  const std::string before = Bytes("Q.VSK");

  // The content is changed after the build, so a freshen that read this file would show in the
  // packet's bytes. No filter is set either, so a date cannot be what keeps the member as it is.
  Put("../A.PAS", "private text outside the work directory");
  PacketEngine engine;
  engine.OpenPacket("Q.VSK");
  engine.FreshenMembers();
  // Such a member is carried over without an error, so the rest of a freshen is not held up by it.
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(Bytes("Q.VSK"), before);
}

TEST_F(WriterMerge, OpeningOrCreatingRestoresTheLeftover) {
  Put("A.PAS", "precious");
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  const std::string old = Bytes("P.VSK");
  for (bool create : {false, true}) {
    // P.)1( holds the old packet during a rewrite, and P.)2( the new one as far as it got.
    // Recovery has to take the first and discard the second.
    ASSERT_EQ(host::RenameFile("P.VSK", "P.)1("), 0);  // as a crash mid-rewrite leaves it
    Put("P.)2(", "partial");
    PacketEngine engine;
    if (create) {
      engine.CreatePacket("P.VSK");
      // Recovery runs before the check for an existing packet. Otherwise creating would find the
      // name free and start a new packet while the old one lay under P.)1(.
      EXPECT_EQ(engine.PacketStatus, status::kPacketExists);
    } else {
      engine.OpenPacket("P.VSK");
      EXPECT_EQ(engine.PacketStatus, 0);
    }
    engine.ClosePacket();
    // The second round depends on this as well: it renames the P.VSK that the first round
    // restored.
    EXPECT_EQ(Bytes("P.VSK"), old);
    EXPECT_FALSE(std::filesystem::exists("P.)1("));
    EXPECT_FALSE(std::filesystem::exists("P.)2("));
  }
}

TEST_F(WriterMerge, BuildWritesTheFilesGivenAndReplacesTheOldMembers) {
  Put("A.PAS", "a");
  Put("B.PAS", "b");
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  PacketEngine engine;
  engine.BeginBuild("P.VSK");
  ASSERT_EQ(engine.PacketStatus, 0);
  MemberHeader header;
  engine.FreezeFile("B.PAS", header);
  engine.EndBuild();
  ASSERT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(MemberNames("P.VSK"), (Names{"B.PAS"}));

  engine.BeginBuild("NEW.VSK");
  engine.FreezeFile("NOPE.PAS", header);  // fails: the build is abandoned, not finished
  EXPECT_EQ(engine.PacketStatus, status::kFileNotFound);
  engine.EndBuild();
  EXPECT_EQ(std::filesystem::file_size("NEW.VSK"), 0u);
  EXPECT_FALSE(std::filesystem::exists("NEW.)1(") || std::filesystem::exists("NEW.)2("));
}

}  // namespace

namespace {

// The packet's member records (header and data, as they stand) by name, in
// order, and where the last one ends.
std::vector<std::pair<std::string, std::string>> Records(const std::string& packet, size_t& end) {
  const std::string bytes = Bytes(packet);
  PacketEngine engine;
  engine.OpenPacket(packet);
  std::vector<std::pair<std::string, std::string>> records;
  MemberHeader header;
  uint32_t dataPos = 0;
  uint32_t at = engine.FirstHeaderPos;
  while (engine.ReadMemberHeader(header, dataPos)) {
    records.emplace_back(header.fileName.Str(), bytes.substr(at, engine.NextHeaderPos - at));
    at = engine.NextHeaderPos;
  }
  EXPECT_EQ(engine.PacketStatus, 0);
  end = at;
  engine.ClosePacket();
  return records;
}

// Text that compresses little, so that members are long on disk.
std::string Scrambled(size_t length, unsigned seed) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>(' ' + (seed >> 16) % 90);
  }
  return text;
}

struct AddCase {
  const char* file;
  const char* replaces;  // the member it takes the place of, or ""
};

// Each case added to the packet `original`: the members it keeps are the
// ones `before` lists, byte for byte, and nothing of the old end is left.
void ExpectKeptByteForByte(const std::string& original, const std::vector<AddCase>& cases) {
  Put("P.VSK", original);
  size_t end = 0;
  const auto before = Records("P.VSK", end);
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.file);
    Put("P.VSK", original);
    Put(c.file, "program added;\r\nbegin\r\nend.\r\n");
    ASSERT_EQ(AddToPacket("P.VSK", c.file), 0);
    const auto after = Records("P.VSK", end);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& record : after)
      if (record.first != c.file) kept.push_back(record);
    auto expected = before;
    std::erase_if(expected, [&](const auto& record) { return record.first == c.replaces; });
    EXPECT_TRUE(kept == expected);
    EXPECT_EQ(after.size(), expected.size() + 1);
    // Nothing of the old packet's end (its end byte and title) is left: the
    // end byte follows the members, then at most the byte a stored member's
    // write may leave beyond it.
    const std::string bytes = Bytes("P.VSK");
    ASSERT_GE(bytes.size(), end + 1);
    EXPECT_LE(bytes.size(), end + 2);
    EXPECT_EQ(bytes[end], '\0');
    for (const Member& m : ReadPacket("P.VSK")) EXPECT_EQ(m.extractStatus, 0) << m.header.fileName.Str();
  }
}

// A packet of snippets: 120 members and one longer than any block the walk reads.
std::string SnippetPacket() {
  for (int i = 0; i < 120; ++i) Put("M" + std::to_string(100 + i) + ".PAS", Scrambled(3000 + 37 * i, i));
  Put("M160X.PAS", Scrambled(700000, 99));  // sorts after M160.PAS
  EXPECT_EQ(AddToPacket("P.VSK", "M*.PAS"), 0);
  AppendTitle("P.VSK");
  const std::string packet = Bytes("P.VSK");
  EXPECT_GT(packet.size(), 1000000u);
  return packet;
}

}  // namespace

// The add reads the packet once and writes what it reads as it goes; what
// it then keeps of that must be the members as they stood, wherever the
// new member lands, whatever it replaces, across blocks and across a member
// longer than a block, with or without bytes before the first member.
TEST_F(WriterMerge, KeptMembersStayByteForByteWhereverTheAddLands) {
  const std::string plain = SnippetPacket();
  const std::vector<AddCase> cases = {{"Z.PAS", ""},
                                      {"A.PAS", ""},
                                      {"M130Q.PAS", ""},
                                      {"M100.PAS", "M100.PAS"},
                                      {"M161.PAS", "M161.PAS"},
                                      {"M219.PAS", "M219.PAS"},
                                      {"M160X.PAS", "M160X.PAS"}};
  ExpectKeptByteForByte(plain, cases);
  ExpectKeptByteForByte(std::string(1000, '#') + plain, cases);
}

// A packet of many megabytes is written by a thread beside the walk: the
// same members, kept byte for byte, whether the add lands before all of
// them, among them or after them. The packet repeats the snippet packet's
// members (their names too, so no add here replaces one).
TEST_F(WriterMerge, KeptMembersStayByteForByteWhenTheCopyIsWrittenBesideTheWalk) {
  const std::string plain = SnippetPacket();
  size_t end = 0;
  Records("P.VSK", end);
  const std::string members = plain.substr(0, end);
  std::string large;
  while (large.size() < 9u * 1024 * 1024) large += members;
  large += plain.substr(end);
  ExpectKeptByteForByte(large, {{"Z.PAS", ""}, {"A.PAS", ""}, {"M130Q.PAS", ""}});
}
