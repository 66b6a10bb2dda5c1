// The end of an ELF image computed from its headers, read field by field,
// so that a payload appended to the program can be found.
#include "host/executable_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/dos_file.h"

namespace host {
namespace {

// Walks the headers of an ELF image through a read callback and keeps the furthest file offset
// that any header, table, segment or section reaches. The callback form of ElfImageEnd does the
// work; the memory form and ElfImageSize only supply different readers. A refused read ends the
// walk with -1, so ElfImageSize keeps the file error aside to tell a failing file from one that is
// not ELF.
constexpr uint8_t kElfMagic[4] = {0x7F, 'E', 'L', 'F'};
constexpr uint8_t kClass32 = 1, kClass64 = 2;
constexpr uint8_t kLittleEndian = 1, kBigEndian = 2;
constexpr uint32_t kSectionNoBits = 8;  // occupies no file space
constexpr uint64_t kMaxTableEntries = 65536;

// Offsets of the fields used, for the 32-bit and 64-bit layouts.
struct Layout {
  size_t headerSize, phOffset, shOffset, phEntSize, phNum, shEntSize, shNum, wordSize;
  size_t segOffset, segFileSize, secType, secOffset, secSize;
};
constexpr Layout kLayout32 = {0x34, 0x1C, 0x20, 0x2A, 0x2C, 0x2E, 0x30, 4, 0x04, 0x10, 0x04, 0x10, 0x14};
constexpr Layout kLayout64 = {0x40, 0x20, 0x28, 0x36, 0x38, 0x3A, 0x3C, 8, 0x08, 0x20, 0x04, 0x18, 0x20};

// Holds the callback by reference, so the ReadAt must outlive the reader. Width may be at most 8,
// the size of the local buffer.
class FieldReader {
 public:
  FieldReader(const ReadAt& read, bool bigEndian) : read_(read), bigEndian_(bigEndian) {}
  bool Get(uint64_t offset, size_t width, uint64_t& value) const {
    uint8_t bytes[8];
    if (!read_(offset, bytes, width)) return false;
    value = 0;
    // Bytes are gathered from the least significant up: big-endian 01 02 takes 02 first, then 01
    // shifted by 8, giving 0x0102.
    for (size_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(bytes[bigEndian_ ? width - 1 - i : i]) << (8 * i);
    return true;
  }

 private:
  const ReadAt& read_;
  bool bigEndian_;
};

// end := max(end, offset + size), failing on overflow.
bool Extend(uint64_t& end, uint64_t offset, uint64_t size) {
  // Compared by subtraction because offset + size could itself wrap and look small.
  if (offset > UINT64_MAX - size) return false;
  end = std::max(end, offset + size);
  return true;
}

}  // namespace

int64_t ElfImageEnd(const ReadAt& read) {
  uint8_t ident[6];
  if (!read(0, ident, sizeof ident) || std::memcmp(ident, kElfMagic, 4) != 0) return -1;
  if ((ident[4] != kClass32 && ident[4] != kClass64) || (ident[5] != kLittleEndian && ident[5] != kBigEndian))
    return -1;
  const Layout& at = ident[4] == kClass64 ? kLayout64 : kLayout32;
  FieldReader field(read, ident[5] == kBigEndian);
  uint64_t phOffset, shOffset, phEntSize, phNum, shEntSize, shNum;
  if (!field.Get(at.phOffset, at.wordSize, phOffset) || !field.Get(at.shOffset, at.wordSize, shOffset) ||
      !field.Get(at.phEntSize, 2, phEntSize) || !field.Get(at.phNum, 2, phNum) ||
      !field.Get(at.shEntSize, 2, shEntSize) || !field.Get(at.shNum, 2, shNum))
    return -1;
  // Too many sections for the 16-bit count: the real count is section 0's size.
  if (shNum == 0 && shOffset != 0 && !field.Get(shOffset + at.secSize, at.wordSize, shNum)) return -1;
  // A count taken from section 0 can be a full word wide; the cap bounds the loops and keeps count
  // times the 16-bit entry size far from overflow.
  if (phNum > kMaxTableEntries || shNum > kMaxTableEntries) return -1;

  uint64_t end = at.headerSize;
  if (phNum > 0 && !Extend(end, phOffset, phNum * phEntSize)) return -1;
  // For example, 5 entries of 64 bytes at offset 1000 move the end to 1320, unless it is already
  // further.
  if (shNum > 0 && !Extend(end, shOffset, shNum * shEntSize)) return -1;
  for (uint64_t i = 0; i < phNum; ++i) {
    uint64_t entry = phOffset + i * phEntSize, offset, size;
    if (!field.Get(entry + at.segOffset, at.wordSize, offset) || !field.Get(entry + at.segFileSize, at.wordSize, size) ||
        !Extend(end, offset, size))
      return -1;
  }
  for (uint64_t i = 0; i < shNum; ++i) {
    uint64_t entry = shOffset + i * shEntSize, type, offset, size;
    if (!field.Get(entry + at.secType, 4, type)) return -1;
    // Counting its size would push the end past bytes that are really in the file.
    if (type == kSectionNoBits) continue;
    if (!field.Get(entry + at.secOffset, at.wordSize, offset) || !field.Get(entry + at.secSize, at.wordSize, size) ||
        !Extend(end, offset, size))
      return -1;
  }
  return end > static_cast<uint64_t>(INT64_MAX) ? -1 : static_cast<int64_t>(end);
}

int64_t ElfImageEnd(const uint8_t* data, size_t size) {
  return ElfImageEnd([data, size](uint64_t offset, void* into, size_t count) {
    // Checking offset first keeps size - offset from wrapping: with size 10 and offset 8, a count
    // of 4 exceeds the 2 bytes left and is refused.
    if (offset > size || count > size - offset) return false;
    std::memcpy(into, data + offset, count);
    return true;
  });
}

DosError ElfImageSize(const std::string& dosPath, int64_t& imageSize) {
  imageSize = 0;
  DosFile file;
  int64_t fileSize = 0;
  if (DosError error = file.Open(dosPath, OpenMode::ReadOnly)) return error;
  if (DosError error = file.Size(fileSize)) return error;
  DosError readError = status::kOk;
  int64_t end = ElfImageEnd([&](uint64_t offset, void* into, size_t count) {
    size_t got = 0;
    // Refused without setting readError: a header pointing past the end means no usable image, not
    // an I/O error.
    if (offset > static_cast<uint64_t>(fileSize)) return false;
    if (DosError error = file.Seek(static_cast<int64_t>(offset)); error) readError = error;
    if (!readError) readError = file.Read(into, count, got);
    return !readError && got == count;
  });
  if (readError) return readError;
  // An end beyond the file, or -1, leaves imageSize at 0 while the call still succeeds.
  if (end > 0 && end <= fileSize) imageSize = end;
  return status::kOk;
}

}  // namespace host
