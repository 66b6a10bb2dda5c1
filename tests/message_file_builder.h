// Test helper: old message files (128-byte records) built record by record,
// with the packet header record and messages of any status flag, block
// count text and text bytes.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>

namespace message_file_builder {

constexpr size_t kRecord = 128;

inline std::string Put(std::string record, size_t offset, const std::string& text) {
  record.replace(offset, std::min(text.size(), kRecord - offset), text.substr(0, kRecord - offset));
  return record;
}

// Record 1: the banner (with the maker word when `titled`), the claimed
// count at positions 50..54 and the title from position 64.
inline std::string PacketHeader(bool titled, const std::string& count, const std::string& title) {
  std::string r(kRecord, ' ');
  r = Put(r, 0, titled ? "Produced by BRANOK's packer" : "Produced by somebody else");
  r = Put(r, 49, count);
  return Put(r, 63, title);
}

struct Message {
  char flag = ' ';
  std::string date = "11-05-94", time = "13:45";
  std::string from = "GUEST AUTHOR", subject = "Sorting strings";
  std::string text;                // the text records' bytes (padded with blanks)
  std::string blockCount;          // empty: computed from the text
};

inline size_t TextRecords(const std::string& text) { return (text.size() + kRecord - 1) / kRecord; }

inline std::string PaddedText(const std::string& text) {
  std::string padded = text;
  padded.resize(TextRecords(text) * kRecord, ' ');
  return padded;
}

inline std::string MessageBytes(const Message& m) {
  std::string r(kRecord, ' ');
  r[0] = m.flag;
  r = Put(r, 1, "   1   ");
  r = Put(r, 8, m.date);
  r = Put(r, 16, m.time);
  r = Put(r, 21, "ALL");
  r = Put(r, 46, m.from);
  r = Put(r, 71, m.subject);
  const std::string count = m.blockCount.empty() ? std::to_string(1 + TextRecords(m.text)) : m.blockCount;
  r = Put(r, 116, (count + "      ").substr(0, 6));
  return r + PaddedText(m.text);
}

// The converted member text: 0xE3 as CR LF, a tab as eight blanks, the
// record padding kept and a byte 26 at the end.
inline std::string ConvertedText(const std::string& text) {
  std::string out;
  for (char c : PaddedText(text)) {
    if (c == '\t') out += "        ";
    else if (static_cast<unsigned char>(c) == 0xE3) out += "\r\n";
    else out += c;
  }
  if (out.empty() || out.back() != 26) out += '\x1a';
  return out;
}

}  // namespace message_file_builder
