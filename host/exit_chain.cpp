// The exit chain: procedures kept in registration order and run from the
// newest; std::atexit runs the chain when main returns.
#include "host/exit_chain.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "host/stop_signals.h"

namespace host {
namespace {

struct Entry {
  int id;
  ExitProcedure procedure;
};

struct Chain {
  std::vector<Entry> entries;
  int nextId = 1;
  bool hookedAtExit = false;
};

// Atomic: the file layer asks from whichever thread does the I/O.
std::atomic<int> running = 0;     // chain runs under way (a procedure may stop again)
bool inAtExit = false;            // the chain runs from std::atexit

Chain& TheChain() {
  static Chain* chain = new Chain;  // never destroyed: it runs during exit
  return *chain;
}

// Each procedure is taken off before it runs, so a stop from inside one
// cannot run it again; such a stop goes on with the procedures after it,
// so none is skipped (the terminal's restore is usually the last).
void RunChain() {
  Chain& chain = TheChain();
  ++running;
  while (!chain.entries.empty()) {
    ExitProcedure procedure = std::move(chain.entries.back().procedure);
    chain.entries.pop_back();
    if (procedure) procedure();
  }
  --running;
}

// On return from main: a stop signal that came on the way out still ends
// the process as the signal would.
void RunChainAtExit() {
  inAtExit = true;
  RunChain();
  EndIfStopPending();
}

}  // namespace

void RunChainOnReturnFromMain() {
  Chain& chain = TheChain();
  if (chain.hookedAtExit) return;
  chain.hookedAtExit = true;
  std::atexit(RunChainAtExit);
}

int AddExitProcedure(ExitProcedure procedure) {
  RunChainOnReturnFromMain();
  Chain& chain = TheChain();
  chain.entries.push_back(Entry{chain.nextId, std::move(procedure)});
  return chain.nextId++;
}

void RemoveExitProcedure(int id) {
  auto& entries = TheChain().entries;
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (it->id == id) {
      entries.erase(it);
      return;
    }
}

void ExitProgram(int code) {
  RunChain();
  EndIfStopPending();
  // std::exit must not be called again from inside an exit handler.
  if (inAtExit) {
    std::fflush(nullptr);
    _exit(code);
  }
  std::exit(code);
}

bool ExitChainRunning() { return running > 0; }

}  // namespace host
