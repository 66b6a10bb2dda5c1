// The header scan. Consecutive chunks overlap by one header line with its
// line end, and a match is taken only from the chunk where it starts before
// that overlap, so a header at a chunk edge is seen exactly once.
#include "kd5817/header_scan.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "kd5817/error_report.h"

namespace kd {
namespace {

bool ValidGeometry(const ParsedHeader& h) {
  return h.cols && h.rows && *h.cols >= kMinCols && *h.cols <= kMaxCols && *h.cols % 4 == 0 &&
         *h.rows >= kMinRows && *h.rows <= kMaxRows;
}

void ReadChunk(KdRun& run, TextSource& text, int64_t offset, ScanChunk& chunk) {
  const std::string_view whole = text.Whole();
  if (!whole.empty()) {
    const size_t at = std::min(static_cast<size_t>(offset), whole.size());
    chunk.data = reinterpret_cast<const uint8_t*>(whole.data()) + at;
    chunk.got = std::min(chunk.capacity, whole.size() - at);
    return;
  }
  chunk.data = chunk.buffer.data();
  if (host::DosError error = text.ReadAt(offset, chunk.buffer.data(), chunk.buffer.size(), chunk.got))
    ReportError(run, error, run.sourceShown);
}

// Checks one header and enters it into the tables.
void TakeHeader(KdRun& run, ScanResult& scan, std::string_view line, int64_t fileOffset) {
  const int ordinal = ++scan.headers;
  ParsedHeader h = ParseHeader(line);
  run.hexMode = h.hex;
  if (!h.size || *h.size < 1) ReportError(run, code::kInvalidSize, BlockDetail(run, ordinal), 2);
  // The tables hold blocks 1 to 255 only.
  if (!h.blockNumber || !h.blockTotal || *h.blockNumber < 1 || *h.blockTotal < 1 || *h.blockTotal > kMaxBlocks)
    ReportError(run, code::kInvalidBlockNumber, BlockDetail(run, ordinal), 2);
  if (*h.blockNumber > *h.blockTotal) ReportError(run, code::kNumberAboveTotal, BlockDetail(run, ordinal), 2);
  if (!ValidGeometry(h)) ReportError(run, code::kInvalidGeometry, BlockDetail(run, ordinal), 2);

  const int number = static_cast<int>(*h.blockNumber);
  scan.blocks.crc[number] = h.crc && *h.crc <= 0xFFFF ? static_cast<int32_t>(*h.crc) : kNoCrc;
  ++scan.blocks.occurrences[number];
  if (scan.blocks.position[number] == 0) scan.blocks.position[number] = fileOffset + 1;

  const int cols = static_cast<int>(*h.cols), rows = static_cast<int>(*h.rows);
  if (ordinal == 1) {
    scan.size = *h.size;
    scan.dateText = h.dateText;
    scan.cols = cols;
    scan.rows = rows;
    scan.nameField = h.nameField;
    scan.blockTotal = static_cast<int>(*h.blockTotal);
    return;
  }
  auto remember = [number](int& mismatch, bool differs) {
    if (differs && mismatch == 0) mismatch = number;
  };
  remember(scan.sizeMismatch, static_cast<int64_t>(*h.size) != scan.size);
  remember(scan.dateMismatch, h.dateText != scan.dateText);
  // Both numbers, not only the text size they give: equal products of other
  // geometries would hold different byte counts.
  remember(scan.geometryMismatch, cols != scan.cols || rows != scan.rows);
  remember(scan.nameMismatch, h.nameField != scan.nameField);
}

}  // namespace

std::string ScanForIdentifier(KdRun& run, TextSource& text, ScanChunk& chunk) {
  run.console.NewLine();
  run.console.Write("SCANNING FOR BLOCK IDENTIFIER");
  chunk.capacity = static_cast<size_t>(std::min<int64_t>(text.Size(), kScanChunk));
  if (host::DosError error = text.Load()) ReportError(run, error, run.sourceShown);
  try {
    if (text.Whole().empty()) chunk.buffer.resize(chunk.capacity);
  } catch (const std::bad_alloc&) {
    ReportError(run, code::kNoMemory, "", 2);
  }
  ReadChunk(run, text, 0, chunk);
  std::string_view bytes(reinterpret_cast<const char*>(chunk.data), chunk.got);
  std::string delimiters = std::string(1, kDefaultDelimiter) + std::string(kAlternativeDelimiters);
  for (std::string_view word : {kIdentifierWord, kPreviousIdentifierWord}) {
    for (char delimiter : delimiters) {
      std::string identifier = delimiter + std::string(word);
      if (bytes.find(identifier) != std::string_view::npos) {
        run.console.Line("  OK");
        return identifier;
      }
    }
  }
  run.console.NewLine();
  ReportError(run, code::kIdentifierNotFound, "");
}

ScanResult ScanHeaders(KdRun& run, TextSource& text, const std::string& identifier, ScanChunk& chunk) {
  run.console.Write("SCANNING FOR BLOCK HEADERS");
  ScanResult scan;
  scan.identifier = identifier;
  const int64_t fileSize = text.Size();
  int64_t chunkStart = 0;
  for (;;) {
    const size_t got = chunk.got;
    // A short read is the end too, should the file have shrunk meanwhile.
    const bool last = got < chunk.capacity || chunkStart + static_cast<int64_t>(got) >= fileSize;
    // Matches starting before `limit` belong to this chunk; in the last one the
    // header and its line end must lie wholly in the file.
    const size_t limit = got < kHeaderWithLineEnd ? 0 : got - kHeaderWithLineEnd + (last ? 1 : 0);
    std::string_view bytes(reinterpret_cast<const char*>(chunk.data), got);
    for (size_t at = bytes.find(identifier); at != std::string_view::npos && at < limit;
         at = bytes.find(identifier, at + kHeaderWithLineEnd)) {
      TakeHeader(run, scan, bytes.substr(at, kHeaderLength), chunkStart + static_cast<int64_t>(at));
    }
    if (last) break;
    chunkStart += static_cast<int64_t>(got - kHeaderWithLineEnd);
    ReadChunk(run, text, chunkStart, chunk);
  }
  chunk.buffer.clear();
  chunk.buffer.shrink_to_fit();
  if (scan.headers == 0) {
    // Only an identifier without a whole header after it.
    run.console.NewLine();
    ReportError(run, code::kIdentifierNotFound, "");
  }
  run.console.Line("     OK");
  scan.blockBytes = static_cast<size_t>(BytesPerBlock(scan.cols, scan.rows));
  scan.readLength = static_cast<size_t>(4 * scan.rows + (scan.cols + 2) * (scan.rows - 1) + 128);
  return scan;
}

}  // namespace kd
