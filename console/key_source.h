// Keys decoded from a byte source. On a terminal a poll sees the keys typed
// so far; from a script polls see nothing and flushes keep everything, so
// answers typed ahead wait for the reads that ask for them.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/byte_source.h"
#include "console/key_codes.h"

namespace console {

class KeySource {
 public:
  enum class Mode { Terminal, Script };
  // `escapeMs`: how long a lone Esc waits for the rest of a sequence.
  KeySource(std::unique_ptr<ByteSource> bytes, Mode mode, int escapeMs);

  // The next key if one is waiting (never for a script); not consumed.
  std::optional<KeyCode> Peek();
  // Consumes the key Peek returned.
  void DropPeeked();
  // Waits for the next key, calling `idle` about ten times a second on a
  // terminal; nothing at the end of input.
  std::optional<KeyCode> Wait(const std::function<void()>& idle);
  // Discards the keys typed so far (on a terminal only).
  void Flush();

 private:
  void TakeAvailable();
  void DecodeBuffer(bool complete);

  std::unique_ptr<ByteSource> bytes_;
  Mode mode_;
  int escapeMs_;
  std::string buffer_;           // bytes not yet decoded
  std::deque<KeyCode> pending_;  // decoded keys not yet read
  bool lastWasCarriageReturn_ = false;
};

}  // namespace console
