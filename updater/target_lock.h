// The updater's hold on one target packet: its write lock from the first
// read of the packet to its last write, the observer asked while it waits.
#pragma once
#include <string>

#include "updater/update_context.h"

namespace updater {

class TargetLock {
 public:
  // Takes the packet's lock. While another program writes the packet the
  // observer is asked whether to wait on; giving up stops the run. A
  // missing packet (after putting back the old copy an interrupted rewrite
  // left aside) is not found and not made.
  TargetLock(UpdateContext& ctx, const std::string& path);
  ~TargetLock();  // lets go
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;
  bool Found() const { return found_; }

 private:
  UpdateContext& ctx_;
  bool found_ = false;
};

}  // namespace updater
