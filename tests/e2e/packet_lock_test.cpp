// A writer that finds the packet in another program's hands: the notice,
// the wait until the packet is free, and the giving up (VESKWAIT seconds in
// a script, Esc on a terminal) with a message, exit code 1 and nothing changed.
#include <chrono>
#include <thread>

#include "host/file_lock.h"
#include "tmux_harness.h"
#include "vesk_support.h"
#include "vupdate_support.h"

using namespace vesk_test;
using tmux_harness::Quoted;
namespace fs = std::filesystem;

namespace {

// Takes a packet's lock inside the test process and runs the writing programs against it. SetUp
// builds a one-member packet, keeps its bytes and only then takes the lock, because the run that
// builds the packet has to write it. Each test then starts a program that wants the same packet.
// Either the lock stays held and the bytes are compared with the kept ones, or it is released and
// the new member is looked for.
class PacketLock : public VeskRun {
 protected:
  void SetUp() override {
    VeskRun::SetUp();
    Put("X.PAS", "{VESK=ME,Ex,X}\r\nx\r\n");
    Put("Y.PAS", "{VESK=ME,Why,Y}\r\ny\r\n");
    ASSERT_EQ(Vesk({"/A", "P", "X.PAS"}, "Held\r").exitCode, 0);
    packet_ = Bytes("P.VSK");
    // The test holds the packet as another program's rewrite would.
    ASSERT_EQ(other_.Acquire(InWork("P.VSK"), false, nullptr), 0);
  }
  // Y.PAS carries its own metadata line, so the single Enter on standard input is enough: it
  // answers the title question once the lock is won.
  testing_support::RunResult VeskWaiting(const std::string& seconds) {
    return testing_support::RunProgram(
        "/usr/bin/env", {"-u", "PKTMP", "TMPDIR=" + Temp().string(), "VESKWAIT=" + seconds, PROGRAM_VESK, "/A", "P", "Y.PAS"},
        "\r", Work());
  }

  host::FileLock other_;
  std::string packet_;
};

TEST_F(PacketLock, AScriptWaitsItsTimeThenGivesUpWithNothingChanged) {
  const testing_support::RunResult run = VeskWaiting("0");
  EXPECT_EQ(run.exitCode, 1);
  // The whole output is compared: even a limit of 0 prints the notice first, and no title is asked
  // for while the packet is held.
  EXPECT_EQ(run.out, std::string(kBanner) +
                         "Adding files to Archive (P.VSK)\n"
                         "waiting for P.VSK, in use by another program\n"
                         "P.VSK is in use by another program; nothing was changed\n");
  EXPECT_EQ(Bytes("P.VSK"), packet_);
  EXPECT_FALSE(fs::exists(Work() / "P.)2("));
}

TEST_F(PacketLock, AScriptGoesOnOnceThePacketIsFree) {
  std::thread release([this] {
    // The program must reach the lock within this delay, or it finds the packet free and prints no
    // notice.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other_.Release();
  });
  const testing_support::RunResult run = VeskWaiting("20");
  // Joined before the checks, since destroying a thread that is still joinable ends the whole test
  // process.
  release.join();
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("waiting for P.VSK, in use by another program\n"), std::string::npos) << run.out;
  EXPECT_EQ(Names("P.VSK"), (std::vector<std::string>{"X.PAS", "Y.PAS"}));
}

TEST_F(PacketLock, TheUpdaterGivesUpWithAFatalStop) {
  const fs::path dir = scratch_ / "updater";
  fs::create_directory(dir);
  const std::string updater =
      vupdate_support::MakeUpdater(dir, vupdate_support::PayloadOf(dir, {{"P.VSK", "merged\r\n", "Merged"}}));
  const testing_support::RunResult run = testing_support::RunProgram(
      "/usr/bin/env", {"VESK=" + Work().string(), "TMPDIR=" + Temp().string(), "VESKWAIT=0", updater}, "\r\r", dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("P.VSK is in use by another program"), std::string::npos) << run.out;
  EXPECT_EQ(Bytes("P.VSK"), packet_);
}

// On a terminal the run waits however long it takes (VESKWAIT is for
// scripts), and Esc gives up.
TEST_F(PacketLock, OnATerminalTheWaitLastsUntilThePacketIsFreeOrEsc) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  // Esc goes first because it leaves the packet held and unchanged for the second round; after a
  // release there would be nothing to wait for.
  for (bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "released");
    // A status left by the first round would look like the second run's exit.
    fs::remove(scratch_ / "status");
    // The final sleep keeps the pane open, so the screen can still be read after the program has
    // ended.
    const std::string command = "cd " + Quoted(Work().string()) + " && env -u PKTMP VESKWAIT=0 TMPDIR=" +
                                Quoted(Temp().string()) + " " + Quoted(PROGRAM_VESK) + " /A P Y.PAS; echo $? > " +
                                Quoted((scratch_ / "status").string()) + "; sleep 3600";
    tmux_harness::Terminal term(command);
    ASSERT_TRUE(term.WaitForText("waiting for P.VSK, in use by another program")) << term.Screen();
    // Gives a run that obeyed VESKWAIT=0 time to end and write its status, which the released
    // round checks for.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (esc) {
      term.Keys("Escape");
      ASSERT_TRUE(tmux_harness::WaitForExitStatus(scratch_ / "status")) << term.Screen();
      EXPECT_EQ(testing_support::ReadFileBytes(scratch_ / "status"), "1\n");
      EXPECT_NE(term.Screen().find("P.VSK is in use by another program; nothing was changed"), std::string::npos)
          << term.Screen();
      EXPECT_EQ(Bytes("P.VSK"), packet_);
    } else {
      EXPECT_FALSE(fs::exists(scratch_ / "status")) << "a terminal run gave up by itself";
      other_.Release();
      ASSERT_TRUE(term.WaitForText("ENTER VESK TITLE :")) << term.Screen();
      term.Keys("Enter");
      ASSERT_TRUE(tmux_harness::WaitForExitStatus(scratch_ / "status")) << term.Screen();
      EXPECT_EQ(testing_support::ReadFileBytes(scratch_ / "status"), "0\n");
      EXPECT_EQ(Names("P.VSK"), (std::vector<std::string>{"X.PAS", "Y.PAS"}));
    }
  }
}

}  // namespace
