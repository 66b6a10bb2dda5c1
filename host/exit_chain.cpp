// The exit chain: procedures kept in registration order and run from the
// newest; std::atexit runs the chain when main returns.
#include "host/exit_chain.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace host {
namespace {

struct Entry {
  int id;
  ExitProcedure procedure;
};

struct Chain {
  std::vector<Entry> entries;
  int nextId = 1;
  bool running = false;
  bool hookedAtExit = false;
};

Chain& TheChain() {
  static Chain* chain = new Chain;  // never destroyed: it runs during exit
  return *chain;
}

// Each procedure is taken off before it runs, so a stop from inside one
// cannot run it again.
void RunChain() {
  Chain& chain = TheChain();
  if (chain.running) return;
  chain.running = true;
  while (!chain.entries.empty()) {
    ExitProcedure procedure = std::move(chain.entries.back().procedure);
    chain.entries.pop_back();
    if (procedure) procedure();
  }
  chain.running = false;
}

}  // namespace

int AddExitProcedure(ExitProcedure procedure) {
  Chain& chain = TheChain();
  if (!chain.hookedAtExit) {
    chain.hookedAtExit = true;
    std::atexit(RunChain);
  }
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
  std::exit(code);
}

}  // namespace host
