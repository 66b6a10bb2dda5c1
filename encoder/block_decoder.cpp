// Decoding block by block in ascending number, one read per block from its
// first header, whatever order the blocks stand in within the text.
#include "encoder/block_decoder.h"

#include <algorithm>
#include <new>
#include <vector>

#include "encoder/block_check.h"
#include "encoder/block_codec.h"
#include "encoder/block_crc.h"
#include "encoder/decoded_output.h"
#include "encoder/error_report.h"
#include "encoder/header_scan.h"
#include "encoder/number_text.h"

namespace kd {
namespace {

// Decodes or tests a text in two stages: DecodeFile scans and checks the headers and, when
// decoding, opens the output; DecodeBlocks then uses the scan's positions to visit blocks in
// ascending number. Output is therefore written sequentially even if block 2 stands before block 1
// in the text.
void DecodeBlocks(KdRun& run, TextSource& text, const ScanResult& scan) {
  const bool decoding = run.options.mode == Mode::Decode;
  run.console.NewLine();
  run.console.Line(decoding ? "DECODING BLOCK" : "TESTING BLOCK");
  std::vector<uint8_t> textBuffer, bytes;
  try {
    textBuffer.resize(scan.readLength);
    // Rounded up because decoding yields whole groups of three bytes, so the last group may run
    // past the block's own byte count.
    bytes.resize(RoundUpToGroup(scan.blockBytes));
  } catch (const std::bad_alloc&) {
    ReportError(run, code::kNoMemory, "");
  }
  int64_t written = 0;
  for (int block = 1; block <= scan.blockTotal; ++block) {
    // In a test nothing is written, so this limit applies to decoding alone.
    if (decoding && written >= scan.size) break;
    // Skips a number that is absent or occurs more than once.
    if (scan.blocks.occurrences[block] != 1) continue;
    // After a short read, no characters of the previous block remain in the buffer.
    std::fill(textBuffer.begin(), textBuffer.end(), 0);
    size_t got = 0;
    // Recorded positions count from 1, file offsets from 0: position 1 is read at offset 0.
    if (host::DosError error = text.ReadAt(scan.blocks.position[block] - 1, textBuffer.data(), textBuffer.size(), got))
      ReportError(run, error, run.sourcePath);
    run.console.Write(PadLeft(BlockDetail(run, block), 4, ' '));
    const size_t count = BlockByteCount(scan, block);
    size_t decoded = DecodeBlockData(textBuffer.data(), got, kHeaderWithLineEnd, count, bytes.data());
    bool good = BlockCrc(bytes.data(), decoded) == scan.blocks.crc[block];
    if (!decoding) {
      run.console.Line(good ? " CRC OK" : " CRC FAILED");
      // One failure sticks for the whole test; later good blocks do not clear it.
      run.blockFailed = run.blockFailed || !good;
      continue;
    }
    if (!good) {
      // Set before reporting, so the flag already stands if the report ends the run.
      run.eraseOutput = true;
      ReportError(run, code::kCrcFailure, BlockDetail(run, block), 2);
    }
    if (host::DosError error = run.decoded.File().Write(bytes.data(), count)) ReportError(run, error, run.outputPath);
    written += static_cast<int64_t>(count);
  }
  // Stays false after a test, or when an exception leaves the loop early.
  run.decodedWhole = decoding;
  if (decoding) run.console.NewLine();
}

}  // namespace

void DecodeFile(KdRun& run, TextSource& text) {
  ScanChunk chunk;
  std::string identifier = ScanForIdentifier(run, text, chunk);
  ScanResult scan = ScanHeaders(run, text, identifier, chunk);
  CheckBlocks(run, scan);
  if (run.options.mode == Mode::Decode) {
    // The date is checked before the output is created, so that a bad date
    // never leaves an existing file truncated for nothing.
    std::optional<uint32_t> date = DecodeDate(scan.dateText);
    if (!date) ReportError(run, code::kBadDate, "");
    OpenOutput(run, scan);
    run.decodedDateTime = date;
  }
  DecodeBlocks(run, text, scan);
}

}  // namespace kd
