// Writers killed outright (SIGKILL, as a power cut or the OOM killer ends
// them) at uniformly random moments of their work: the packet is under its
// name after every kill, exactly the old one or the whole new one, and the
// next normal run finishes the work.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "collection_builder.h"
#include "vesk_support.h"
#include "vupdate_support.h"

using namespace vesk_test;
namespace fs = std::filesystem;

namespace {

// Trials per operation; KILL_TRIALS changes it for a longer hunt.
int Trials() {
  const char* text = std::getenv("KILL_TRIALS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 100;
}

// Starts `program` with `args` in `dir`, `input` waiting on its standard
// input and its output discarded.
pid_t Start(const std::string& program, const std::vector<std::string>& args, const std::string& input,
            const fs::path& dir) {
  int keys[2];
  if (pipe(keys) != 0) return -1;
  if (write(keys[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return -1;
  close(keys[1]);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(keys[0], 0);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(keys[0]);
  return child;
}

class PacketKill : public VeskRun {
 protected:
  struct Operation {
    std::vector<std::string> args;  // for /usr/bin/env: the environment, then the program
    std::string input;
    fs::path dir;
  };

  testing_support::RunResult RunWhole(const Operation& op) {
    return testing_support::RunProgram("/usr/bin/env", op.args, op.input, op.dir);
  }

  // Runs the operation whole once to learn its length, then, trial by
  // trial: `reset`, a start, SIGKILL at a random moment within that length,
  // and `afterKill`, which judges what the kill left and runs the next
  // normal run. No leftover may stay beside the packet after that.
  void KillAtRandom(const Operation& op, const std::function<void()>& reset, const std::function<void()>& afterKill) {
    reset();
    const auto start = std::chrono::steady_clock::now();
    const testing_support::RunResult whole = RunWhole(op);
    ASSERT_EQ(whole.exitCode, 0) << whole.out << whole.err;
    const auto length = std::chrono::steady_clock::now() - start;
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int64_t> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(length).count());
    for (int trial = 0; trial < Trials(); ++trial) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      reset();
      const pid_t child = Start("/usr/bin/env", op.args, op.input, op.dir);
      ASSERT_GT(child, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(Work() / "P.VSK"))) << "the packet left its name";
      afterKill();
      if (HasFatalFailure()) return;
      EXPECT_FALSE(fs::exists(Work() / "P.)1(") || fs::exists(Work() / "P.)2("));
    }
  }

  // After each kill the packet must be the old one (`IsOld`) or the whole new
  // one (`isNew`); the next normal run then ends 0 with the new one in place:
  // the operation again when the old packet was left, else a title edit that
  // keeps the title (a writer that finds whatever the kill left).
  void KillAndFinish(const Operation& op, const std::function<void()>& reset, const std::function<bool()>& isNew) {
    int leftOld = 0;
    KillAtRandom(op, reset, [&] {
      const bool old = IsOld();
      ASSERT_TRUE(old || isNew()) << "neither the old packet nor the whole new one";
      leftOld += old ? 1 : 0;
      const testing_support::RunResult next = old ? RunWhole(op) : Vesk({"/U", "P"}, "\r");
      ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
      ASSERT_TRUE(isNew()) << "the next run did not finish the work";
    });
    // The moments must have met the work under way, not only after it.
    EXPECT_GT(leftOld, 0);
  }

  std::vector<std::string> VeskArgs(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"-u", "PKTMP", "TMPDIR=" + Temp().string(), PROGRAM_VESK};
    command.insert(command.end(), args.begin(), args.end());
    return command;
  }

  // P.VSK of many members, large enough that its rewrite takes a while.
  void MakeLargePacket() {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
      names.push_back("M" + std::to_string(i) + ".PAS");
      std::string text = "{VESK=ME,Member " + std::to_string(i) + ",KEY}\n";
      for (int line = 0; text.size() < 60000; ++line) text += "  Sum := Sum + Item[" + std::to_string(line * 7 + i) + "];\n";
      Put(names.back(), text);
    }
    std::vector<std::string> args = {"/A", "P"};
    args.insert(args.end(), names.begin(), names.end());
    ASSERT_EQ(Vesk(args, "Large\r").exitCode, 0);
    old_ = Bytes("P.VSK");
    oldNames_ = Names("P.VSK");
  }
  void Reset() {
    // A new file under the name, as a restore from backup puts it back.
    Put("P.NEW", old_);
    fs::rename(Work() / "P.NEW", Work() / "P.VSK");
  }
  bool IsOld() { return Bytes("P.VSK") == old_; }

  std::string old_;
  std::vector<std::string> oldNames_;
};

TEST_F(PacketKill, AddsKilledAnywhereLeaveTheOldPacketOrTheNewOne) {
  MakeLargePacket();
  std::string big = "{VESK=ME,Big one,KEY}\n";
  for (int line = 0; big.size() < 200000; ++line) big += "  Total := Total + Weight[" + std::to_string(line % 9973) + "];\n";
  Put("BIG.PAS", big);
  std::vector<std::string> added = oldNames_;
  added.push_back("BIG.PAS");
  // Enter keeps the title, Y takes the file over the size limit.
  KillAndFinish({VeskArgs({"/A", "P", "BIG.PAS"}), "\rY", Work()}, [&] { Reset(); },
               [&] { return Names("P.VSK") == added && Title("P.VSK").memberCount == 41; });
}

TEST_F(PacketKill, DeletesKilledAnywhereLeaveTheOldPacketOrTheNewOne) {
  MakeLargePacket();
  const std::vector<std::string> left(oldNames_.begin() + 1, oldNames_.end());
  KillAndFinish({VeskArgs({"/D", "P", "1"}), "", Work()}, [&] { Reset(); },
               [&] { return Names("P.VSK") == left && Title("P.VSK").memberCount == 39; });
}

TEST_F(PacketKill, TitleChangesKilledAnywhereLeaveTheOldTitleOrTheNewOne) {
  MakeLargePacket();
  KillAndFinish({VeskArgs({"/U", "P"}), "Renamed\r", Work()}, [&] { Reset(); },
               [&] { return Names("P.VSK") == oldNames_ && Title("P.VSK").title.Str() == "RENAMED"; });
}

// The updater puts each merged member in place whole with its count; killed
// during a merge of five, the packet may hold some of them: a packet that
// is neither the old one nor the whole new one must then still hold the old
// members and merged ones beside them, with a count that matches.
TEST_F(PacketKill, MergesKilledAnywhereLeaveTheOldPacketOrTheNewOne) {
  using namespace collection_builder;
  MakeLargePacket();
  const fs::path dir = scratch_ / "updater";
  fs::create_directory(dir);
  std::vector<Snippet> payload;
  for (int i = 0; i < 5; ++i) payload.push_back({"P.VSK", "merged snippet " + std::to_string(i) + "\r\n", "Merged"});
  const std::string updater = vupdate_support::MakeUpdater(dir, vupdate_support::PayloadOf(dir, payload));
  // A killed updater leaves its private directory for the member files.
  testing_support::ScratchDir updaterTemp;
  const auto mergedCount = [&] {
    // Numbered names sort before the old members' names.
    const std::vector<std::string> names = Names("P.VSK");
    if (names.size() < oldNames_.size() || !std::equal(oldNames_.rbegin(), oldNames_.rend(), names.rbegin()) ||
        Title("P.VSK").memberCount != static_cast<int>(names.size()))
      return size_t(SIZE_MAX);
    return names.size() - oldNames_.size();
  };
  const Operation merge{{"VESK=" + Work().string(), "TMPDIR=" + updaterTemp.path().string(), updater}, "\r", dir};
  KillAtRandom(
      merge,
      [&] {
        Reset();
        fs::remove(dir / "VESK9411.DDD");
      },
      [&] {
        ASSERT_LE(mergedCount(), payload.size()) << "the packet is not the old one with some merged members";
        const testing_support::RunResult next = RunWhole(merge);
        ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
        ASSERT_EQ(mergedCount(), payload.size()) << "the next run did not finish the merge";
      });
  fs::remove(dir / "VESK9411.DDD");
}

}  // namespace
