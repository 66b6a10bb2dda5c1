// Opening, creating and closing the packet file, walking its member headers
// and reading or appending its title record.
#include <algorithm>
#include <array>
#include <new>

#include "engine/packet_engine.h"
#include "engine/packet_writer.h"
#include "textutil/capacities.h"
#include "textutil/paths.h"

using namespace packet;

void PacketEngine::OpenPacket(const std::string& name) {
  ClosePacket();
  PacketName = textutil::CutTo(name, textutil::kPathCapacity);
  NewPacket = false;
  DisplayWidth = 80;
  RecoverInterruptedRewrite(*this, PacketName);
  OpenPacketFile();
}

void PacketEngine::OpenPacketForReading(const std::string& name) {
  ClosePacket();
  PacketName = textutil::CutTo(name, textutil::kPathCapacity);
  NewPacket = false;
  DisplayWidth = 80;
  OpenPacketFile(host::OpenMode::ReadOnly);
}

void PacketEngine::OpenPacketFile(host::OpenMode mode) {
  PacketStatus = PacketFile.Open(PacketName, mode);
  if (PacketStatus != 0) return;

  std::array<uint8_t, kHeaderSearchBytes> lead{};
  size_t got = 0;
  PacketStatus = PacketFile.Read(lead.data(), lead.size(), got);
  if (PacketStatus != 0) return;
  FindFirstMember(lead.data(), got);
}

void PacketEngine::OpenPacketInMemory(const std::string& name, const uint8_t* bytes, size_t size) {
  ClosePacket();
  PacketName = textutil::CutTo(name, textutil::kPathCapacity);
  NewPacket = false;
  DisplayWidth = 80;
  memory_ = bytes;
  memorySize_ = size;
  PacketStatus = 0;
  FindFirstMember(bytes, std::min(size, kHeaderSearchBytes));
}

void PacketEngine::FindFirstMember(const uint8_t* lead, size_t got) {
  if (FindPacketStart(lead, got, FirstHeaderPos)) {
    NextHeaderPos = FirstHeaderPos;
  } else {
    PacketStatus = status::kNotAPacket;
  }
}

host::DosError PacketEngine::ReadPacketAt(int64_t position, uint8_t* buffer, size_t count, size_t& got) {
  if (memory_ == nullptr) return PacketFile.ReadAt(position, buffer, count, got);
  const size_t from = static_cast<size_t>(std::clamp<int64_t>(position, 0, static_cast<int64_t>(memorySize_)));
  got = std::min(count, memorySize_ - from);
  std::copy_n(memory_ + from, got, buffer);
  return 0;
}

host::DosError PacketEngine::PacketSize(int64_t& size) const {
  if (memory_ == nullptr) return PacketFile.Size(size);
  size = static_cast<int64_t>(memorySize_);
  return 0;
}

void PacketEngine::CreatePacket(const std::string& name) {
  ClosePacket();
  const std::string fileName = textutil::DefaultExtension(textutil::CutTo(name, textutil::kPathCapacity), "LZH");
  RecoverInterruptedRewrite(*this, fileName);
  host::DosFile probe;
  if (probe.Open(fileName, host::OpenMode::ReadOnly) == 0) {
    int64_t size = -1;
    probe.Size(size);
    probe.Close();
    // The empty file this engine's lock made is the packet to fill; any
    // other file of the name is somebody's.
    if (size != 0 || !HoldsPacketLock(fileName)) {
      PacketStatus = status::kPacketExists;
      return;
    }
    PacketName = fileName;
    PacketStatus = PacketFile.Open(PacketName, host::OpenMode::ReadWrite);
  } else {
    PacketName = fileName;
    PacketStatus = PacketFile.Create(PacketName);
  }
  FirstHeaderPos = NextHeaderPos = 0;
  NewPacket = true;
  DisplayWidth = 80;
}

bool PacketEngine::ReadsWhole(const std::string& name) {
  PacketEngine probe;
  probe.PacketName = name;
  probe.OpenPacketFile();
  uint8_t first = 1;
  size_t got = 0;
  // A packet whose members were all deleted is its end byte and title only.
  if (probe.PacketStatus == status::kNotAPacket && probe.PacketFile.ReadAt(0, &first, 1, got) == 0 && got == 1 &&
      first == kEndByte) {
    probe.PacketStatus = 0;
    probe.FirstHeaderPos = probe.NextHeaderPos = 0;
  }
  if (probe.PacketStatus != 0) return false;
  MemberHeader header;
  uint32_t dataPos = 0;
  while (probe.ReadMemberHeader(header, dataPos)) {
  }
  int64_t size = 0;
  if (probe.PacketStatus != 0 || probe.PacketFile.Size(size) != 0) return false;
  const int64_t titleBytes = size - (static_cast<int64_t>(probe.NextHeaderPos) + 1);
  if (titleBytes == 0) return true;
  if (titleBytes < static_cast<int64_t>(kTitleRecordSize)) return false;
  TitleRecord title;
  probe.ReadTitle(title);
  return probe.PacketStatus == 0;
}

void PacketEngine::ClosePacket() {
  ForgetReadAhead();
  memory_ = nullptr;
  memorySize_ = 0;
  if (PacketFile.IsOpen()) PacketFile.Close();
}

// The walk reads the packet through one large block, so that a run of
// snippet-sized members costs one read for many headers; without memory
// for it, a block that holds the longest header will do. A walk that copies
// what it reads takes the blocks of its writer, larger ones (blocks of 64
// KiB made the copy slower than the kernel's copy after the walk); a
// reading walk keeps its block small, which many engines opened one after
// the other would pay for in mappings.
constexpr size_t kReadAheadBytes = 64 * 1024;
constexpr size_t kLongestHeader = kFixedHeaderBytes + 255 + 2;
constexpr int64_t kPage = 4096;

bool PacketEngine::ReadAheadHolds(int64_t position, size_t want) {
  ReadAhead& ra = readAhead_;
  const int64_t end = ra.start + static_cast<int64_t>(ra.length);
  const bool atFileEnd = ra.length < ra.capacity;
  if (!ra.fileName.empty() && ra.fileName == PacketSourceName() && PacketIsOpen() && position >= ra.start &&
      (position + static_cast<int64_t>(want) <= end || (atFileEnd && position <= end)))
    return true;
  ForgetReadAhead();
  ra.bytes = walkCopy_.writer ? walkCopy_.writer->NextBlock() : nullptr;
  ra.capacity = ra.bytes ? host::WriteBehind::kBlockBytes : 0;
  for (size_t capacity : {kReadAheadBytes, kLongestHeader}) {
    if (ra.bytes || ra.own) break;
    ra.own.reset(new (std::nothrow) uint8_t[capacity]);
    ra.ownCapacity = ra.own ? capacity : 0;
  }
  if (!ra.bytes) {
    ra.bytes = ra.own.get();
    ra.capacity = ra.ownCapacity;
  }
  if (!ra.bytes) {
    PacketStatus = status::kOutOfMemory;
    return false;
  }
  // While the walk copies, a block starts at the page where the copy stands,
  // or where the position is if that comes first, when the block still takes
  // in what is wanted: the bytes between are read, not skipped, and whole
  // pages are written (writes that begin and end inside pages cost a good
  // part more).
  int64_t start = position;
  if (walkCopy_.writer) {
    const int64_t pageStart = std::min(position, walkCopy_.end) / kPage * kPage;
    if (position + static_cast<int64_t>(want) <= pageStart + static_cast<int64_t>(ra.capacity)) start = pageStart;
  }
  PacketStatus = ReadPacketAt(start, ra.bytes, ra.capacity, ra.length);
  if (PacketStatus != 0) return false;
  ra.start = start;
  ra.fileName = PacketSourceName();
  if (walkCopy_.writer) ExtendWalkCopy();
  return true;
}

void PacketEngine::StartWalkCopy(host::DosFile& output, int64_t from) {
  // The next header read comes from a fresh block, which the copy sees.
  ForgetReadAhead();
  walkCopy_.end = from;
  // Without memory for a writer the walk only reads, and the rewrite
  // copies the members after it.
  int64_t size = 0;
  if (PacketSize(size) != 0) size = 0;
  try {
    walkCopy_.writer = std::make_unique<host::WriteBehind>(output, size - from);
  } catch (const std::bad_alloc&) {
    walkCopy_.writer.reset();
  }
}

host::DosError PacketEngine::StopWalkCopy(int64_t& end) {
  end = walkCopy_.end;
  if (!walkCopy_.writer) return status::kOk;
  const host::DosError error = walkCopy_.writer->Finish();
  walkCopy_.writer.reset();
  ForgetReadAhead();  // its block was the writer's
  return error;
}

// The block just read is queued for the copy; a member longer than a block
// left its data between this block and the last, and the kernel copies that.
void PacketEngine::ExtendWalkCopy() {
  WalkCopy& copy = walkCopy_;
  const ReadAhead& ra = readAhead_;
  const int64_t readEnd = ra.start + static_cast<int64_t>(ra.length);
  if (copy.end < ra.start) {
    copy.writer->Copy(PacketFile, copy.end, static_cast<uint64_t>(ra.start - copy.end));
    copy.end = ra.start;
  }
  if (readEnd > copy.end) {
    copy.writer->Write(ra.bytes + (copy.end - ra.start), static_cast<size_t>(readEnd - copy.end));
    copy.end = readEnd;
  }
}

bool PacketEngine::ReadMemberHeader(MemberHeader& header, uint32_t& dataPos) {
  PacketStatus = 0;
  if (!ReadAheadHolds(NextHeaderPos, kLongestHeader)) return false;
  const uint8_t* block = readAhead_.bytes + (NextHeaderPos - readAhead_.start);
  const size_t got = static_cast<size_t>(readAhead_.start + static_cast<int64_t>(readAhead_.length) - NextHeaderPos);
  if (got >= 1 && block[off::kHeaderSize] == kEndByte) return false;
  // No end byte at all, misplaced dashes, a name the record cannot hold, or a
  // size byte that disagrees with the name length: the walk cannot go on safely.
  const size_t nameLength = got > off::kNameLength ? block[off::kNameLength] : 0;
  if (got == 0 || got <= off::kMethod + 4 || block[off::kMethod] != '-' || block[off::kMethod + 4] != '-') {
    PacketStatus = status::kBadFormat;
    return false;
  }
  if (got < kFixedHeaderBytes) {
    PacketStatus = status::kDiskReadError;
    return false;
  }
  if (nameLength > decltype(header.fileName)::kCapacity || block[off::kHeaderSize] != kHeaderSizeBase + nameLength) {
    PacketStatus = status::kBadFormat;
    return false;
  }
  const size_t onDiskBytes = kFixedHeaderBytes + nameLength + 2;
  if (got < onDiskBytes) {
    PacketStatus = status::kDiskReadError;
    return false;
  }

  MemberRecordBytes record{};
  std::copy_n(block, onDiskBytes, record.begin());
  // The CRC-16 stands right after the name on disk; the record keeps it apart.
  record[off::kRecordCrc] = record[off::kName + nameLength];
  record[off::kRecordCrc + 1] = record[off::kName + nameLength + 1];
  header = DecodeMemberRecord(record);

  const int64_t position = static_cast<int64_t>(NextHeaderPos) + static_cast<int64_t>(onDiskBytes);
  const int64_t dataEnd = position + static_cast<int64_t>(header.packedSize);
  // A short read ended at the end of the file; data inside what was read is
  // inside the file; only otherwise is the size needed.
  const int64_t readEnd = readAhead_.start + static_cast<int64_t>(readAhead_.length);
  int64_t fileSize = readEnd;
  if (readAhead_.length == readAhead_.capacity && dataEnd > readEnd) {
    PacketStatus = PacketSize(fileSize);
    if (PacketStatus != 0) return false;
  }
  // Data reaching past the end of the file (or of 32-bit positions) would
  // send the walk outside the packet or around in a circle.
  if (dataEnd > fileSize || dataEnd > UINT32_MAX) {
    PacketStatus = status::kBadFormat;
    return false;
  }
  dataPos = static_cast<uint32_t>(position);
  NextHeaderPos = static_cast<uint32_t>(dataEnd);
  if (HeaderChecksumOf(block, header.headerSize, header.crc16) != header.headerChecksum) {
    PacketStatus = status::kBadFormat;
    return false;
  }
  return true;
}

void PacketEngine::ReadTitle(TitleRecord& title) {
  title = DefaultTitle();
  if (!PacketIsOpen()) return;
  int64_t size = 0;
  host::DosError error = PacketSize(size);
  if (error == 0 && size == 0) return;
  TitleRecordBytes bytes{};
  if (error == 0 && size < static_cast<int64_t>(kTitleRecordSize)) error = status::kDiskReadError;
  size_t got = 0;
  if (error == 0) error = ReadPacketAt(size - static_cast<int64_t>(kTitleRecordSize), bytes.data(), bytes.size(), got);
  if (error == 0 && got < bytes.size()) error = status::kDiskReadError;
  if (error != 0) {
    if (PacketStatus == 0) PacketStatus = error;
    return;
  }
  const TitleRecord found = DecodeTitle(bytes);
  if (!IsValidTitle(found)) {
    PacketStatus = status::kNotAPacket;
    return;
  }
  title = found;
}

host::DosError WriteTitleRecord(host::DosFile& file, TitleRecord& title) {
  title.signature.Assign(kTitleSignature);
  const TitleRecordBytes bytes = EncodeTitle(title);
  return file.Write(bytes.data(), bytes.size());
}

void PacketEngine::AppendTitle(TitleRecord& title, int16_t count) {
  if (!PacketFile.IsOpen()) return;
  int64_t size = 0;
  host::DosError error = PacketFile.Size(size);
  if (error == 0 && size == 0) return;
  title.memberCount = count;
  if (error == 0) error = PacketFile.Seek(size);
  ForgetReadAhead();
  if (error == 0) error = WriteTitleRecord(PacketFile, title);
  if (error != 0 && PacketStatus == 0) PacketStatus = error;
}
