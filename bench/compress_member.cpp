// Benchmark program: adds files to a packet (created when missing), timed as
// a whole process by compress_member.sh and add_small.sh.
#include <cstdio>
#include <string>

#include "engine/packet_engine.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_compress_member PACKET FILE...\n");
    return 2;
  }
  PacketEngine engine;
  engine.OptionsOn(optStripPaths);
  for (int i = 2; i < argc && engine.PacketStatus == 0; ++i) {
    engine.OpenPacket(argv[1]);
    if (engine.PacketStatus == 2) engine.CreatePacket(argv[1]);
    if (engine.PacketStatus == 0) engine.AddFile(argv[i]);
    engine.ClosePacket();
  }
  if (engine.PacketStatus != 0) std::fprintf(stderr, "%s: status %u\n", argv[1], engine.PacketStatus);
  return engine.PacketStatus == 0 ? 0 : 1;
}
