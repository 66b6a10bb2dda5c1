// What threads that work beside the program's own need of the host: how
// many cores the process may use, and starting them with signals blocked.
#pragma once
#include <signal.h>

namespace host {

// The cores this process may run on (its affinity), not those the machine has; at least 1.
int UsableCores();

// While it lives, the calling thread blocks every signal, so that threads
// started meanwhile inherit the mask and signals keep reaching the
// program's own thread and its handlers.
class SignalsBlocked {
 public:
  SignalsBlocked();
  ~SignalsBlocked();
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace host
