// Locking a target packet: the wait notice on the screen, the give-up as a
// fatal stop that names the packet.
#include "updater/target_lock.h"

#include "console/keyboard.h"
#include "console/panels.h"
#include "console/window_stack.h"
#include "host/file_lock.h"
#include "host/status_codes.h"
#include "textutil/paths.h"

namespace updater {

TargetLock::TargetLock(UpdateContext& ctx, const std::string& path) : ctx_(ctx) {
  PacketEngine& engine = ctx.engine;
  bool noticeShown = false;
  engine.SetLockWaitHook([&ctx, &noticeShown](const std::string& name, int64_t waitedMs) {
    if (waitedMs == 0) {
      console::ShowCentredNotice(ctx.con, ctx.scheme[role::kBody], ctx.scheme[role::kNotice], ctx.scheme[role::kValue],
                                 "waiting for " + textutil::JustFilename(name) + ", in use by another program ");
      ctx.con.Refresh();
      noticeShown = true;
    }
    return console::KeepWaiting(ctx.con, waitedMs, host::ScriptedLockWaitMs());
  });
  engine.LockPacket(path, false);
  engine.SetLockWaitHook(nullptr);
  if (noticeShown) console::CloseWindow(ctx.con);
  const uint16_t code = engine.PacketStatus;
  engine.PacketStatus = 0;
  if (code == status::kFileNotFound) return;
  if (code == status::kLockedElsewhere) ctx.showMessage("ERROR : " + path + " is in use by another program", true);
  ctx.stopOnStatus(code);
  found_ = true;
}

TargetLock::~TargetLock() { ctx_.engine.UnlockPacket(); }

}  // namespace updater
