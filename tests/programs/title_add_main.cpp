// Test program: adds one file to a packet with its title written by the
// rewrite, and is killed by the fault seam at a chosen step of the rewrite.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/packet_engine.h"
#include "host/fault_seam.h"

namespace {

bool KindByName(const std::string& name, host::fault::Kind& kind) {
  using host::fault::Kind;
  const std::pair<const char*, Kind> kinds[] = {
      {"write", Kind::Write}, {"flush", Kind::Flush}, {"rename", Kind::Rename}, {"erase", Kind::Erase}};
  for (const auto& [text, value] : kinds)
    if (name == text) {
      kind = value;
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  host::fault::Kind kind{};
  if (argc != 6 || !KindByName(argv[4], kind)) {
    std::fprintf(stderr, "usage: title_add PACKET FILE TITLE write|flush|rename|erase NTH\n");
    return 2;
  }
  PacketEngine engine;
  engine.OpenPacket(argv[1]);
  if (engine.PacketStatus == 2) engine.CreatePacket(argv[1]);
  if (engine.PacketStatus != 0) return 1;
  const std::string text = argv[3];
  engine.SetTitleHook([&](TitleRecord& title) {
    title.title.Assign(text);
    title.memberCount = 7;
    return true;
  });
  host::fault::ArmKill(kind, std::atoi(argv[5]));
  engine.AddFile(argv[2]);
  return engine.PacketStatus == 0 ? 0 : 1;
}
