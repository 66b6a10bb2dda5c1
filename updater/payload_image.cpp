// The payload's place in the executable: the MZ page arithmetic, the ELF
// image end for the host's own executables, and the block copy.
#include "updater/payload_image.h"

#include <memory>
#include <new>

#include "engine/little_endian.h"
#include "host/dos_file.h"
#include "host/executable_image.h"
#include "host/status_codes.h"

namespace updater {

namespace {
constexpr uint16_t kMzSignature = 0x5A4D;
constexpr size_t kCopyBuffer = 65521;
}  // namespace

int64_t MzImageSize(const uint8_t* header, size_t count) {
  if (count < 6 || GetLe16(header) != kMzSignature) return 0;
  const int64_t lastPage = GetLe16(header + 2), pages = GetLe16(header + 4);
  return lastPage == 0 ? pages * int64_t{kMzPageSize} : (pages - 1) * int64_t{kMzPageSize} + lastPage;
}

bool ReadImageSize(const std::string& ownPath, int64_t& fileSize, int64_t& imageSize) {
  fileSize = imageSize = 0;
  host::DosFile file;
  if (file.Open(ownPath, host::OpenMode::ReadOnly) != 0) return false;
  uint8_t header[kMzHeaderBytes] = {};
  size_t got = 0;
  if (file.Size(fileSize) == 0 && file.Read(header, sizeof header, got) == 0) imageSize = MzImageSize(header, got);
  file.Close();
  // The host's own executables are ELF files: their image ends where their
  // headers say, and whatever follows is the payload.
  if (imageSize == 0 && host::ElfImageSize(ownPath, imageSize) != 0) imageSize = 0;
  return fileSize != imageSize;
}

bool CopyPayload(const std::string& source, const std::string& destination, int64_t offset) {
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyBuffer]);
  if (!buffer) return false;
  host::DosFile in, out;
  if (in.Open(source, host::OpenMode::ReadOnly) != 0 || out.Create(destination) != 0) return false;
  host::DosError error = in.Seek(offset);
  for (size_t got = kCopyBuffer; error == 0 && got == kCopyBuffer;) {
    error = in.Read(buffer.get(), kCopyBuffer, got);
    if (error == 0 && got > 0) error = out.Write(buffer.get(), got);
  }
  const host::DosError closed = out.Close();
  return error == 0 && closed == 0;
}

}  // namespace updater
