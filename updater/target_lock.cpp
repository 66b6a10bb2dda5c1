// Locking a target packet: the observer told of a wait, the give-up as a
// fatal stop that names the packet.
#include "updater/target_lock.h"

#include "host/status_codes.h"

namespace updater {

TargetLock::TargetLock(UpdateContext& ctx, const std::string& path) : ctx_(ctx) {
  PacketEngine& engine = ctx.engine;
  engine.SetLockWaitHook([&ctx](const std::string& name, int64_t waitedMs) {
    return ctx.observer.KeepWaitingForLock(name, waitedMs);
  });
  engine.LockPacket(path, false);
  engine.SetLockWaitHook(nullptr);
  ctx.observer.LockWaitOver();
  const uint16_t code = engine.PacketStatus;
  engine.PacketStatus = 0;
  if (code == status::kFileNotFound) return;
  if (code == status::kLockedElsewhere) ctx.observer.Stop("ERROR : " + path + " is in use by another program");
  ctx.StopOnStatus(code);
  found_ = true;
}

TargetLock::~TargetLock() { ctx_.engine.UnlockPacket(); }

}  // namespace updater
