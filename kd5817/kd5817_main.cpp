// KD5817: encodes any file into blocks of printable text, and decodes or
// tests such text.
#include <optional>
#include <string>
#include <vector>

#include "host/standard_output.h"
#include "kd5817/command_line.h"
#include "kd5817/kd_run.h"
#include "kd5817/run_sequence.h"
#include "kd5817/run_text.h"
#include "kd5817/stdin_key_source.h"

int main(int argc, char** argv) {
  host::CheckStandardOutputAtExit("kd5817");
  kd::InstallSignalPath();
  kd::RunText console;
  kd::StdinKeySource keys;
  kd::KdRun run(console, keys);

  std::optional<kd::Options> options = kd::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    console.Write(kd::UsageText());
    return 0;
  }
  run.options = *options;
  return kd::RunSequence(run);
}
