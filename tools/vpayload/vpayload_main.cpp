// vpayload SNIPPETS UPDATER OUTPUT: builds the payload packet from the
// folders of SNIPPETS (one per target packet) and writes OUTPUT, a copy of
// the updater UPDATER carrying it: the updater to distribute.
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "textutil/files.h"
#include "tools/vpayload/payload_builder.h"

namespace {

constexpr int kExitUsage = 2;
constexpr char kUsage[] =
    "usage: vpayload SNIPPETS UPDATER OUTPUT\n"
    "Writes OUTPUT, a copy of the updater UPDATER that carries the snippets of\n"
    "SNIPPETS: one folder per target packet (CRT or CRT.VSK for CRT.VSK), each\n"
    "file starting with its VESK=author,subject,keywords line.\n"
    "exit codes: 0 written, 1 a snippet or folder refused (nothing written), 2 usage error\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 4) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string sourceDir = argv[1], updater = argv[2], output = argv[3];
  std::unique_ptr<console::Console> con = console::Console::ForProgram();
  PacketEngine engine;
  engine.SetLineOutput([](std::string_view) {});
  vesk::RunState run(engine, *con);
  const std::string packet = output + ".VSK";
  const vpayload::BuildResult built = vpayload::BuildPayload(run, sourceDir, packet);
  for (const std::string& problem : built.problems) std::fprintf(stderr, "vpayload: %s\n", problem.c_str());
  if (!built.ok) return 1;
  std::string problem;
  const bool appended = vpayload::AppendPayload(updater, packet, output, problem);
  textutil::DeleteFile(packet);
  if (!appended) {
    std::fprintf(stderr, "vpayload: %s\n", problem.c_str());
    return 1;
  }
  std::printf("%s: %d snippets\n", output.c_str(), built.members);
  return 0;
}
