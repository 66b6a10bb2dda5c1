// vsk export: the packet as a level-0 LZH archive. The archive is written
// under a temporary name beside the target, flushed, then renamed into place,
// so a failed export never leaves a half-written archive under OUT's name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/compression_methods.h"
#include "engine/lzh_level0.h"
#include "tools/vsk/reporting.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

// Copies a packet's members into an archive, each as a new level-0 header followed by its packed
// bytes, unchanged and never decoded. ArchiveFile owns the descriptor and the temporary file:
// Create comes first, then the writes, then Commit, and its destructor cleans up after a return
// before Commit. RunExport therefore just returns on an error once the file is open.
class ArchiveFile {
 public:
  explicit ArchiveFile(std::string target) : target_(std::move(target)), temporary_(target_ + ".part") {}
  ~ArchiveFile() {
    // A descriptor still open means Commit was not reached. If Create failed, fd_ is -1 and a
    // ".part" file that belongs to someone else is left alone.
    if (fd_ >= 0) {
      close(fd_);
      unlink(temporary_.c_str());
    }
  }
  bool Create() {
    // O_EXCL makes this fail when the temporary name is already taken, even by a symbolic link,
    // rather than write into that file.
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd_ >= 0;
  }
  bool Write(const void* data, size_t length) {
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0) {
      const ssize_t done = write(fd_, bytes, length);
      // A signal may interrupt the call before anything is written, so it is retried; a partial
      // write moves on to the remaining bytes.
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) return false;
      bytes += done;
      length -= static_cast<size_t>(done);
    }
    return true;
  }
  // Flushes and renames over the target; the temporary file is gone either way.
  bool Commit() {
    const bool flushed = fsync(fd_) == 0;
    const bool closed = close(fd_) == 0;
    // Cleared even when close failed, so that the destructor does not close or unlink a second
    // time.
    fd_ = -1;
    if (flushed && closed && rename(temporary_.c_str(), target_.c_str()) == 0) return true;
    unlink(temporary_.c_str());
    return false;
  }
  const std::string& Temporary() const { return temporary_; }

 private:
  std::string target_, temporary_;
  int fd_ = -1;
};

constexpr uint8_t kLzhAttribute = 0x20;  // archive bit, as DOS archivers store it

// The LZH method that carries a member's data unchanged; null for one no
// LZH tool knows.
const CompressionMethod* LzhMethodOf(const MemberHeader& member) {
  const CompressionMethod* method = FindMethod(member.method);
  return method != nullptr && !method->lzhName.empty() ? method : nullptr;
}

// Why a member cannot be exported, or "": its method has no LZH name, or its
// data do not decode to their CRC-16 (an archive LZH tools would refuse).
std::string ExportProblem(PacketEngine& engine, const WalkedMember& member) {
  if (LzhMethodOf(member.header) == nullptr)
    return "method " + std::string(member.header.method.data(), member.header.method.size()) +
           " has no LZH counterpart";
  return DecodeMember(engine, member, [](const uint8_t*, size_t) {});
}

// The level-0 header of a member whose method LZH tools know: its LZH
// method, sizes, time stamp, name and CRC-16.
std::string ArchiveHeaderOf(const MemberHeader& member) {
  Level0Header header;
  const std::string_view method = LzhMethodOf(member)->lzhName;
  std::copy(method.begin(), method.end(), header.method.begin());
  header.packedSize = member.packedSize;
  header.unpackedSize = member.unpackedSize;
  header.time = member.time;
  header.date = member.date;
  header.attribute = kLzhAttribute;
  header.fileName = member.fileName;
  header.crc16 = member.crc16;
  return EncodeLevel0Header(header);
}

}  // namespace

int RunExport(const Invocation& invocation) {
  const std::string& packet = invocation.operands[0];
  const std::string& target = invocation.operands[1];
  struct stat existing {};
  if (!invocation.force && lstat(target.c_str(), &existing) == 0) {
    ReportProblem(target, "exists; not overwritten (--force replaces it)");
    return kExitProblem;
  }
  PacketEngine engine;
  const PacketWalk walk = WalkPacket(engine, packet);
  if (!ReportWalk(walk)) return kExitProblem;

  // Every member is checked before a byte is written: nothing is exported
  // that LZH tools would refuse.
  int problems = 0;
  for (const WalkedMember& member : walk.members) {
    const std::string problem = ExportProblem(engine, member);
    if (problem.empty()) continue;
    ReportProblem(packet, "member " + std::to_string(member.number) + " " + ShownText(member.header.fileName.Str()) +
                              ": " + problem);
    problems++;
  }
  if (problems > 0) return kExitProblem;

  ArchiveFile archive(target);
  if (!archive.Create()) {
    ReportProblem(archive.Temporary(), std::string("cannot be created: ") + std::strerror(errno));
    return kExitProblem;
  }
  std::vector<uint8_t> buffer(64 * 1024);
  for (const WalkedMember& member : walk.members) {
    const std::string header = ArchiveHeaderOf(member.header);
    if (!archive.Write(header.data(), header.size())) return ReportProblem(target, "write failed"), kExitProblem;
    uint64_t left = member.header.packedSize;
    int64_t at = member.dataPos;
    while (left > 0) {
      size_t got = 0;
      const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
      if (engine.PacketFile.ReadAt(at, buffer.data(), want, got) != 0 || got != want) {
        ReportProblem(packet, "member " + std::to_string(member.number) + ": its data cannot be read whole");
        return kExitProblem;
      }
      if (!archive.Write(buffer.data(), got)) return ReportProblem(target, "write failed"), kExitProblem;
      left -= got;
      at += static_cast<int64_t>(got);
    }
  }
  if (!archive.Write(&level0::kEndByte, 1) || !archive.Commit()) return ReportProblem(target, "write failed"), kExitProblem;
  WriteOut(target + ": " + std::to_string(walk.members.size()) + " members\n");
  return kExitOk;
}

}  // namespace vsk
