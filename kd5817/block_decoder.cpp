// Decoding block by block in ascending number, from each block's first
// header on, whatever order the blocks stand in within the text.
#include "kd5817/block_decoder.h"

#include <algorithm>
#include <new>
#include <vector>

#include "kd5817/block_check.h"
#include "kd5817/block_codec.h"
#include "kd5817/block_crc.h"
#include "kd5817/decoded_output.h"
#include "kd5817/error_report.h"
#include "kd5817/header_scan.h"
#include "kd5817/number_text.h"

namespace kd {
namespace {

void DecodeBlocks(KdRun& run, TextSource& text, const ScanResult& scan) {
  const bool decoding = run.options.mode == Mode::Decode;
  run.console.NewLine();
  run.console.Line(decoding ? "DECODING BLOCK" : "TESTING BLOCK");
  // A text in memory is decoded where it lies; otherwise each block's text
  // is read from its first header on.
  const std::string_view whole = text.Whole();
  std::vector<uint8_t> textBuffer, bytes;
  try {
    if (whole.empty()) textBuffer.resize(scan.readLength);
    bytes.resize(RoundUpToGroup(scan.blockBytes));
  } catch (const std::bad_alloc&) {
    ReportError(run, code::kNoMemory, "");
  }
  int64_t written = 0;
  for (int block = 1; block <= scan.blockTotal; ++block) {
    if (decoding && written >= scan.size) break;
    if (scan.blocks.occurrences[block] != 1) continue;
    const size_t at = static_cast<size_t>(scan.blocks.position[block] - 1);
    const uint8_t* blockText = textBuffer.data();
    size_t got = 0;
    if (!whole.empty()) {
      blockText = reinterpret_cast<const uint8_t*>(whole.data()) + at;
      got = std::min(scan.readLength, whole.size() - at);
    } else if (host::DosError error = text.ReadAt(static_cast<int64_t>(at), textBuffer.data(), textBuffer.size(), got)) {
      ReportError(run, error, run.sourceShown);
    }
    run.console.Write(PadLeft(BlockDetail(run, block), 4, ' '));
    const size_t count = BlockByteCount(scan, block);
    size_t decoded = DecodeBlockData(blockText, got, kHeaderWithLineEnd, count, scan.cols, bytes.data());
    bool good = BlockCrc(bytes.data(), decoded) == scan.blocks.crc[block];
    if (!decoding) {
      run.console.Line(good ? " CRC OK" : " CRC FAILED");
      run.blockFailed = run.blockFailed || !good;
      continue;
    }
    if (!good) {
      run.eraseOutput = true;
      ReportError(run, code::kCrcFailure, BlockDetail(run, block), 2);
    }
    if (host::DosError error = run.decoded.File().Write(bytes.data(), count)) ReportError(run, error, run.outputShown);
    written += static_cast<int64_t>(count);
  }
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
