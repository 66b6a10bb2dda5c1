// Where the answers to the questions come from: one key at a time, from
// the keyboard in a run, from a script in tests.
#pragma once

namespace kd {

inline constexpr int kEndOfInput = -1;
inline constexpr int kExtendedKey = 256;  // a function or cursor key: never an answer

class KeySource {
 public:
  virtual ~KeySource() = default;
  // A character 0..255, kExtendedKey, or kEndOfInput.
  virtual int ReadKey() = 0;
  // Drops keys typed before the question (a no-op for scripted input).
  virtual void DiscardWaiting() {}
  virtual void BeginPrompt() {}
  virtual void EndPrompt() {}
  // True when the keys are typed on the terminal (not scripted).
  virtual bool FromTerminal() const { return false; }
};

}  // namespace kd
