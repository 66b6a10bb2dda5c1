// The encoder: one read of the source, one block text built in memory and
// one write per block.
#include "kd5817/block_encoder.h"

#include <algorithm>
#include <new>
#include <vector>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_time.h"
#include "kd5817/block_codec.h"
#include "kd5817/block_crc.h"
#include "kd5817/error_report.h"
#include "kd5817/group_runs.h"
#include "kd5817/number_text.h"
#include "kd5817/prompts.h"
#include "kd5817/source_file.h"

namespace kd {
namespace {

// Turns an open source file into text blocks, in one output file or one per block. PrepareEncoding
// must run first: it fixes size, geometry, block count and hex mode in the plan and creates the
// first output file. EncodeBlocks then reads, checksums and writes block by block, and when
// splitting has NextSplitFile swap run.output from block 2 on. Errors do not come back as values:
// ReportError throws StopRun, so code after a reported failure never runs.
void CreateOutput(KdRun& run, const std::string& name) {
  run.outputName = name;
  run.outputShown = host::ShownPath(name);
  if (host::DosError error = run.output.Create(name)) ReportError(run, error, run.outputShown);
}

// Later split files replace existing ones without a question, but never the
// source itself (a source named like FOO.X02 would be cut short mid-read).
void NextSplitFile(KdRun& run, int blockNumber, bool hex) {
  // The closing comes first because run.output is used again for the next file, and the message
  // still needs the old outputShown, which CreateOutput replaces.
  if (host::DosError error = run.output.Close()) ReportError(run, error, run.outputShown);
  std::string name = run.baseName + SplitExtension(blockNumber, hex);
  if (FullDosPath(name) == run.sourcePath) ReportError(run, code::kCannotOverwriteSource, "");
  CreateOutput(run, name);
}

}  // namespace

EncodingPlan PrepareEncoding(KdRun& run) {
  int64_t size = 0;
  if (host::DosError error = run.source.Size(size)) ReportError(run, error, run.sourceShown);
  // Up to this limit the size also fits the header's six-digit size field, since hex mode takes
  // over above 999999.
  if (size > kLargestEncodableSize) ReportError(run, code::kTooLarge, run.sourceShown);

  EncodingPlan plan;
  HeaderFields& f = plan.fields;
  f.delimiter = run.options.delimiter;
  f.cols = run.options.cols;
  f.rows = run.options.rows;
  f.size = size;
  plan.bytesPerBlock = BytesPerBlock(f.cols, f.rows);
  // Rounds up so that a partial block counts: at 72 x 85 a block holds 84 * 72 / 4 * 3 = 4536
  // bytes, so 10000 bytes give 14535 / 4536 = 3 blocks.
  int64_t blocks = (size + plan.bytesPerBlock - 1) / plan.bytesPerBlock;
  // A split encoding that needs just one block is written as a plain .XX file.
  plan.split = run.options.mode == Mode::EncodeSplit && blocks > 1;
  if (blocks > kMaxBlocks) ReportError(run, code::kBlocksTooSmall, run.sourceShown);
  f.blockTotal = static_cast<int>(blocks);
  f.hex = blocks > kHexModeBlocks || size > kHexModeSize;
  // BlockDetail reads this copy, so that messages number blocks the way the headers do.
  run.hexMode = f.hex;

  uint32_t packed = 0;
  if (host::DosError error = run.source.GetDateTime(packed)) ReportError(run, error, run.sourceShown);
  host::LocalDateTime date = host::UnpackDateTime(packed);
  f.day = date.day;
  f.month = date.month;
  f.year = date.year;
  f.baseName = run.baseName;
  f.extension = run.extension;

  std::string name = run.baseName + (plan.split ? SplitExtension(1, f.hex) : std::string(".XX"));
  // Only this first name is asked about. Nothing has been created yet, so answering N leaves the
  // existing file as it was.
  if (IsExistingFile(name)) {
    run.console.NewLine();
    run.console.Question(name + " already exists. Overwrite? [Y/N] ", run.keys.FromTerminal());
    std::optional<char> answer = AskKey(run.console, run.keys, false);
    if (!answer) ReportError(run, code::kEndOfInput, "");
    if (*answer == 'N') {
      run.console.NewLine();
      run.console.Line("ENCODING ABORTED");
      throw StopRun{0};
    }
    // Reached only after agreeing to overwrite; creating the output would otherwise truncate the
    // very file about to be read. Both sides are upper-cased, so names differing only in case
    // count as the same file.
    if (UpperCase(name) == UpperCase(run.baseName + run.extension))
      ReportError(run, code::kCannotOverwriteSource, "");
  }
  CreateOutput(run, name);
  return plan;
}

void EncodeBlocks(KdRun& run, EncodingPlan& plan) {
  const HeaderFields& f = plan.fields;
  const size_t bytesPerBlock = static_cast<size_t>(plan.bytesPerBlock);
  std::vector<uint8_t> bytes;
  std::vector<char> text;
  try {
    bytes.resize(bytesPerBlock + 3 + kEncodeReadAhead);
    text.resize(BlockTextCapacity(bytesPerBlock + 3, f.cols));
  } catch (const std::bad_alloc&) {
    ReportError(run, code::kNoMemory, "");
  }
  run.console.NewLine();
  run.console.Line("ENCODING BLOCK");
  // Built once; each round of the loop patches only the CRC and block number.
  std::string header = BuildHeader(f);
  int64_t consumed = 0;
  // A full block is a multiple of 3 bytes, so rounding can change only the last one. With 10000
  // bytes the blocks take 4536, 4536 and 928, the last rounded to 930; consumed ends at 10002,
  // which still stops the loop.
  for (int block = 1; consumed < f.size; ++block) {
    // Only what the header's size promises is read, even if the file grows meanwhile.
    size_t wanted = static_cast<size_t>(std::min<int64_t>(plan.bytesPerBlock, f.size - consumed));
    size_t got = 0;
    if (host::DosError error = run.source.Read(bytes.data(), wanted, got)) ReportError(run, error, run.sourceShown);
    // A file that shrank since its size was taken would encode as garbage.
    if (got != wanted) ReportError(run, code::kDiskReadError, run.sourceShown);
    // Only the last block's group is padded, with zeros.
    size_t rounded = RoundUpToGroup(got);
    std::fill(bytes.begin() + static_cast<ptrdiff_t>(got), bytes.begin() + static_cast<ptrdiff_t>(rounded), 0);
    run.console.Write(PadLeft(BlockNumberText(block, f.hex), 4, ' '));
    // The CRC covers the zero padding too, and must be in the header before WriteBlockText copies
    // it into the text.
    SetHeaderBlock(header, BlockCrc(bytes.data(), rounded), block, f.hex);
    size_t length = WriteBlockText(bytes.data(), rounded, f.cols, header, EndLine(f.delimiter, block, f.hex), text.data());
    // Switching files only after the block was read and built means a source error leaves no empty
    // split file behind.
    if (plan.split && block >= 2) NextSplitFile(run, block, f.hex);
    if (host::DosError error = run.output.Write(text.data(), length)) ReportError(run, error, run.outputShown);
    consumed += static_cast<int64_t>(rounded);
  }
  run.console.NewLine();
}

}  // namespace kd
