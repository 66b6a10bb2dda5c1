// The indexed text file: block reads with the end-of-file mark, the line
// reader over the buffer, byte positioning and the line index.
#include "viewer/indexed_text_file.h"

#include <algorithm>
#include <cstring>

#include "host/dos_path.h"
#include "textutil/soft_memory.h"

namespace viewer {
namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kEndOfFileMark = 26;

// The first line end in [from, end): a carriage return or a line feed.
const uint8_t* FindLineEnd(const uint8_t* from, const uint8_t* end) {
  const auto* cr = static_cast<const uint8_t*>(std::memchr(from, kCarriageReturn, size_t(end - from)));
  const auto* lf = static_cast<const uint8_t*>(std::memchr(from, kLineFeed, size_t((cr ? cr : end) - from)));
  return lf != nullptr ? lf : cr;
}

// Line ends found ahead through a block, each byte looked at once: the
// next carriage return and the next line feed are kept until passed.
class LineEndScan {
 public:
  explicit LineEndScan(const uint8_t* end) : end_(end) {}
  const uint8_t* Next(const uint8_t* from) {
    if (cr_ < from) cr_ = Find(from, kCarriageReturn);
    if (lf_ < from) lf_ = Find(from, kLineFeed);
    return std::min(cr_, lf_);
  }
  const uint8_t* End() const { return end_; }

 private:
  const uint8_t* Find(const uint8_t* from, uint8_t byte) const {
    const auto* found = static_cast<const uint8_t*>(std::memchr(from, byte, size_t(end_ - from)));
    return found != nullptr ? found : end_;
  }
  const uint8_t* end_;
  const uint8_t* cr_ = nullptr;
  const uint8_t* lf_ = nullptr;
};

}  // namespace

void IndexedTextFile::SoftFree::operator()(void* pointer) const {
  textutil::ReleaseMem(pointer, size);
}

bool IndexedTextFile::AllocateBuffer(size_t requestedBlockSize) {
  // The largest block that can be had, as long as it is more than a line.
  size_t blockSize = requestedBlockSize;
  void* buffer = nullptr;
  while (blockSize >= kMinBlockSize && (buffer = textutil::TryGetMem(blockSize)) == nullptr)
    blockSize /= 2;
  if (buffer == nullptr) return false;
  buffer_ = SoftBlock<uint8_t>(static_cast<uint8_t*>(buffer), SoftFree{blockSize});
  blockSize_ = blockSize;
  return true;
}

bool IndexedTextFile::IndexFile(int64_t size) {
  const uint64_t entries = uint64_t(size) / blockSize_ + 1;
  if (entries > kMaxIndexEntries) return false;
  size_ = uint32_t(size);
  indexEntries_ = size_t(entries);
  return BuildIndex();
}

std::unique_ptr<IndexedTextFile> IndexedTextFile::Open(const std::string& name,
                                                       size_t requestedBlockSize) {
  std::unique_ptr<IndexedTextFile> text(new IndexedTextFile);
  if (!text->AllocateBuffer(requestedBlockSize)) return nullptr;
  const size_t blockSize = text->blockSize_;
  text->blockSize_ = 0;  // closed until the file is open
  text->name_ = host::FullPath(name).substr(0, kMaxNameLength);

  text->status = TextFileStatus(text->file_.Open(name, host::OpenMode::ReadOnly));
  int64_t size = 0;
  if (text->status == text_status::kOk) text->status = TextFileStatus(text->file_.Size(size));
  if (text->status != text_status::kOk) return text;
  text->blockSize_ = blockSize;
  if (!text->IndexFile(size)) return nullptr;
  return text;
}

std::unique_ptr<IndexedTextFile> IndexedTextFile::OpenText(std::string bytes, const std::string& name,
                                                           size_t requestedBlockSize) {
  std::unique_ptr<IndexedTextFile> text(new IndexedTextFile);
  if (!text->AllocateBuffer(requestedBlockSize)) return nullptr;
  text->name_ = name.substr(0, kMaxNameLength);
  text->inMemory_ = true;
  text->text_ = std::move(bytes);
  if (!text->IndexFile(int64_t(text->text_.size()))) return nullptr;
  return text;
}

host::DosError IndexedTextFile::ReadSource(uint8_t* into, size_t count, size_t& got) {
  if (!inMemory_) return file_.Read(into, count, got);
  const size_t at = std::min(textPosition_, text_.size());
  got = std::min(count, text_.size() - at);
  std::memcpy(into, text_.data() + at, got);
  textPosition_ = at + got;
  return status::kOk;
}

host::DosError IndexedTextFile::SeekSource(int64_t position) {
  if (!inMemory_) return file_.Seek(position);
  textPosition_ = size_t(position);
  return status::kOk;
}

IndexedTextFile::~IndexedTextFile() { Close(); }

bool IndexedTextFile::BuildIndex() {
  void* index = textutil::TryGetMem(indexEntries_ * sizeof(IndexEntry));
  if (index == nullptr) return false;
  index_ = SoftBlock<IndexEntry>(static_cast<IndexEntry*>(index),
                                 SoftFree{indexEntries_ * sizeof(IndexEntry)});
  index_[0] = IndexEntry{1, 0};
  indexUsed_ = 1;
  CountLines();
  // A read error stays for the caller to see; the index holds what was counted.
  if (status == text_status::kEndOfFile) Rewind();
  currentLine_ = 0;
  return true;
}

// Counts the lines ReadLine would read, a block at a time, without copying
// them: a line ends at a carriage return, a line feed, or the pair of both
// (also when the pair straddles two blocks), and the text after the last
// end is a line when anything is left of it. About one entry per block: the
// first line to start after the reader has moved into a new block, at the
// offset after its predecessor's whole line end.
void IndexedTextFile::CountLines() {
  auto entryDue = [this] { return blockNumber_ > indexUsed_ && indexUsed_ < indexEntries_; };
  bool lineHasText = false;
  // A carriage return ended the last block; its entry, if one was made
  // there, moves past a line feed that starts the next block.
  bool afterCarriageReturn = false;
  IndexEntry* entryAtBlockEnd = nullptr;
  while (true) {
    const TextFileStatus read = ReadBlock();
    if (read != text_status::kOk) {
      if (read == text_status::kEndOfFile && lineHasText) {
        ++lineCount_;
        if (entryDue()) index_[indexUsed_++] = IndexEntry{lineCount_ + 1, Position()};
      }
      status = read;
      return;
    }
    const uint8_t* const start = buffer_.get();
    LineEndScan scan(start + bytesValid_);
    const uint8_t* chunk = start;
    if (afterCarriageReturn && *chunk == kLineFeed) {
      ++chunk;
      if (entryAtBlockEnd != nullptr) ++entryAtBlockEnd->offset;
    }
    afterCarriageReturn = false;
    entryAtBlockEnd = nullptr;
    for (const uint8_t* lineEnd; (lineEnd = scan.Next(chunk)) != scan.End();) {
      ++lineCount_;
      lineHasText = false;
      chunk = lineEnd + 1;
      if (*lineEnd == kCarriageReturn) {
        if (chunk == scan.End()) afterCarriageReturn = true;
        else if (*chunk == kLineFeed) ++chunk;
      }
      if (entryDue()) {
        cursor_ = size_t(chunk - start);
        index_[indexUsed_] = IndexEntry{lineCount_ + 1, Position()};
        if (afterCarriageReturn) entryAtBlockEnd = &index_[indexUsed_];
        ++indexUsed_;
      }
    }
    if (chunk < scan.End()) lineHasText = true;
    cursor_ = bytesValid_;
    bytesLeft_ = 0;
  }
}

TextFileStatus IndexedTextFile::ReadBlock() {
  const uint32_t blockStart = blockNumber_ * uint32_t(blockSize_);
  size_t got = 0;
  cursor_ = 0;
  bytesLeft_ = bytesValid_ = 0;
  // The file is read as it was at open: a file that grows, or a device
  // without an end, cannot keep the count going past the size seen then.
  const size_t wanted = blockStart < size_ ? std::min<size_t>(blockSize_, size_ - blockStart) : 0;
  if (wanted == 0) return text_status::kEndOfFile;
  if (host::DosError error = ReadSource(buffer_.get(), wanted, got)) return TextFileStatus(error);
  if (got == 0) return text_status::kEndOfFile;
  ++blockNumber_;
  // The mark is dropped only as the file's last byte: one at the end of a
  // block inside the file is text like any other byte.
  if (buffer_[got - 1] == kEndOfFileMark && blockStart + got == size_) --got;
  if (got == 0) return text_status::kEndOfFile;
  bytesValid_ = bytesLeft_ = got;
  return text_status::kOk;
}

void IndexedTextFile::AppendChunk(const uint8_t* chunk, size_t count) {
  const size_t room = kMaxLineLength - line_.size();
  line_.append(reinterpret_cast<const char*>(chunk), std::min(count, room));
}

void IndexedTextFile::ReadLine() {
  line_.clear();
  if (blockSize_ == 0) {
    status = text_status::kZeroBlockSize;
    return;
  }
  while (true) {
    if (bytesLeft_ == 0) {
      const TextFileStatus read = ReadBlock();
      if (read != text_status::kOk) {
        // A last line without a line end still counts.
        status = read == text_status::kEndOfFile && !line_.empty() ? text_status::kOk : read;
        return;
      }
    }
    // The line feed of a CR LF pair, also when the pair straddles two blocks.
    if (afterCarriageReturn_ && buffer_[cursor_] == kLineFeed) {
      ++cursor_;
      --bytesLeft_;
    }
    afterCarriageReturn_ = false;
    const uint8_t* start = buffer_.get() + cursor_;
    const uint8_t* end = FindLineEnd(start, start + bytesLeft_);
    const size_t count = end != nullptr ? size_t(end - start) : bytesLeft_;
    AppendChunk(start, count);
    if (end != nullptr) {
      afterCarriageReturn_ = *end == kCarriageReturn;
      cursor_ += count + 1;
      bytesLeft_ -= count + 1;
      status = text_status::kOk;
      return;
    }
    cursor_ += count;
    bytesLeft_ = 0;
  }
}

uint8_t IndexedTextFile::ReadChar() {
  if (blockSize_ == 0) {
    status = text_status::kZeroBlockSize;
    return 0;
  }
  if (bytesLeft_ == 0) {
    status = ReadBlock();
    if (status != text_status::kOk) return 0;
  }
  --bytesLeft_;
  status = text_status::kOk;
  return buffer_[cursor_++];
}

void IndexedTextFile::Seek(uint32_t offset) {
  if (blockSize_ == 0) {
    status = text_status::kZeroBlockSize;
    return;
  }
  const uint32_t block = offset / uint32_t(blockSize_) + 1;
  const size_t within = offset % blockSize_;
  if (block != blockNumber_ || bytesValid_ == 0) {
    blockNumber_ = block - 1;
    if (host::DosError error = SeekSource(int64_t(blockNumber_) * int64_t(blockSize_))) {
      status = TextFileStatus(error);
      return;
    }
    const TextFileStatus read = ReadBlock();
    if (read != text_status::kOk) {
      status = read;
      return;
    }
  }
  if (within >= bytesValid_) {
    status = text_status::kReadPastEnd;
    return;
  }
  cursor_ = within;
  bytesLeft_ = bytesValid_ - within;
  // Entries and rewinds point at the start of a line, never inside a pair.
  afterCarriageReturn_ = false;
  status = text_status::kOk;
}

uint32_t IndexedTextFile::Position() const {
  if (blockNumber_ == 0) return 0;
  return (blockNumber_ - 1) * uint32_t(blockSize_) + uint32_t(cursor_);
}

void IndexedTextFile::GotoLine(uint32_t n) {
  if (n == 0 || n > lineCount_) {
    status = text_status::kReadPastEnd;
    return;
  }
  if (n == currentLine_ + 1) {
    // Sequential reading is not re-positioned.
    ReadLine();
    ++currentLine_;
  } else {
    // The last recorded entry that starts at or before line n.
    const IndexEntry* first = index_.get() + 1;
    const IndexEntry* last = index_.get() + indexUsed_;
    const IndexEntry* above =
        std::lower_bound(first, last, n, [](const IndexEntry& e, uint32_t line) { return e.line < line; });
    const IndexEntry& start = *(above - 1);
    Seek(start.offset);
    if (status == text_status::kOk) ReadLine();
    currentLine_ = start.line;
  }
  while (status == text_status::kOk && currentLine_ < n) {
    ReadLine();
    ++currentLine_;
  }
}

void IndexedTextFile::Close() {
  index_.reset();
  buffer_.reset();
  blockSize_ = cursor_ = bytesLeft_ = bytesValid_ = 0;
  blockNumber_ = 0;
  afterCarriageReturn_ = false;
  indexEntries_ = indexUsed_ = 0;
  lineCount_ = currentLine_ = 0;
  line_.clear();
  file_.Close();
  text_.clear();
  textPosition_ = 0;
}

}  // namespace viewer
