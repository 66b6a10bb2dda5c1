// The end of an executable's own image in its file: whatever follows it is
// an appended payload. Host executables are ELF files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "host/dos_error.h"

namespace host {

// Reads `count` bytes at `offset`; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, void* into, size_t count)>;

// The furthest end of an ELF file's header, program and section header
// tables, segments and sections (32 or 64 bit, either byte order); -1 when
// the bytes are no ELF file or its tables cannot be read.
int64_t ElfImageEnd(const ReadAt& read);
int64_t ElfImageEnd(const uint8_t* data, size_t size);

// The image size of the ELF file at `dosPath`; 0 when it is no ELF file or
// its headers point past the end of the file.
DosError ElfImageSize(const std::string& dosPath, int64_t& imageSize);

}  // namespace host
