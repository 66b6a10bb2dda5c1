// Fuzz target: any bytes as an old packet (a message file, or an archive
// wrapping one) converted in place; a fatal stop ends the input's run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/scratch_dir.h"
#include "updater/packet_conversion.h"
#include "updater/run_directory.h"
#include "updater/update_recorder.h"

namespace {

namespace fs = std::filesystem;

// Made once per process and shared by all inputs, so each run has to leave it empty for the next.
const fs::path& WorkDir() {
  static const fs::path dir = [] {
    return fuzz_support::ScratchDir("message_file");
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = WorkDir();
  {
    // The inner scope closes the stream, so the whole packet is on disk before the conversion
    // looks for it.
    std::ofstream out(dir / "OLD.VSK", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  updater::UpdateRecorder recorder;
  PacketEngine engine;
  engine.SetLineOutput([&recorder](std::string_view text) { recorder.Line(std::string(text)); });
  // The input's length picks the buffer: 9 bytes get 64000, 10 bytes get 200, so small-buffer
  // paths run too.
  std::vector<uint8_t> buffer(size % 3 == 0 ? 64000 : 200);
  updater::RunDirectory members;
  if (members.Create() != 0) return 0;
  updater::UpdateContext ctx(engine, buffer, recorder);
  ctx.memberDirectory = members.Path();
  ctx.packetDirectory = dir.string() + "/";
  try {
    updater::ConvertRemainingPackets(ctx);
  } catch (const updater::RunStopped&) {
  }
  // Reached after a fatal stop as well, since the exception may have cut the conversion short with
  // a packet still open.
  engine.ClosePacket();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path(), ignored);
  return 0;
}
