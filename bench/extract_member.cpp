// Benchmark program: extracts the first member of a packet to a file, timed
// as a whole process by extract_member.sh. "wrap" turns the first member of
// a level-0 lh1 archive into a one-member packet with the same stream.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/little_endian.h"
#include "engine/packet_engine.h"

namespace {

// Works in two modes that main picks from its first argument. Extraction opens a packet, loads its
// directory and has the engine unpack the first entry. Wrapping leaves the engine's packet
// handling aside: it reads a whole archive into memory, takes the sizes and CRC from its first
// header, and writes a new header, the unchanged compressed bytes, a zero byte and a default
// title. Both return the process exit code.
int Extract(const std::string& packetName, const std::string& outputName) {
  PacketEngine engine;
  engine.OpenPacket(packetName);
  OwnedDirectory dir;
  engine.InitDirectory(dir);
  engine.LoadDirectory(dir, nullptr);
  if (engine.PacketStatus == 0) engine.ExtractMember(*dir->head, outputName);
  // Taken before ClosePacket, so the exit code reports the load and extraction whatever the close
  // leaves in PacketStatus.
  const uint16_t status = engine.PacketStatus;
  engine.ClosePacket();
  if (status != 0) std::fprintf(stderr, "%s: status %u\n", packetName.c_str(), status);
  return status == 0 ? 0 : 1;
}

int Wrap(const std::string& archiveName, const std::string& packetName, const std::string& memberName) {
  std::ifstream in(archiveName, std::ios::binary);
  const std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* b = reinterpret_cast<const uint8_t*>(archive.data());
  if (archive.size() < 24 || std::memcmp(b + 2, "-lh1-", 5) != 0) {
    std::fprintf(stderr, "%s: not a level-0 lh1 archive\n", archiveName.c_str());
    return 1;
  }
  const size_t nameLength = b[21];
  // The first byte counts the header without its first two bytes. With a 5-character name it holds
  // 27: the CRC lies at 22 + 5 = 27 and the data starts at 29.
  const size_t dataStart = b[0] + 2u;
  const uint32_t packed = GetLe32(b + 7);
  if (dataStart + packed > archive.size()) {
    std::fprintf(stderr, "%s: truncated\n", archiveName.c_str());
    return 1;
  }
  MemberHeader h;
  h.headerSize = static_cast<uint8_t>(packet::kHeaderSizeBase + memberName.size());
  h.SetMethod("-vk1-");
  h.packedSize = packed;
  h.unpackedSize = GetLe32(b + 11);
  h.fileName.Assign(memberName);
  h.crc16 = GetLe16(b + 22 + nameLength);
  // Computed last, because it is taken from the fields filled in above.
  h.headerChecksum = HeaderChecksum(h);
  std::array<uint8_t, 257> header{};
  const size_t headerBytes = EncodeOnDiskHeader(h, header);

  TitleRecord title = DefaultTitle();
  const TitleRecordBytes titleBytes = EncodeTitle(title);
  std::ofstream out(packetName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(headerBytes));
  out.write(archive.data() + dataStart, packed);
  out.put('\0');
  out.write(reinterpret_cast<const char*>(titleBytes.data()), titleBytes.size());
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "extract") return Extract(argv[2], argv[3]);
  if (argc == 5 && std::string(argv[1]) == "wrap") return Wrap(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: %s extract PACKET OUTPUT | wrap ARCHIVE.LZH PACKET MEMBERNAME\n", argv[0]);
  return 2;
}
