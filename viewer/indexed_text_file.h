// A read-only text file read through a private block buffer, with a line
// index built once at open so that going to any line is one seek and a short read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/dos_file.h"
#include "viewer/text_file_status.h"

namespace viewer {

class IndexedTextFile {
 public:
  static constexpr size_t kMaxLineLength = 255;
  static constexpr size_t kMaxIndexEntries = 8191;
  static constexpr size_t kMinBlockSize = 256;
  static constexpr size_t kMaxNameLength = 80;

  struct IndexEntry {
    uint32_t line;    // number of the line that starts at `offset`
    uint32_t offset;
  };

  // Nothing when memory is short (no buffer of at least kMinBlockSize bytes,
  // no room for the index, or more than kMaxIndexEntries entries needed).
  // Otherwise a file whose status is nonzero when it could not be opened or read.
  static std::unique_ptr<IndexedTextFile> Open(const std::string& name, size_t requestedBlockSize);
  // The same over text already in memory (a member decoded by the engine),
  // which stands for a file of that name.
  static std::unique_ptr<IndexedTextFile> OpenText(std::string text, const std::string& name,
                                                   size_t requestedBlockSize);
  ~IndexedTextFile();
  IndexedTextFile(const IndexedTextFile&) = delete;
  IndexedTextFile& operator=(const IndexedTextFile&) = delete;

  // Makes line n (1-based) the current line; beyond the last line, status 100
  // and the line is left as it was.
  void GotoLine(uint32_t n);
  // The next line, ended by a carriage return, a line feed or both (CR LF);
  // status -1 when nothing is left.
  void ReadLine();
  // The next byte; 0 with status -1 at the end of the file.
  uint8_t ReadChar();
  void Seek(uint32_t offset);
  uint32_t Position() const;
  uint32_t Size() const { return size_; }
  void Rewind() { Seek(0); }
  void Close();

  TextFileStatus status = text_status::kOk;

  const std::string& Line() const { return line_; }
  uint32_t LineCount() const { return lineCount_; }
  uint32_t CurrentLineNumber() const { return currentLine_; }
  size_t IndexEntries() const { return indexEntries_; }
  const std::string& Name() const { return name_; }

 private:
  struct SoftFree {
    size_t size;
    void operator()(void* pointer) const;
  };
  template <typename T>
  using SoftBlock = std::unique_ptr<T[], SoftFree>;

  IndexedTextFile() : buffer_(nullptr, SoftFree{0}), index_(nullptr, SoftFree{0}) {}
  // The block buffer, as large as can be had up to the size asked for.
  bool AllocateBuffer(size_t requestedBlockSize);
  // The index for a file of `size` bytes, counted; false when memory is short.
  bool IndexFile(int64_t size);
  bool BuildIndex();
  // The file's bytes, or the text's when it is in memory.
  host::DosError ReadSource(uint8_t* into, size_t count, size_t& got);
  host::DosError SeekSource(int64_t position);
  void CountLines();
  TextFileStatus ReadBlock();
  void AppendChunk(const uint8_t* chunk, size_t count);

  host::DosFile file_;
  std::string text_;      // the text when it is in memory
  bool inMemory_ = false;
  size_t textPosition_ = 0;
  SoftBlock<uint8_t> buffer_;
  size_t cursor_ = 0;
  size_t blockSize_ = 0;  // 0 marks a closed file
  size_t bytesLeft_ = 0;
  uint32_t blockNumber_ = 0;  // 1-based block in the buffer; 0 before the first read
  size_t bytesValid_ = 0;
  // The last line ended at a carriage return: a line feed that follows it
  // (in this block or at the start of the next) belongs to it.
  bool afterCarriageReturn_ = false;
  std::string name_;
  uint32_t size_ = 0;
  uint32_t currentLine_ = 0;
  std::string line_;
  uint32_t lineCount_ = 0;
  SoftBlock<IndexEntry> index_;
  size_t indexEntries_ = 0;  // allocated
  size_t indexUsed_ = 0;     // recorded while counting
};

}  // namespace viewer
