// Test helper: the collection the reader's tests read, from the engine and
// from the tests' own builder, with a damaged packet, a message file of the
// older format and a file that is no packet, and a check that none of them
// changed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "engine/content_id.h"
#include "engine/packet_builder.h"
#include "message_file_builder.h"
#include "test_support.h"

namespace reader_collection {

namespace fs = std::filesystem;

inline uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}

struct BuiltMember {
  std::string name, from, subject, keys, text;
  uint16_t date;
};

// A stored member with every descriptive field and its content identifier.
inline std::string MemberBytes(const BuiltMember& m) {
  MemberHeader h = packet_builder::StoredHeader(m.name, m.text);
  h.from.Assign(m.from);
  h.subject.Assign(m.subject);
  h.keys.Assign(m.keys);
  h.date = m.date;
  h.contentId = ContentId(reinterpret_cast<const uint8_t*>(m.text.data()), m.text.size());
  h.headerChecksum = HeaderChecksum(h);
  return packet_builder::Member(h, m.text);
}

// BETA.VSK's members, in packet order.
inline std::vector<BuiltMember> BetaMembers() {
  return {
      {"QSORT.PAS", "WIRTH", "Quick sort", "SORT,QUICK", "program qsort;\r\nbegin end.\r\n", DosDate(1994, 11, 5)},
      {"BSORT.PAS", "ADAMS", "Bubble sort", "SORT,BUBBLE", "program bsort;\r\n", DosDate(1993, 2, 1)},
      {"MOUSE.PAS", "KNUTH", "A mouse driver", "MOUSE,INT33", "uses dos;\r\n{ Interrupt 33h }\r\n",
       DosDate(1995, 7, 30)},
      {"WORDS.PAS", "ADAMS", "Counting words", "WORD,COUNT", "program words;\r\n", DosDate(1994, 1, 1)},
  };
}

inline std::string BetaPacket() {
  std::string bytes;
  for (const BuiltMember& m : BetaMembers()) bytes += MemberBytes(m);
  return bytes + std::string(1, '\0') + packet_builder::Title("Sorting and mice", 4);
}

// ALPHA.VSK (written by the engine, compressed), BETA.VSK (the tests' own
// builder), BROKEN.VSK (BETA cut inside its third header), OLDMSG.VSK (a
// message file of the older format) and README.VSK (plain text).
struct Collection {
  Collection() {
    fs::create_directory(packets);
    fs::create_directory(out);
    collection_builder::WritePacket(packets / "ALPHA.VSK",
                                    {{"ALPHA.VSK", "program alpha;\r\nwriteln('first');\r\n"},
                                     {"ALPHA.VSK", "program beta;\r\nwriteln('Interrupt');\r\n"}},
                                    "Engine written");
    const std::string beta = BetaPacket();
    testing_support::WriteFileBytes(packets / "BETA.VSK", beta);
    const size_t third = beta.find("MOUSE.PAS");
    testing_support::WriteFileBytes(packets / "BROKEN.VSK", beta.substr(0, third - 40));
    message_file_builder::Message message;
    message.text = "old text";
    testing_support::WriteFileBytes(packets / "OLDMSG.VSK",
                                    message_file_builder::PacketHeader(true, "1", "Old packet") +
                                        message_file_builder::MessageBytes(message));
    testing_support::WriteFileBytes(packets / "README.VSK", "This is no packet.\r\n");
    for (const auto& entry : fs::directory_iterator(packets))
      before[entry.path().filename().string()] = testing_support::ReadFileBytes(entry.path());
  }
  // Every packet still holds the bytes it held before the run.
  void ExpectUnchanged() const {
    std::map<std::string, std::string> now;
    for (const auto& entry : fs::directory_iterator(packets))
      now[entry.path().filename().string()] = testing_support::ReadFileBytes(entry.path());
    EXPECT_EQ(now, before);
  }

  testing_support::ScratchDir dir;
  fs::path packets = dir / "coll";
  fs::path out = dir / "out";
  std::map<std::string, std::string> before;
};

}  // namespace reader_collection
