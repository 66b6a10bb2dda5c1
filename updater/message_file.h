// The older packet format, a message file of 128-byte records: its packet
// header record, message header records and the text of one message.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/packet_format.h"
#include "host/dos_file.h"

namespace message_file {

constexpr size_t kRecordSize = 128;
constexpr uint8_t kLineEnd = 0xE3;  // ends a line in message text
constexpr uint8_t kTab = 9;
constexpr uint8_t kEndOfFile = 26;
constexpr size_t kTabWidth = 8;

using Record = std::array<uint8_t, kRecordSize>;

// What the packet header record (record 1) gives the new packet.
struct PacketHeaderInfo {
  bool titled = false;  // the maker word is in the banner
  std::string title;    // trimmed; empty when not titled
  int32_t count = 0;    // the claimed number of snippets
};
PacketHeaderInfo ReadPacketHeaderRecord(const Record& record);

// A message header record, read at its fixed offsets.
struct MessageHeaderRecord {
  Record bytes{};

  bool OpensMessage() const;      // a known status flag
  int32_t BlockCount() const;     // blanks ignored; not a number counts 0
  std::string Date() const;       // "MM-DD-YY"
  std::string Time() const;       // "HH:MM"
  std::string From() const;       // 25 characters, trailing blanks kept
  std::string Subject() const;    // 25 characters, trailing blanks kept
};

// The header a converted message's member gets from its record, besides
// what the compression fills: time, date, from, subject, keys, identifier
// and packet name.
void CopyMessageHeader(const MessageHeaderRecord& record, const std::string& packetName, uint32_t contentId,
                       MemberHeader& header);

// The whole records of an open message file.
class MessageFile {
 public:
  explicit MessageFile(host::DosFile& file) : file_(file) {}
  host::DosError CountRecords(uint32_t& count);
  // Record `number` (1-based); a short or failed read leaves blanks.
  host::DosError ReadRecord(uint32_t number, Record& record);
  // Whether the record after the packet header record opens a message (a
  // known status flag and a block count above 0), as a message file starts.
  host::DosError OpensWithAMessage(uint32_t recordCount, bool& opens);

  // The text of the message whose header is record `headerNumber`: the
  // blockCount - 1 records after it (those the file holds), converted into
  // `buffer` (filled with zeros first); returns the text's length, which
  // ends with exactly one byte 26.
  size_t ReadMessageText(std::vector<uint8_t>& buffer, uint32_t headerNumber, int32_t blockCount,
                         uint32_t recordCount, host::DosError& error);

 private:
  host::DosFile& file_;
};

// Converts the text bytes of records into `buffer` from `pos` (1-based);
// the last usable position is the buffer's size - 1. Returns the new position.
size_t ConvertTextBytes(const uint8_t* bytes, size_t count, std::vector<uint8_t>& buffer, size_t pos);
// Ends the converted text: a last byte 26 is kept, otherwise one is added.
size_t EndConvertedText(std::vector<uint8_t>& buffer, size_t pos);

}  // namespace message_file
