// CheckBlocks: header mismatches in a fixed order, so only the first is
// shown, then the block total against the size, then the block list.
#include "kd5817/block_check.h"

#include "kd5817/error_report.h"

namespace kd {

size_t BlockByteCount(const ScanResult& scan, int block) {
  if (block < scan.blockTotal) return scan.blockBytes;
  return static_cast<size_t>(scan.size - int64_t{scan.blockTotal - 1} * static_cast<int64_t>(scan.blockBytes));
}

void CheckBlocks(KdRun& run, const ScanResult& scan) {
  run.console.Write("CHECKING FOR BLOCK ERRORS");
  if (scan.sizeMismatch) ReportError(run, code::kSizesDiffer, BlockDetail(run, scan.sizeMismatch), 2);
  if (scan.dateMismatch) ReportError(run, code::kDatesDiffer, BlockDetail(run, scan.dateMismatch), 2);
  if (scan.geometryMismatch) ReportError(run, code::kGeometriesDiffer, BlockDetail(run, scan.geometryMismatch), 2);
  if (scan.nameMismatch) ReportError(run, code::kNamesDiffer, BlockDetail(run, scan.nameMismatch), 2);
  // Exactly as many blocks as the size needs: otherwise the last block's
  // size is unknown and a decode would look for blocks beyond the tables.
  const int64_t bytes = static_cast<int64_t>(scan.blockBytes);
  if (scan.size > int64_t{scan.blockTotal} * bytes || scan.size <= int64_t{scan.blockTotal - 1} * bytes)
    ReportError(run, code::kTotalDoesNotFitSize, BlockDetail(run, scan.blockTotal), 2);

  int faulty = 0;
  for (int block = 1; block <= scan.blockTotal; ++block)
    if (scan.blocks.occurrences[block] != 1) ++faulty;
  if (faulty == 0) {
    run.console.Line("      OK");
    return;
  }
  run.console.Line("     FAIL");
  run.console.NewLine();
  for (int block = 1; block <= scan.blockTotal; ++block) {
    int seen = scan.blocks.occurrences[block];
    if (seen > 1) run.console.Line("DUPLICATE BLOCK " + BlockDetail(run, block));
    if (seen == 0) run.console.Line("  MISSING BLOCK " + BlockDetail(run, block));
  }
  if (run.options.mode == Mode::Decode) throw StopRun{1};
  run.blockFailed = true;  // the test goes on with the blocks it has
}

}  // namespace kd
