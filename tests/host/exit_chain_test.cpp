// The exit chain and the signal path, each run in a child process: which
// procedures ran, in what order, and how the child ended.
#include "host/exit_chain.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "host/dos_file.h"
#include "host/stop_signals.h"
#include "test_support.h"

namespace {

int reportFd = -1;  // the child's end of the pipe to the parent

void Note(const char* text) {
  for (size_t length = std::char_traits<char>::length(text); length > 0;) {
    ssize_t n = write(reportFd, text, length);
    if (n <= 0) return;
    text += n;
    length -= size_t(n);
  }
}

void AddNote(const char* text) {
  host::AddExitProcedure([text] { Note(text); });
}

struct ChildRun {
  std::string notes;
  int status = 0;
};

// Runs `body` in a child; `parent` may act on the child (given its pid once
// it has written `ready` notes' worth of text) before the child is awaited.
ChildRun RunChild(const std::function<void()>& body, const std::function<void(pid_t)>& parent = {},
                  size_t ready = 0) {
  ChildRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    reportFd = fds[1];
    body();
    std::exit(0);  // the return from main
  }
  close(fds[1]);
  char buffer[256];
  while (run.notes.size() < ready) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.notes.append(buffer, size_t(n));
  }
  if (parent) parent(child);
  run.notes += testing_support::ReadToEnd(fds[0]);
  close(fds[0]);
  waitpid(child, &run.status, 0);
  return run;
}

bool EndedWith(const ChildRun& run, int code) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == code; }
bool KilledBy(const ChildRun& run, int signal) { return WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal; }

TEST(ExitChain, RunsEachProcedureOnceMostRecentFirst) {
  ChildRun returned = RunChild([] {
    AddNote("a");
    int removed = host::AddExitProcedure([] { Note("x"); });
    AddNote("b");
    host::RemoveExitProcedure(removed);
  });
  EXPECT_EQ(returned.notes, "ba");
  EXPECT_TRUE(EndedWith(returned, 0));

  // A procedure that stops again ends with its own code; the rest still run, once.
  ChildRun stopped = RunChild([] {
    AddNote("a");
    host::AddExitProcedure([] {
      Note("b");
      host::ExitProgram(9);
    });
    AddNote("c");
    host::ExitProgram(3);
  });
  EXPECT_EQ(stopped.notes, "cba");
  EXPECT_TRUE(EndedWith(stopped, 9)) << stopped.status;

  // The same from the chain that runs when main returns.
  ChildRun atReturn = RunChild([] {
    AddNote("a");
    host::AddExitProcedure([] {
      Note("b");
      host::ExitProgram(7);
    });
  });
  EXPECT_EQ(atReturn.notes, "ba");
  EXPECT_TRUE(EndedWith(atReturn, 7)) << atReturn.status;
}

// The child waits at stop points until a signal comes.
void WaitAtStopPoints() {
  host::InstallSignalPath();
  AddNote("a");
  AddNote("b");
  Note("!");
  for (;;) {
    host::ExitIfStopRequested();
    usleep(1000);
  }
}

TEST(ExitChain, StopSignalsRunTheChainThenEndAsTheSignalWould) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    ChildRun run = RunChild(WaitAtStopPoints, [signal](pid_t child) { kill(child, signal); }, 1);
    EXPECT_EQ(run.notes, "!ba") << strsignal(signal);
    EXPECT_TRUE(KilledBy(run, signal)) << strsignal(signal) << " " << run.status;
  }
}

TEST(ExitChain, StopPendingFailsFileReadsUntilTheChainRuns) {
  testing_support::ScratchDir dir;
  const std::string file = (dir / "DATA.BIN").string();
  testing_support::WriteFileBytes(file, "abc");
  ChildRun run = RunChild([file] {
    host::InstallSignalPath();
    host::AddExitProcedure([file] {
      // The chain's own procedures read and write normally.
      host::DosFile again;
      char byte;
      size_t got = 0;
      Note(again.Open(file, host::OpenMode::ReadOnly) == 0 && again.Read(&byte, 1, got) == 0 && got == 1 ? "chain read " : "chain failed ");
    });
    raise(SIGTERM);
    host::DosFile data;
    char buffer[3];
    size_t got = 0;
    Note(data.Open(file, host::OpenMode::ReadOnly) == 0 && data.Read(buffer, 3, got) == status::kStopped ? "stopped "
                                                                                                         : "read ");
    Note(data.Write("x", 1) == status::kStopped ? "stopped " : "written ");
    // Returning from main with the stop pending still ends with the signal.
  });
  EXPECT_EQ(run.notes, "stopped stopped chain read ");
  EXPECT_TRUE(KilledBy(run, SIGTERM)) << run.status;
}

TEST(ExitChain, ExitProgramAfterAStopEndsWithTheSignal) {
  ChildRun run = RunChild([] {
    host::InstallSignalPath();
    AddNote("a");
    raise(SIGHUP);
    host::ExitProgram(0);
  });
  EXPECT_EQ(run.notes, "a");
  EXPECT_TRUE(KilledBy(run, SIGHUP)) << run.status;
}

TEST(ExitChain, ASecondStopBeforeAStopPointEndsAtOnceWithTheTerminalRestored) {
  ChildRun run = RunChild([] {
    host::InstallSignalPath();
    host::SetTerminalRestore([] { Note("restored "); });
    AddNote("chain ");
    raise(SIGTERM);
    raise(SIGINT);
    Note("went on ");
  });
  EXPECT_EQ(run.notes, "restored ");
  EXPECT_TRUE(KilledBy(run, SIGINT)) << run.status;
}

TEST(ExitChain, InterruptCanEndAtOnceWithAnExitCode) {
  ChildRun run = RunChild([] {
    host::InstallSignalPath();
    host::SetTerminalRestore([] { Note("restored "); });
    host::EndAtOnceOnInterrupt(255, [] { Note("last words"); });
    AddNote("chain ");
    raise(SIGINT);
    Note("went on ");
  });
  EXPECT_EQ(run.notes, "restored last words");
  EXPECT_TRUE(EndedWith(run, 255)) << run.status;
}

TEST(ExitChain, FatalSignalsRestoreTheTerminalReportAndEndAsTheSignalWould) {
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    ChildRun run = RunChild([signal] {
      host::InstallSignalPath();
      host::SetTerminalRestore([] { Note("restored "); });
      host::SetFatalSignalReporter([](int got) { Note(got == SIGABRT || got == SIGSEGV || got == SIGBUS || got == SIGFPE || got == SIGILL ? "reported" : "wrong"); });
      AddNote("chain ");
      raise(signal);
      Note(" went on");
    });
    EXPECT_EQ(run.notes, "restored reported") << strsignal(signal);
    EXPECT_TRUE(KilledBy(run, signal)) << strsignal(signal) << " " << run.status;
  }
}

TEST(ExitChain, SignalsIgnoredAtStartStayIgnored) {
  ChildRun run = RunChild([] {
    std::signal(SIGHUP, SIG_IGN);
    host::InstallSignalPath();
    AddNote("chain");
    raise(SIGHUP);
    host::ExitIfStopRequested();
    Note("went on ");
  });
  EXPECT_EQ(run.notes, "went on chain");
  EXPECT_TRUE(EndedWith(run, 0));
}

}  // namespace
