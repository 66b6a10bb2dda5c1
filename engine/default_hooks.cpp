// The engine's ready-made hook functions, writing through the engine's
// line output.
#include "engine/default_hooks.h"

#include <string>

#include "engine/compression_methods.h"
#include "engine/packet_writer.h"
#include "host/dos_file.h"
#include "host/status_codes.h"
#include "textutil/capacities.h"

namespace {

constexpr uint32_t kBlock = 4096;
constexpr uint16_t kStatusColumns = 17;  // columns of the line that are not dots

}  // namespace

void ShowPacketNotice(const PacketEngine& engine, const std::string& name) {
  const bool updating = engine.OptionsAreOn(optCompressing) || engine.OptionsAreOn(optDeleting);
  engine.Print((updating ? "Updating " : "Searching ") + textutil::CutTo(name, textutil::kPathCapacity) + "\n");
}

bool ShowProgress(PacketEngine& engine, uint32_t done, uint32_t total) {
  // Without optCompressing each call adds one dot, and neither `done` nor `total` matters.
  if (!engine.OptionsAreOn(optCompressing)) {
    engine.Print(".");
  } else if (done > 0) {
    engine.Print("o");
  } else {
    // One dot per step, as many as fit the line: a large file gets a larger step.
    const uint32_t width = engine.DisplayWidth > kStatusColumns ? engine.DisplayWidth - kStatusColumns : 1;
    uint32_t count;
    // At 80 columns `width` is 63, so up to 63 * 4096 = 258048 bytes fit at one dot per block. A
    // larger total has its step stretched to `total / width` bytes.
    if (total > width * kBlock) {
      WriterState(engine).Progress.step = total / width;
      count = width + (engine.DisplayWidth % kStatusColumns != 0 ? 1 : 0);
    } else {
      // Rounded up so that a partial last block gets its own dot: 10000 bytes give 3, an empty
      // file none.
      count = total / kBlock + (total % kBlock != 0 ? 1 : 0);
    }
    // The backspaces return the cursor to the first dot, so each later "o" replaces one dot.
    engine.Print(std::string(count, '.') + std::string(count, '\b'));
  }
  return true;
}

bool NewerThanMember(const std::string& name, const MemberHeader& header) {
  if (!(header.fileName == textutil::CutTo(name, textutil::kPathCapacity))) return true;
  host::DosFile file;
  uint32_t stamp = 0;
  if (file.Open(name, host::OpenMode::ReadOnly) != 0 || file.GetDateTime(stamp) != 0) return true;
  // The stamp holds the date in its upper half and the time in its lower; the time decides only
  // when the dates are equal.
  const uint16_t date = static_cast<uint16_t>(stamp >> 16);
  const uint16_t time = static_cast<uint16_t>(stamp & 0xFFFF);
  return date > header.date || (date == header.date && time > header.time);
}

bool ShowFreezeResult(const PacketEngine& engine, const MemberHeader& header, uint16_t code) {
  if (status::Base(code) != status::kOk) return false;
  const CompressionMethod* method = FindMethod(header.method);
  // A method that FindMethod does not know takes the percentage branch.
  if (method != nullptr && method->storesContent) {
    engine.Print("\r  Stored (100%)\n");
  } else {
    // Widened to 64 bits because a packed size of 42949673 or more times 100 overflows 32. The
    // division truncates, and an empty member shows 0 instead of dividing by zero.
    const uint64_t percent =
        header.unpackedSize == 0 ? 0 : uint64_t{header.packedSize} * 100 / header.unpackedSize;
    engine.Print("\r  Frozen (" + std::to_string(percent) + "%)\n");
  }
  return true;
}
