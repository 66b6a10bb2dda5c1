// KD5817: encodes any file into blocks of printable text, and decodes or
// tests such text. Every way out after the source is open runs the clean-up.
#include <string>
#include <vector>

#include "encoder/block_decoder.h"
#include "encoder/block_encoder.h"
#include "encoder/cleanup.h"
#include "encoder/command_line.h"
#include "encoder/console.h"
#include "encoder/kd_run.h"
#include "encoder/source_file.h"
#include "encoder/stdin_key_source.h"

int main(int argc, char** argv) {
  kd::InstallSignalHandlers();
  kd::Console console;
  kd::StdinKeySource keys;
  kd::KdRun run(console, keys);

  std::optional<kd::Options> options = kd::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    console.Write(kd::UsageText());
    return 0;
  }
  run.options = *options;
  int exitCode = 0;
  try {
    kd::OpenSource(run);
    if (kd::IsEncoding(run.options.mode)) {
      kd::EncodingPlan plan = kd::PrepareEncoding(run);
      kd::EncodeBlocks(run, plan);
    } else {
      int64_t size = 0;
      run.source.Size(size);
      kd::FileTextSource text(run.source, size);
      kd::DecodeFile(run, text);
    }
  } catch (const kd::StopRun& stop) {
    exitCode = stop.exitCode;
  }
  if (std::optional<int> cleanupCode = kd::Cleanup(run)) exitCode = *cleanupCode;
  return exitCode;
}
