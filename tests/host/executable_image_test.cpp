// The ELF image end: the program's own file, an appended payload, and
// hand-made headers that are short, foreign or inconsistent.
#include "host/executable_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/dos_path.h"
#include "host/environment.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// A little-endian ELF64 header with the given table positions.
std::vector<uint8_t> Elf64(uint64_t phOffset, uint16_t phNum, uint64_t shOffset, uint16_t shNum) {
  // 64 bytes is the size of an ELF64 header; fields not set below stay zero.
  std::vector<uint8_t> bytes(64, 0);
  // After the magic bytes, 2 selects the 64-bit class and 1 little-endian order.
  bytes[0] = 0x7F, bytes[1] = 'E', bytes[2] = 'L', bytes[3] = 'F', bytes[4] = 2, bytes[5] = 1;
  // Stores the lowest byte first, whatever the order of the machine running the test: 0x1234 in
  // two bytes becomes 34 12.
  auto put = [&](size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  // The positions are those of e_phoff, e_shoff, e_phentsize, e_phnum, e_shentsize and e_shnum.
  // The entry sizes, 56 and 64, are filled in even when a count is zero.
  put(0x20, phOffset, 8);
  put(0x28, shOffset, 8);
  put(0x36, 56, 2);
  put(0x38, phNum, 2);
  put(0x3A, 64, 2);
  put(0x3C, shNum, 2);
  return bytes;
}

// Appends one 56-byte program header with only p_offset (0x08) and p_filesz (0x20) set. As it goes
// at the end of the buffer, the first call lands at offset 64, which is why the callers pass 64 as
// phOffset.
void PutSegment(std::vector<uint8_t>& bytes, uint64_t offset, uint64_t fileSize) {
  std::vector<uint8_t> entry(56, 0);
  for (size_t i = 0; i < 8; ++i) entry[0x08 + i] = static_cast<uint8_t>(offset >> (8 * i));
  for (size_t i = 0; i < 8; ++i) entry[0x20 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
  bytes.insert(bytes.end(), entry.begin(), entry.end());
}

TEST(ExecutableImage, HandMadeHeaders) {
  std::vector<uint8_t> bare = Elf64(0, 0, 0, 0);
  // With no tables, the image is just the header.
  EXPECT_EQ(host::ElfImageEnd(bare.data(), bare.size()), 64);

  std::vector<uint8_t> oneSegment = Elf64(64, 1, 0, 0);
  PutSegment(oneSegment, 0, 5000);
  // The end is the furthest byte named: the header ends at 64, the table at 64 + 56 = 120, the
  // segment at 0 + 5000. The buffer holds only 120 bytes, so the result may lie beyond the bytes
  // given.
  EXPECT_EQ(host::ElfImageEnd(oneSegment.data(), oneSegment.size()), 5000);

  // Two entries need 64 + 2 * 56 = 176 bytes, but the buffer has 120.
  std::vector<uint8_t> missingTable = Elf64(64, 2, 0, 0);
  PutSegment(missingTable, 0, 100);  // the second entry is cut off
  EXPECT_EQ(host::ElfImageEnd(missingTable.data(), missingTable.size()), -1);

  std::vector<uint8_t> overflowing = Elf64(64, 1, 0, 0);
  // The sum would wrap around to 89, a believable small end, so the overflow itself has to be
  // noticed.
  PutSegment(overflowing, UINT64_MAX - 10, 100);
  EXPECT_EQ(host::ElfImageEnd(overflowing.data(), overflowing.size()), -1);

  // 32-bit big-endian: one section at 0x100 of 0x20 bytes, table at 0x34.
  std::vector<uint8_t> be32(0x34 + 40, 0);
  // Class 1 is 32-bit and data order 2 is big-endian, so each value set below sits in the last
  // bytes of its field.
  const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 1, 2};
  std::copy(std::begin(ident), std::end(ident), be32.begin());
  be32[0x23] = 0x34;                // e_shoff
  be32[0x2F] = 40;                  // e_shentsize
  be32[0x31] = 1;                   // e_shnum
  be32[0x34 + 0x07] = 1;            // sh_type: program bits
  be32[0x34 + 0x12] = 0x01;         // sh_offset 0x100
  be32[0x34 + 0x17] = 0x20;         // sh_size
  // 0x100 + 0x20 lies past the end of the section table at 0x34 + 40 = 92, so the section decides.
  EXPECT_EQ(host::ElfImageEnd(be32.data(), be32.size()), 0x120);
  be32[0x34 + 0x07] = 8;            // no bits: takes no file space
  // The section no longer counts, which leaves the end of the table, 92.
  EXPECT_EQ(host::ElfImageEnd(be32.data(), be32.size()), 0x34 + 40);

  std::vector<uint8_t> badClass = bare;
  badClass[4] = 3;
  EXPECT_EQ(host::ElfImageEnd(badClass.data(), badClass.size()), -1);
  const uint8_t mz[] = {'M', 'Z', 0xC0, 0x01, 0x2B, 0x01};
  EXPECT_EQ(host::ElfImageEnd(mz, sizeof mz), -1);
  // A good header, but cut to 20 of its 64 bytes.
  EXPECT_EQ(host::ElfImageEnd(bare.data(), 20), -1);
}

TEST(ExecutableImage, OwnFileEndsAtItsImageAndAPayloadFollowsIt) {
  std::string hostSelf;
  ASSERT_EQ(host::HostPath(host::ExecutablePath(), hostSelf), status::kOk);
  int64_t imageSize = 0;
  ASSERT_EQ(host::ElfImageSize(host::ExecutablePath(), imageSize), status::kOk);
  // Holds only while the test program has nothing appended to its own file.
  EXPECT_EQ(imageSize, static_cast<int64_t>(fs::file_size(hostSelf)));

  ScratchDir dir;
  dir.Enter();
  std::string program = ReadFileBytes(hostSelf);
  WriteFileBytes(dir / "WITHPAY", program + "payload packet bytes");
  ASSERT_EQ(host::ElfImageSize("WITHPAY", imageSize), status::kOk);
  EXPECT_EQ(imageSize, static_cast<int64_t>(program.size()));

  // One missing byte puts the computed end past the end of the file. That is reported as size 0
  // with kOk, the same as for a file that is no ELF image; an error is kept for a file that can't
  // be opened, such as MISSING.
  WriteFileBytes(dir / "CUT", program.substr(0, program.size() - 1));
  ASSERT_EQ(host::ElfImageSize("CUT", imageSize), status::kOk);
  EXPECT_EQ(imageSize, 0);
  WriteFileBytes(dir / "TEXT", "not an executable");
  ASSERT_EQ(host::ElfImageSize("TEXT", imageSize), status::kOk);
  EXPECT_EQ(imageSize, 0);
  EXPECT_EQ(host::ElfImageSize("MISSING", imageSize), status::kFileNotFound);
}

}  // namespace
