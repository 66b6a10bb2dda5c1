// Every way out after the source is open passes through the clean-up, which
// may itself decide the exit code (a failed close, an erased output).
#include "kd5817/run_sequence.h"

#include "host/stop_signals.h"
#include "kd5817/block_decoder.h"
#include "kd5817/block_encoder.h"
#include "kd5817/cleanup.h"
#include "kd5817/source_file.h"
#include "kd5817/text_source.h"

namespace kd {

int RunSequence(KdRun& run) {
  int exitCode = 0;
  try {
    OpenSource(run);
    if (IsEncoding(run.options.mode)) {
      EncodingPlan plan = PrepareEncoding(run);
      EncodeBlocks(run, plan);
    } else {
      int64_t size = 0;
      run.source.Size(size);
      FileTextSource text(run.source, size);
      DecodeFile(run, text);
      if (run.blockFailed) exitCode = 1;  // a test that found a fault tells a script so
    }
  } catch (const StopRun& stop) {
    exitCode = stop.exitCode;
  }
  if (std::optional<int> cleanupCode = Cleanup(run)) exitCode = *cleanupCode;
  host::ExitIfStopRequested();  // a stop ends the run as the signal would, after the clean-up
  return exitCode;
}

}  // namespace kd
