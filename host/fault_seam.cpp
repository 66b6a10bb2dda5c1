// Counters behind the test seam: one slot per kind, a few integer compares
// per call so the codecs can read and write through it at full speed.
#include "host/fault_seam.h"

#include <signal.h>

namespace host::fault {
namespace {

struct Slot {
  int count = 0;
  int failAt = 0;  // 0: only count
  DosError error = dos::kOk;
  bool kill = false;
};

Slot slots[static_cast<int>(Kind::Erase) + 1];

Slot& SlotOf(Kind kind) { return slots[static_cast<int>(kind)]; }

}  // namespace

void Arm(Kind kind, int nth, DosError error) { SlotOf(kind) = Slot{0, nth, error, false}; }

void ArmKill(Kind kind, int nth) { SlotOf(kind) = Slot{0, nth, dos::kOk, true}; }

int Count(Kind kind) { return SlotOf(kind).count; }

void Reset() {
  for (Slot& slot : slots) slot = Slot{};
}

DosError Check(Kind kind) {
  Slot& slot = SlotOf(kind);
  ++slot.count;
  if (slot.failAt == 0 || slot.count != slot.failAt) return dos::kOk;
  if (slot.kill) raise(SIGKILL);
  return slot.error;
}

}  // namespace host::fault
