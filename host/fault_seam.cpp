// Counters behind the test seam: one slot per kind, a few integer compares
// per call so the codecs can read and write through it at full speed. The
// count is atomic: threads that decode members read through it at once.
#include "host/fault_seam.h"

#include <signal.h>

#include <atomic>

namespace host::fault {
namespace {

struct Slot {
  std::atomic<int> count = 0;
  int failAt = 0;  // 0: only count
  DosError error = status::kOk;
  bool kill = false;

  void Set(int nth, DosError failWith, bool killThere) {
    count = 0;
    failAt = nth;
    error = failWith;
    kill = killThere;
  }
};

Slot slots[static_cast<int>(Kind::Erase) + 1];

Slot& SlotOf(Kind kind) { return slots[static_cast<int>(kind)]; }

}  // namespace

void Arm(Kind kind, int nth, DosError error) { SlotOf(kind).Set(nth, error, false); }

void ArmKill(Kind kind, int nth) { SlotOf(kind).Set(nth, status::kOk, true); }

int Count(Kind kind) { return SlotOf(kind).count; }

void Reset() {
  for (Slot& slot : slots) slot.Set(0, status::kOk, false);
}

DosError Check(Kind kind) {
  Slot& slot = SlotOf(kind);
  const int count = slot.count.fetch_add(1, std::memory_order_relaxed) + 1;
  if (slot.failAt == 0 || count != slot.failAt) return status::kOk;
  if (slot.kill) raise(SIGKILL);
  return slot.error;
}

}  // namespace host::fault
