// Key reading over the host's raw key input on standard input, with escape
// sequences folded into one extended key so that their letters are never
// answers.
#include "kd5817/stdin_key_source.h"

#include <unistd.h>

#include "host/exit_chain.h"
#include "host/raw_keys.h"
#include "host/stop_signals.h"
#include "kd5817/run_text.h"

namespace kd {
namespace {

constexpr int kCtrlC = 3;
constexpr int kEscape = 27;
constexpr int kEscapeWaitMs = 30;  // a lone Esc on a terminal has nothing after it

}  // namespace

// The chain holds nothing but the terminal's restore: Ctrl-C runs no clean-up.
void ExitOnCtrlC() {
  EndQuestionLine();
  host::ExitProgram(kCtrlCExitCode);
}

void InstallSignalPath() {
  host::InstallSignalPath();
  host::IgnoreBrokenPipe();
  host::EndAtOnceOnInterrupt(kCtrlCExitCode, EndQuestionLine);
}

int StdinKeySource::NextByte() {
  int byte;
  if (pushedBack_ != kNoByte) {
    byte = pushedBack_;
    pushedBack_ = kNoByte;
  } else {
    byte = host::ReadKeyByte(STDIN_FILENO, host::kWaitForever);
  }
  if (byte == kCtrlC) ExitOnCtrlC();
  return byte;
}

int StdinKeySource::FollowingByte() {
  return host::ReadKeyByte(STDIN_FILENO, host::IsTerminal(STDIN_FILENO) ? kEscapeWaitMs : host::kWaitForever);
}

int StdinKeySource::ReadKey() {
  int byte = NextByte();
  if (byte != kEscape) return byte < 0 ? kEndOfInput : byte;
  int next = FollowingByte();
  if (next == '[') {
    // CSI: parameters up to a final byte 0x40..0x7E.
    for (int b = FollowingByte(); b >= 0 && !(b >= 0x40 && b <= 0x7E); b = FollowingByte()) {
    }
    return kExtendedKey;
  }
  if (next == 'O') {
    FollowingByte();
    return kExtendedKey;
  }
  if (next != host::kKeyTimeout) pushedBack_ = next;
  return kEscape;
}

void StdinKeySource::DiscardWaiting() {
  if (!host::IsTerminal(STDIN_FILENO)) return;
  pushedBack_ = kNoByte;
  while (host::ReadKeyByte(STDIN_FILENO, 0) >= 0) {
  }
}

void StdinKeySource::BeginPrompt() { host::EnterRawInput(STDIN_FILENO); }

void StdinKeySource::EndPrompt() { host::LeaveRawInput(); }

bool StdinKeySource::FromTerminal() const { return host::IsTerminal(STDIN_FILENO); }

}  // namespace kd
