// Decoding keys from bytes with the Esc time-out, and the poll, wait and
// flush rules of terminal and scripted input.
#include "console/key_source.h"

#include "console/key_decoder.h"

namespace console {
namespace {
// Turns bytes from a ByteSource into a queue of key codes. Bytes collect in buffer_, DecodeBuffer
// moves them as keys into pending_, and Peek, Wait and Flush work on that queue. DecodeBuffer
// loops until buffer_ is empty, so no partial sequence is carried over from one call to the next.
constexpr int kIdleMs = 100;
}

KeySource::KeySource(std::unique_ptr<ByteSource> bytes, Mode mode, int escapeMs)
    : bytes_(std::move(bytes)), mode_(mode), escapeMs_(escapeMs) {}

void KeySource::TakeAvailable() {
  for (int byte; (byte = bytes_->Next(0)) >= 0;) buffer_ += char(byte);
  DecodeBuffer(false);
}

void KeySource::DecodeBuffer(bool complete) {
  const bool terminal = mode_ == Mode::Terminal;
  while (!buffer_.empty()) {
    DecodedKey decoded = DecodeKey(buffer_, complete);
    if (decoded.kind == DecodedKey::Kind::NeedMore) {
      // The first time-out or end of input sets `complete` for the rest of the loop, so the bytes
      // still held are settled without another wait.
      int byte = bytes_->Next(escapeMs_);
      if (byte >= 0) buffer_ += char(byte);
      else complete = true;
      continue;
    }
    char first = buffer_[0];
    buffer_.erase(0, decoded.length);
    if (decoded.kind == DecodedKey::Kind::Ignored) continue;
    // A script's CR LF line end is one Enter.
    bool lineFeedAfterReturn = first == '\n' && lastWasCarriageReturn_ && !terminal;
    // Ignored sequences skip this line, so one between CR and LF does not split the pair. In a
    // script CR LF LF gives two keys: the first LF is dropped and clears the flag, the second
    // counts.
    lastWasCarriageReturn_ = first == '\r';
    if (!lineFeedAfterReturn) pending_.push_back(decoded.code);
  }
}

std::optional<KeyCode> KeySource::Peek() {
  if (mode_ == Mode::Script) return std::nullopt;
  if (pending_.empty()) TakeAvailable();
  if (pending_.empty()) return std::nullopt;
  return pending_.front();
}

void KeySource::DropPeeked() {
  if (!pending_.empty()) pending_.pop_front();
}

std::optional<KeyCode> KeySource::Wait(const std::function<void()>& idle) {
  const int waitMs = mode_ == Mode::Terminal ? kIdleMs : ByteSource::kForever;
  while (pending_.empty()) {
    int byte = bytes_->Next(waitMs);
    if (byte == ByteSource::kTimeout) {
      if (idle) idle();
      continue;
    }
    if (byte == ByteSource::kEnd) {
      DecodeBuffer(true);
      if (pending_.empty()) return std::nullopt;
      break;
    }
    buffer_ += char(byte);
    DecodeBuffer(false);
  }
  KeyCode code = pending_.front();
  pending_.pop_front();
  return code;
}

void KeySource::Flush() {
  if (mode_ == Mode::Script) return;
  TakeAvailable();
  pending_.clear();
  buffer_.clear();
}

}  // namespace console
