// Where the payload starts in the updater's own executable (the MZ header
// rule, or the end of the host's ELF image) and copying it out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace updater {

constexpr size_t kMzHeaderBytes = 28;
constexpr size_t kMzPageSize = 512;

// The image size an MZ header gives; 0 when the bytes are no MZ header.
int64_t MzImageSize(const uint8_t* header, size_t count);
// Both sizes of the executable at `ownPath` (0 when it cannot be read);
// true when a payload follows the image.
bool ReadImageSize(const std::string& ownPath, int64_t& fileSize, int64_t& imageSize);
// Copies `source` from `offset` to its end into a new `destination`.
bool CopyPayload(const std::string& source, const std::string& destination, int64_t offset);

}  // namespace updater
