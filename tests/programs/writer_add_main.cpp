// Test program: adds one file to a packet slowly, writing "o" at each
// progress step, so that a test can kill or stop it in the middle of the
// rewrite.
#include <unistd.h>

#include <cstdio>

#include "engine/packet_engine.h"
#include "host/stop_signals.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: writer_add PACKET FILE\n");
    return 2;
  }
  host::InstallSignalPath();
  PacketEngine engine;
  engine.OpenPacket(argv[1]);
  if (engine.PacketStatus == 2) engine.CreatePacket(argv[1]);
  if (engine.PacketStatus != 0) return 1;
  engine.SetProgressHook([](uint32_t done, uint32_t) {
    if (done > 0) {
      if (write(STDOUT_FILENO, "o", 1) != 1) return false;
      usleep(2000);
    }
    return true;
  });
  engine.AddFile(argv[2]);
  return engine.PacketStatus == 0 ? 0 : 1;
}
