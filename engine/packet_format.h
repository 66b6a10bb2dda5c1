// The packet's on-disk records: member header and title record, encoded and
// decoded field by field at fixed little-endian offsets, and their checks.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/short_string.h"

namespace packet {
// Member header: fixed part through the name length byte (offsets 0..186).
constexpr size_t kFixedHeaderBytes = 187;
// Header size byte = kHeaderSizeBase + name length; the header occupies 2 more bytes.
constexpr size_t kHeaderSizeBase = 187;
constexpr size_t kHeaderOverhead = 189;       // on-disk header bytes besides the name
constexpr size_t kMaxStoredNameLength = 68;   // 187 + 68 = 255 fills the size byte
constexpr size_t kMemberRecordSize = 268;     // the in-memory record, name at full capacity
constexpr size_t kTitleRecordSize = 129;
constexpr size_t kHeaderSearchBytes = 2048;
constexpr uint8_t kEndByte = 0;
constexpr char kTitleSignature[] = "VESK ARCHIVE PROJECT 1994 BRANOK  PACKET TITLE SIGNATURES";
constexpr char kTitleMakerWord[] = "BRANOK";
constexpr char kDefaultTitle[] = "UNTITLED";

// Record offsets (member header on disk and in memory share them up to the name).
namespace off {
constexpr size_t kHeaderSize = 0, kChecksum = 1, kMethod = 2, kPackedSize = 7, kUnpackedSize = 11,
                 kTime = 15, kDate = 17, kAttribute = 19, kContentId = 21, kPacketName = 25,
                 kSubject = 38, kFrom = 79, kKeys = 115, kNameLength = 186, kName = 187,
                 kRecordCrc = 266;
constexpr size_t kTitleSignature = 0, kTitleText = 61, kTitleCount = 127;
}  // namespace off
}  // namespace packet

// A member header as programs and hooks see it (the 268-byte record).
struct MemberHeader {
  uint8_t headerSize = 0;
  uint8_t headerChecksum = 0;
  std::array<char, 5> method{};  // "-vk1-" or "-vk0-"
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint16_t attribute = 0;
  uint32_t contentId = 0;
  ShortString<12> packetName;
  ShortString<40> subject;
  ShortString<35> from;
  ShortString<70> keys;
  ShortString<79> fileName;
  uint16_t crc16 = 0;

  char MethodDigit() const { return method[3]; }
  void SetMethod(std::string_view name) { std::copy_n(name.begin(), method.size(), method.begin()); }
};

// The 129-byte title record; only the last one in a file counts.
struct TitleRecord {
  ShortString<60> signature;
  ShortString<65> title;
  int16_t memberCount = 0;
};

using MemberRecordBytes = std::array<uint8_t, packet::kMemberRecordSize>;
using TitleRecordBytes = std::array<uint8_t, packet::kTitleRecordSize>;

// The in-memory record image (name at full capacity, CRC-16 at offset 266).
MemberRecordBytes EncodeMemberRecord(const MemberHeader& header);
MemberHeader DecodeMemberRecord(const MemberRecordBytes& bytes);

// The header as it stands on disk: the record's first `headerSize` bytes and
// then the two CRC-16 bytes. Returns the byte count (headerSize + 2).
size_t EncodeOnDiskHeader(const MemberHeader& header, std::array<uint8_t, 257>& out);

// Sum mod 256 of the bytes from the method through the last name character,
// plus the two CRC-16 bytes; a size byte below 3 sums only the CRC bytes.
uint8_t HeaderChecksum(const MemberHeader& header);
// The same sum over header bytes as they stand (a record or a header read
// from disk) and the CRC-16, so a walk need not encode what it has read.
uint8_t HeaderChecksumOf(const uint8_t* bytes, size_t headerSize, uint16_t crc16);

TitleRecordBytes EncodeTitle(const TitleRecord& title);
TitleRecord DecodeTitle(const TitleRecordBytes& bytes);
TitleRecord DefaultTitle();
// True when "BRANOK" occurs within the signature's counted characters.
bool IsValidTitle(const TitleRecord& title);

// Finds the first member header in the leading bytes of a file: the first
// "-v??-" whose header can start in the file. False when there is none.
bool FindFirstHeader(const uint8_t* bytes, size_t count, uint32_t& headerPos);
// The first header, or for a packet whose members were all deleted (its
// end byte, then a valid title record) position 0, where the walk meets the
// end byte at once. False for a file that is no packet.
bool FindPacketStart(const uint8_t* bytes, size_t count, uint32_t& headerPos);
