// Key reading over the host's standard-input layer, with escape sequences
// folded into one extended key so that their letters are never answers.
#include "encoder/stdin_key_source.h"

#include <unistd.h>

#include <csignal>

#include "host/stdin_keys.h"

namespace kd {
namespace {

constexpr int kCtrlC = 3;
constexpr int kEscape = 27;
constexpr int kEscapeWaitMs = 30;  // a lone Esc on a terminal has nothing after it
constexpr int kTimedOut = -2;

void OnInterrupt(int) { ExitOnCtrlC(); }

}  // namespace

void ExitOnCtrlC() {
  host::RestoreInputMode();
  _exit(kCtrlCExitCode);
}

void InstallSignalHandlers() {
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGPIPE, SIG_IGN);
}

int StdinKeySource::NextByte() {
  int byte;
  if (pushedBack_ != kNoByte) {
    byte = pushedBack_;
    pushedBack_ = kNoByte;
  } else {
    byte = host::ReadInputByte();
  }
  if (byte == kCtrlC) ExitOnCtrlC();
  return byte;
}

int StdinKeySource::FollowingByte() {
  if (host::InputIsTerminal()) return host::ReadInputByteTimeout(kEscapeWaitMs);
  return host::ReadInputByte();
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
  if (next != kTimedOut) pushedBack_ = next;
  return kEscape;
}

void StdinKeySource::DiscardWaiting() {
  if (!host::InputIsTerminal()) return;
  pushedBack_ = kNoByte;
  while (host::ReadInputByteTimeout(0) >= 0) {
  }
}

void StdinKeySource::BeginPrompt() { host::EnterRawInput(); }

void StdinKeySource::EndPrompt() { host::RestoreInputMode(); }

}  // namespace kd
