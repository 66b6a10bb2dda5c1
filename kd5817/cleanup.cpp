// Cleanup: closes, dates and if need be erases; a failed close ends the run
// with 1 at once and without a message.
#include "kd5817/cleanup.h"

#include "host/cp437_text.h"
#include "host/dos_fs.h"

namespace kd {

namespace {

// The decoded file: dated on its own descriptor, then given its name; a
// damaged one is removed, and a file it was to replace stays as it was.
// A decode stopped part-way keeps its partial output only as a new file: it
// never takes the place of the file the operator agreed to replace.
std::optional<int> FinishDecoded(KdRun& run) {
  if (!run.decoded.File().IsOpen()) return std::nullopt;
  const std::string shownName = host::OutsideTextUtf8(run.outputName);
  if (run.eraseOutput) {
    run.decoded.Discard();
    run.console.NewLine();
    run.console.Line("OUTPUT FILE (" + shownName + ") ERASED");
    return 1;
  }
  if (!run.decodedWhole && run.decoded.Replaces()) {
    run.decoded.Discard();
    return std::nullopt;
  }
  if (run.decodedDateTime && run.decoded.File().SetDateTime(*run.decodedDateTime) != 0) {
    run.decoded.Commit();
    run.console.NewLine();
    run.console.Line("ERROR SETTING DECODED FILE DATE ATTRIBUTE");
    return 1;
  }
  if (run.decoded.Commit() != 0) return 1;
  return std::nullopt;
}

}  // namespace

std::optional<int> Cleanup(KdRun& run) {
  if (run.source.IsOpen() && run.source.Close() != 0) return 1;
  const Mode mode = run.options.mode;
  if (mode == Mode::Test) return std::nullopt;
  if (mode == Mode::Decode) return FinishDecoded(run);
  // A damaged output is erased even when its close failed.
  if (run.output.IsOpen() && run.output.Close() != 0 && !run.eraseOutput) return 1;
  if (run.eraseOutput) {
    run.console.NewLine();
    if (host::EraseFile(run.outputName) != 0) {
      run.console.Line("OUTPUT FILE (" + run.outputName + ") COULD NOT BE ERASED");
    } else {
      run.console.Line("OUTPUT FILE (" + run.outputName + ") ERASED");
    }
    return 1;
  }
  return std::nullopt;
}

}  // namespace kd
