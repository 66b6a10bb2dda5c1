// Reading the records of an old message file and converting a message's
// text records into the member text (line ends, tabs, the end mark).
#include "updater/message_file.h"

#include <algorithm>
#include <string_view>

#include "engine/keywords.h"
#include "textutil/dates.h"
#include "textutil/numbers.h"
#include "textutil/strings.h"

namespace message_file {

namespace {

// The blank is one of these flags, so a text record that begins with a space passes this test too.
// That is why both callers also ask for a block count above 0.
constexpr std::string_view kStatusFlags = " !#$%*+-^`~";
// Offsets count from 0. The count field lies inside the banner, at bytes 49 to 53, and the title
// follows the banner at bytes 63 to 126.
constexpr size_t kBannerEnd = 63, kCountStart = 49, kCountWidth = 5, kTitleStart = 63, kTitleWidth = 64;
namespace off {
constexpr size_t kStatus = 0, kDate = 8, kTime = 16, kFrom = 46, kSubject = 71, kBlockCount = 116;
}  // namespace off

// Bytes are copied unchanged, zeros included. Nothing checks the range, so offset plus width must
// stay within the record's 128 bytes.
std::string Field(const Record& record, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(record.data()) + offset, width);
}

// Two-digit years read as the encoder's headers read them: 80-99 are 19xx,
// 00-79 20xx (the date parser alone would add the current century).
constexpr int kPivotYear = 80;

// "MM-DD-YY" as "MMDDYYYY"; any other form is left to the date parser as it is.
std::string DateWithCentury(const std::string& date) {
  // "11-05-94" becomes "110594" and then "11051994"; a year of "03" gives 2003.
  const std::string digits = textutil::RemoveChars(date, "-/");
  const std::string year = digits.size() == 6 ? digits.substr(4) : std::string();
  // The digit test must come before std::stoi, which throws on text that is not a number.
  if (year.size() != 2 || year.find_first_not_of("0123456789") != std::string::npos) return date;
  return digits.substr(0, 4) + (std::stoi(year) >= kPivotYear ? "19" : "20") + year;
}

}  // namespace

PacketHeaderInfo ReadPacketHeaderRecord(const Record& record) {
  PacketHeaderInfo info;
  info.titled = Field(record, 0, kBannerEnd).find(packet::kTitleMakerWord) != std::string::npos;
  if (!info.titled) return info;
  info.title = textutil::Trim(Field(record, kTitleStart, kTitleWidth));
  if (!textutil::TextToLong(textutil::Trim(Field(record, kCountStart, kCountWidth)), info.count)) info.count = 0;
  return info;
}

bool MessageHeaderRecord::OpensMessage() const {
  return kStatusFlags.find(static_cast<char>(bytes[off::kStatus])) != std::string_view::npos;
}

// The count includes the header record itself, so 3 means two text records follow. Removing every
// blank, not just the outer ones, lets a padded field parse.
int32_t MessageHeaderRecord::BlockCount() const {
  const std::string digits = textutil::RemoveChar(Field(bytes, off::kBlockCount, 6), ' ');
  int32_t count = 0;
  return !digits.empty() && textutil::TextToLong(digits, count) ? count : 0;
}

std::string MessageHeaderRecord::Date() const { return Field(bytes, off::kDate, 8); }
std::string MessageHeaderRecord::Time() const { return Field(bytes, off::kTime, 5); }
std::string MessageHeaderRecord::From() const { return Field(bytes, off::kFrom, 25); }
std::string MessageHeaderRecord::Subject() const { return Field(bytes, off::kSubject, 25); }

void CopyMessageHeader(const MessageHeaderRecord& record, const std::string& packetName, uint32_t contentId,
                       MemberHeader& header) {
  // The stamp packs the date in its upper 16 bits and the time in its lower 16.
  const uint32_t stamp = textutil::ParseDateTime(DateWithCentury(record.Date()), record.Time());
  header.time = static_cast<uint16_t>(stamp);
  header.date = static_cast<uint16_t>(stamp >> 16);
  header.attribute = 0;
  header.keys.Assign(engine::NormalizeKeywords(record.Subject()));
  header.from.Assign(record.From());
  header.subject.Assign(record.Subject());
  header.contentId = contentId;
  header.packetName.Assign(packetName);
}

host::DosError MessageFile::CountRecords(uint32_t& count) {
  int64_t size = 0;
  const host::DosError error = file_.Size(size);
  // The division drops a partial last record: 300 bytes count as 2 records.
  count = error == 0 ? static_cast<uint32_t>(std::min<int64_t>(size / kRecordSize, UINT32_MAX)) : 0;
  return error;
}

// Numbers start at 1; 0 would wrap around in the unsigned subtraction.
host::DosError MessageFile::ReadRecord(uint32_t number, Record& record) {
  record.fill(' ');
  size_t got = 0;
  return file_.ReadAt(static_cast<int64_t>(number - 1) * kRecordSize, record.data(), kRecordSize, got);
}

host::DosError MessageFile::OpensWithAMessage(uint32_t recordCount, bool& opens) {
  opens = false;
  if (recordCount < 2) return 0;
  MessageHeaderRecord header;
  const host::DosError error = ReadRecord(2, header.bytes);
  opens = error == 0 && header.OpensMessage() && header.BlockCount() > 0;
  return error;
}

// pos is the next position to write, counted from 1. Once it reaches the last usable position it
// stays there, and further bytes overwrite that one instead of running past the buffer.
size_t ConvertTextBytes(const uint8_t* bytes, size_t count, std::vector<uint8_t>& buffer, size_t pos) {
  const size_t last = buffer.size() - 1;  // the last usable position
  const auto put = [&](size_t at, uint8_t b) { buffer[at - 1] = b; };
  for (size_t i = 0; i < count; i++) {
    const uint8_t b = bytes[i];
    if (b == kTab) {
      // A tab is always eight blanks, whatever the column. From pos 1 it fills 1 to 8; pos moves
      // on by 7 here and by the shared step below to 9.
      for (size_t k = 0; k < kTabWidth && pos + k < last; k++) put(pos + k, ' ');
      pos = std::min(pos + kTabWidth - 1, last);
    } else if (b == kLineEnd) {
      put(pos, '\r');
      if (pos < last) pos++;
      put(pos, '\n');
    } else {
      put(pos, b);
    }
    if (pos < last) pos++;
  }
  return pos;
}

size_t EndConvertedText(std::vector<uint8_t>& buffer, size_t pos) {
  // With "AB" stored, pos is 3 and the mark goes to position 3, giving length 3. If position 2
  // already holds the mark, the length is 2. Without text pos is 1, and the first test keeps the
  // index from going below zero.
  if (pos >= 2 && buffer[pos - 2] == kEndOfFile) return pos - 1;
  buffer[pos - 1] = kEndOfFile;
  return pos;
}

size_t MessageFile::ReadMessageText(std::vector<uint8_t>& buffer, uint32_t headerNumber, int32_t blockCount,
                                    uint32_t recordCount, host::DosError& error) {
  std::fill(buffer.begin(), buffer.end(), 0);
  error = 0;
  size_t pos = 1;
  // A count that runs past the end of the file reads the records it has.
  const uint32_t lastRecord =
      static_cast<uint32_t>(std::min<int64_t>(static_cast<int64_t>(headerNumber) + blockCount - 1, recordCount));
  Record record;
  // Header 2 with a block count of 3 reads records 3 and 4. A count of 1 reads none and yields
  // just the end mark.
  for (uint32_t number = headerNumber + 1; number <= lastRecord && error == 0; number++) {
    error = ReadRecord(number, record);
    // Carrying pos over joins the records without a gap, so a line may run from one into the next.
    if (error == 0) pos = ConvertTextBytes(record.data(), record.size(), buffer, pos);
  }
  return EndConvertedText(buffer, pos);
}

}  // namespace message_file
