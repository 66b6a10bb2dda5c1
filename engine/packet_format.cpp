// Field-by-field encoding of member headers and title records, the header
// checksum and the search for the first header.
#include "engine/packet_format.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/little_endian.h"

using namespace packet;

namespace {

// Converts member headers and title records between their structs and fixed-offset byte arrays,
// and locates where a packet's walk begins. The short-string helpers serve both record kinds, and
// the on-disk header and the checksum of a struct are both derived from the full record image. The
// walk in the engine sums the bytes it has read directly, without encoding them again.
template <size_t K>
void PutShort(uint8_t* at, const ShortString<K>& s) {
  at[0] = s.length;
  // All K characters are copied whatever the length byte says, so bytes past the counted text
  // survive a decode and encode unchanged.
  std::memcpy(at + 1, s.chars.data(), K);
}

template <size_t K>
void GetShort(const uint8_t* at, ShortString<K>& s) {
  s.length = at[0];
  std::memcpy(s.chars.data(), at + 1, K);
}

}  // namespace

MemberRecordBytes EncodeMemberRecord(const MemberHeader& h) {
  // Zeroed first, though the fields leave no gaps: the name slot runs from 187 through 265 and the
  // CRC follows at 266.
  MemberRecordBytes b{};
  b[off::kHeaderSize] = h.headerSize;
  b[off::kChecksum] = h.headerChecksum;
  std::memcpy(&b[off::kMethod], h.method.data(), h.method.size());
  PutLe32(&b[off::kPackedSize], h.packedSize);
  PutLe32(&b[off::kUnpackedSize], h.unpackedSize);
  PutLe16(&b[off::kTime], h.time);
  PutLe16(&b[off::kDate], h.date);
  PutLe16(&b[off::kAttribute], h.attribute);
  PutLe32(&b[off::kContentId], h.contentId);
  PutShort(&b[off::kPacketName], h.packetName);
  PutShort(&b[off::kSubject], h.subject);
  PutShort(&b[off::kFrom], h.from);
  PutShort(&b[off::kKeys], h.keys);
  PutShort(&b[off::kNameLength], h.fileName);
  PutLe16(&b[off::kRecordCrc], h.crc16);
  return b;
}

MemberHeader DecodeMemberRecord(const MemberRecordBytes& b) {
  MemberHeader h;
  h.headerSize = b[off::kHeaderSize];
  h.headerChecksum = b[off::kChecksum];
  std::memcpy(h.method.data(), &b[off::kMethod], h.method.size());
  h.packedSize = GetLe32(&b[off::kPackedSize]);
  h.unpackedSize = GetLe32(&b[off::kUnpackedSize]);
  h.time = GetLe16(&b[off::kTime]);
  h.date = GetLe16(&b[off::kDate]);
  h.attribute = GetLe16(&b[off::kAttribute]);
  h.contentId = GetLe32(&b[off::kContentId]);
  GetShort(&b[off::kPacketName], h.packetName);
  GetShort(&b[off::kSubject], h.subject);
  GetShort(&b[off::kFrom], h.from);
  GetShort(&b[off::kKeys], h.keys);
  GetShort(&b[off::kNameLength], h.fileName);
  h.crc16 = GetLe16(&b[off::kRecordCrc]);
  return h;
}

size_t EncodeOnDiskHeader(const MemberHeader& header, std::array<uint8_t, 257>& out) {
  const MemberRecordBytes record = EncodeMemberRecord(header);
  const size_t size = header.headerSize;
  std::memcpy(out.data(), record.data(), size);
  // The CRC moves up to follow the name directly: with a 10-character name the size is 197, the
  // CRC takes bytes 197 and 198, and 199 is returned. The largest size byte, 255, fills the
  // 257-byte buffer exactly.
  PutLe16(&out[size], header.crc16);
  return size + 2;
}

uint8_t HeaderChecksumOf(const uint8_t* bytes, size_t headerSize, uint16_t crc16) {
  unsigned sum = (crc16 & 0xFF) + (crc16 >> 8);
  // The sum starts after the size and checksum bytes, so the stored checksum never enters its own
  // calculation.
  size_t i = off::kMethod;
  // Every header of a walk is summed, so eight bytes at a time, in 16-bit
  // lanes: at most 253 bytes are summed, so no lane can overflow.
  constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
  uint64_t lanes = 0;
  for (; i + 8 <= headerSize; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, sizeof word);
    // Even and odd bytes are added into the same four lanes, at most 510 per lane and word. Since
    // the lanes are added together in the end, the machine's byte order does not change the
    // result.
    lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
  }
  sum += static_cast<unsigned>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
  // Takes the up to seven bytes left over: for size 197, 24 words cover offsets 2 to 193 and this
  // loop adds 194 to 196.
  for (; i < headerSize; i++) sum += bytes[i];
  return static_cast<uint8_t>(sum);
}

// The size, CRC and all summed fields must be set before the call; the header's current checksum
// value has no influence.
uint8_t HeaderChecksum(const MemberHeader& header) {
  return HeaderChecksumOf(EncodeMemberRecord(header).data(), header.headerSize, header.crc16);
}

TitleRecordBytes EncodeTitle(const TitleRecord& title) {
  TitleRecordBytes b{};
  PutShort(&b[off::kTitleSignature], title.signature);
  PutShort(&b[off::kTitleText], title.title);
  PutLe16(&b[off::kTitleCount], static_cast<uint16_t>(title.memberCount));
  return b;
}

TitleRecord DecodeTitle(const TitleRecordBytes& b) {
  TitleRecord title;
  GetShort(&b[off::kTitleSignature], title.signature);
  GetShort(&b[off::kTitleText], title.title);
  title.memberCount = static_cast<int16_t>(GetLe16(&b[off::kTitleCount]));
  return title;
}

TitleRecord DefaultTitle() {
  TitleRecord title;
  title.signature.Assign(kTitleSignature);
  title.title.Assign(kDefaultTitle);
  title.memberCount = 0;
  return title;
}

bool IsValidTitle(const TitleRecord& title) {
  // Only the counted characters are searched, so a match in leftover bytes beyond the length does
  // not count.
  return std::string_view(title.signature.chars.data(), title.signature.Length()).find(kTitleMakerWord) !=
         std::string_view::npos;
}

bool FindFirstHeader(const uint8_t* bytes, size_t count, uint32_t& headerPos) {
  // The method field sits two bytes into a header, so a match before offset
  // 2 cannot be one; the search goes on past it rather than seek before the file.
  for (size_t i = off::kMethod; i + 5 < count; i++) {
    // The two characters after "-v" may be anything. The loop bound keeps the closing dash inside
    // the buffer, and fewer than 8 bytes never match.
    if (bytes[i] == '-' && bytes[i + 1] == 'v' && bytes[i + 4] == '-') {
      headerPos = static_cast<uint32_t>(i - off::kMethod);
      return true;
    }
  }
  return false;
}

bool FindPacketStart(const uint8_t* bytes, size_t count, uint32_t& headerPos) {
  if (FindFirstHeader(bytes, count, headerPos)) return true;
  // An empty packet needs 130 leading bytes: the end byte, then the 129-byte title starting at
  // offset 1.
  if (count < 1 + kTitleRecordSize || bytes[0] != kEndByte) return false;
  TitleRecordBytes title;
  std::copy_n(bytes + 1, title.size(), title.begin());
  if (!IsValidTitle(DecodeTitle(title))) return false;
  headerPos = 0;
  return true;
}
