// Several programs on one packet at once, as a script, an updater and a
// listing in another terminal run them: every writer waits its turn and
// loses nobody's members, and a reader always finds a whole packet.
#include <sys/stat.h>

#include <atomic>
#include <set>
#include <thread>

#include "collection_builder.h"
#include "vesk_support.h"
#include "vupdate_support.h"

using namespace vesk_test;
namespace fs = std::filesystem;

namespace {

// How the programs interleave differs from run to run, so one round proves little; the first two
// tests repeat theirs this often.
constexpr int kRounds = 50;

// The name is part of the text, so files of different names never have equal contents.
std::string Snippet(const std::string& name) { return "{VESK=ME,Made by " + name + ",KEY}\r\nbegin " + name + " end.\r\n"; }

class ConcurrentWriters : public VeskRun {
 protected:
  // A set, because the order of the members depends on which writer got its turn first. It also
  // hides duplicates, which is why the title's member count is compared beside it.
  std::set<std::string> NameSet(const std::string& packet) {
    const std::vector<std::string> names = Names(packet);
    return {names.begin(), names.end()};
  }
};

TEST_F(ConcurrentWriters, FiveAddsAtOnceAllLandAndAllEndWithZero) {
  // Kept across the rounds: after round 0 the packet must hold 5 members, after the last one 250,
  // so a loss of older members shows too.
  std::set<std::string> expected;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i) {
      files.push_back("F" + std::to_string(round) + "_" + std::to_string(i) + ".PAS");
      Put(files.back(), Snippet(files.back()));
    }
    // Sized before the threads start, so each writes its own element without a lock and nothing is
    // reallocated. The index is captured by value because the loop moves on.
    std::vector<testing_support::RunResult> results(files.size());
    std::vector<std::thread> runs;
    for (size_t i = 0; i < files.size(); ++i)
      runs.emplace_back([&, i] { results[i] = Vesk({"/A", "P", files[i]}, "\r"); });
    // All are joined before the first ASSERT: it returns from the test on failure, and destroying
    // a thread not yet joined would end the whole test program.
    for (std::thread& run : runs) run.join();
    for (size_t i = 0; i < files.size(); ++i) {
      ASSERT_EQ(results[i].exitCode, 0) << "round " << round << ": " << results[i].out << results[i].err;
      ASSERT_EQ(results[i].out.find("Failed"), std::string::npos) << results[i].out;
      expected.insert(files[i]);
    }
    ASSERT_EQ(NameSet("P.VSK"), expected) << "round " << round;
    ASSERT_EQ(Title("P.VSK").memberCount, static_cast<int>(expected.size())) << "round " << round;
    EXPECT_FALSE(fs::exists(Work() / "P.)1(") || fs::exists(Work() / "P.)2("));
  }
}

// A merge of the updater and an add of VESK into one packet at the same time.
TEST_F(ConcurrentWriters, AnAddBesideAMergeKeepsTheMembersOfBoth) {
  using namespace collection_builder;
  const fs::path updaterDir = scratch_ / "updater";
  fs::create_directory(updaterDir);
  WritePacket(Work() / "P.VSK", {{"P.VSK", "first\r\n"}}, "Shared");
  size_t count = 1;
  for (int round = 0; round < kRounds; ++round) {
    // The round number in the text keeps the search below from being satisfied by a member merged
    // in an earlier round.
    const std::string merged = "merged in round " + std::to_string(round) + "\r\n";
    const std::string updater = vupdate_support::MakeUpdater(
        updaterDir, vupdate_support::PayloadOf(updaterDir, {{"P.VSK", merged, "Merged"}}));
    const std::string added = "V" + std::to_string(round) + ".PAS";
    Put(added, Snippet(added));
    testing_support::RunResult merge, add;
    std::thread mergeRun(
        [&] { merge = vupdate_support::RunUpdater(updater, updaterDir, Work(), "\r", Temp()); });
    // Runs on the test's own thread while the updater runs on the other; both results are read
    // only after the join.
    add = Vesk({"/A", "P", added}, "\r");
    mergeRun.join();
    ASSERT_EQ(merge.exitCode, 0) << "round " << round << ": " << merge.out << merge.err;
    ASSERT_EQ(add.exitCode, 0) << "round " << round << ": " << add.out << add.err;
    // One member merged and one added: 3 after round 0, 101 after the last.
    count += 2;
    const Packet packet = ReadPacket(Work() / "P.VSK");
    ASSERT_EQ(packet.members.size(), count) << "round " << round;
    ASSERT_EQ(packet.title.memberCount, static_cast<int>(count)) << "round " << round;
    bool foundMerged = false, foundAdded = false;
    for (const auto& member : packet.members) {
      // The merged text reads back with a closing \x1a, so the comparison includes it.
      foundMerged = foundMerged || member.content == merged + "\x1a";
      foundAdded = foundAdded || member.header.fileName.Str() == added;
    }
    ASSERT_TRUE(foundMerged && foundAdded) << "round " << round;
  }
}

// A listing in a loop beside a hundred adds never finds the packet missing
// or half-written.
TEST_F(ConcurrentWriters, AListingBesideAddsAlwaysFindsAWholePacket) {
  // The packet has to exist before the lister starts, or its first listing could rightly report a
  // missing file.
  Put("FIRST.PAS", Snippet("FIRST.PAS"));
  ASSERT_EQ(Vesk({"/A", "P", "FIRST.PAS"}, "Listed\r").exitCode, 0);
  // Atomic because both threads use it. The list and the counter below belong to the lister alone
  // until it is joined.
  std::atomic<bool> adding{true};
  std::vector<testing_support::RunResult> failed;
  int listings = 0;
  std::thread lister([&] {
    while (adding) {
      testing_support::RunResult list = testing_support::RunProgram(PROGRAM_VSK, {"list", "P.VSK"}, "", Work());
      ++listings;
      if (list.exitCode != 0 || list.out.find("File not found") != std::string::npos) failed.push_back(list);
    }
  });
  for (int i = 0; i < 100; ++i) {
    const std::string name = "A" + std::to_string(i) + ".PAS";
    Put(name, Snippet(name));
    const testing_support::RunResult add = Vesk({"/A", "P", name}, "\r");
    // EXPECT rather than ASSERT: leaving the test here would destroy the lister while it still
    // runs.
    EXPECT_EQ(add.exitCode, 0) << add.out;
  }
  // Must come before the join, which would otherwise wait forever.
  adding = false;
  lister.join();
  // Without a single listing the empty failure list would prove nothing.
  EXPECT_GT(listings, 0);
  // failed[0] is evaluated only when the check fails, so it is never read from an empty list.
  EXPECT_TRUE(failed.empty()) << failed.size() << " of " << listings << " listings failed, the first: " << failed[0].out
                              << failed[0].err;
  EXPECT_EQ(Names("P.VSK").size(), 101u);
}

}  // namespace
