// Fuzz target: any bytes as an old packet (a message file, or an archive
// wrapping one) converted in place; a fatal stop ends the input's run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/byte_source.h"
#include "console/console.h"
#include "fuzz/scratch_dir.h"
#include "updater/packet_conversion.h"
#include "updater/private_directory.h"

namespace {

namespace fs = std::filesystem;

struct Stop {};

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
    std::ofstream out(dir / "OLD.VSK", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  console::Console con(25, 80, console::KeySource(console::StringBytes(""), console::KeySource::Mode::Script, 0));
  con.SetLineOutput([](std::string_view) {});
  PacketEngine engine;
  std::vector<uint8_t> buffer(size % 3 == 0 ? 64000 : 200);
  updater::PrivateDirectory members;
  if (members.Create() != 0) return 0;
  updater::UpdateContext ctx(con, engine, buffer);
  ctx.elapsedText = [] { return std::string("00:00"); };
  ctx.showMessage = [](const std::string&, bool stop) {
    if (stop) throw Stop{};
  };
  ctx.statusText = [](uint16_t code) { return std::to_string(code); };
  ctx.stopOnStatus = [](uint16_t code) {
    if (code != 0) throw Stop{};
  };
  ctx.checkedOpen = [](const std::string& path) {
    auto file = std::make_shared<host::DosFile>();
    if (file->Open(path, host::OpenMode::ReadOnly) != 0) throw Stop{};
    return file;
  };
  ctx.checkedClose = [](const std::string&) {};
  ctx.memberDirectory = members.Path();
  ctx.packetDirectory = dir.string() + "/";
  try {
    updater::ConvertRemainingPackets(ctx);
  } catch (const Stop&) {
  }
  engine.ClosePacket();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path(), ignored);
  return 0;
}
