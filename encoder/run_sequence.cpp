// Every way out after the source is open passes through the clean-up, which
// may itself decide the exit code (a failed close, an erased output).
#include "encoder/run_sequence.h"

#include "encoder/block_decoder.h"
#include "encoder/block_encoder.h"
#include "encoder/cleanup.h"
#include "encoder/source_file.h"
#include "encoder/text_source.h"
#include "host/stop_signals.h"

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
