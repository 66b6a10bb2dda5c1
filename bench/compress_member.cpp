// Benchmark program: adds files to a packet (created when missing) and keeps
// its title record's member count, timed as a whole process by the bench
// scripts and used by them to build the packets they start from.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/packet_engine.h"
#include "host/status_codes.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_compress_member PACKET FILE...\n");
    return 2;
  }
  PacketEngine engine;
  engine.OptionsOn(optStripPaths);
  TitleRecord title = DefaultTitle();
  title.title.Assign("BENCH");
  title.memberCount = 0;
  engine.SetResultHook([&](const MemberHeader&, uint16_t result) {
    if (status::Base(result) != status::kOk) return false;
    if (title.memberCount < INT16_MAX) title.memberCount++;  // stops at its largest value, never wraps
    return true;
  });
  engine.SetTitleHook([&](TitleRecord& record) {
    record = title;
    return true;
  });
  for (int i = 2; i < argc && engine.PacketStatus == 0; ++i) {
    engine.OpenPacket(argv[1]);
    if (engine.PacketStatus == 0) engine.ReadTitle(title);
    if (engine.PacketStatus == status::kNotAPacket) engine.PacketStatus = 0;  // an empty packet has no title yet
    if (engine.PacketStatus == status::kFileNotFound) engine.CreatePacket(argv[1]);
    if (engine.PacketStatus == 0) engine.AddFile(argv[i]);
    engine.ClosePacket();
  }
  if (engine.PacketStatus != 0) std::fprintf(stderr, "%s: status %u\n", argv[1], engine.PacketStatus);
  return engine.PacketStatus == 0 ? 0 : 1;
}
