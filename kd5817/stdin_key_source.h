// Keys from standard input: raw and without echo while a question waits on
// a terminal, byte by byte from a pipe; Ctrl-C ends the program at once.
#pragma once
#include "kd5817/key_source.h"

namespace kd {

inline constexpr int kCtrlCExitCode = 255;

// Ends the process with kCtrlCExitCode, the terminal restored, nothing cleaned up.
[[noreturn]] void ExitOnCtrlC();
// The host's signal path, with SIGINT ending at once as ExitOnCtrlC does and
// SIGPIPE ignored.
void InstallSignalPath();

class StdinKeySource : public KeySource {
 public:
  int ReadKey() override;
  void DiscardWaiting() override;
  void BeginPrompt() override;
  void EndPrompt() override;
  bool FromTerminal() const override;

 private:
  int NextByte();
  int FollowingByte();  // the byte after ESC, -2 when none follows soon
  static constexpr int kNoByte = -2;
  int pushedBack_ = kNoByte;  // a byte read after Esc that was not part of a sequence
};

}  // namespace kd
