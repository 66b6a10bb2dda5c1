// Test helper: format-3.0 packets written through the engine with chosen
// descriptive fields (packet name, identifier, subject), payload packets,
// executables with a payload behind an MZ or ELF image, and reading back.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content_id.h"
#include "engine/packet_engine.h"
#include "engine/writer_test_util.h"
#include "host/dos_path.h"
#include "test_support.h"

namespace collection_builder {

struct Snippet {
  std::string packetName;  // the target packet, as the field holds it
  std::string content;
  std::string subject = "Sorting strings";
  std::string from = "GUEST AUTHOR";
  uint32_t contentId = 0;  // 0: the identifier of the content
};

inline uint32_t IdOf(const std::string& content) {
  return ContentId(reinterpret_cast<const uint8_t*>(content.data()), content.size());
}

// Writes a packet of the snippets as members 0001.PAS, 0002.PAS ... with
// a title of `title` and the member count.
inline void WritePacket(const std::filesystem::path& file, const std::vector<Snippet>& snippets,
                        const std::string& title = "Test packet") {
  const testing_support::ScratchDir work;
  PacketEngine engine;
  engine.OptionsOn(optStripPaths);
  size_t index = 0;
  engine.SetHeaderHook([&](MemberHeader& header) {
    const Snippet& s = snippets[index];
    header.packetName.Assign(s.packetName);
    header.subject.Assign(s.subject);
    header.from.Assign(s.from);
    header.keys.Assign("SORT");
    header.contentId = s.contentId != 0 ? s.contentId : IdOf(s.content);
  });
  engine.BeginBuild(host::FullPath(file.string()));
  ASSERT_EQ(engine.PacketStatus, 0);
  for (index = 0; index < snippets.size(); index++) {
    const std::string number = std::to_string(index + 1);
    const std::string name = std::string(4 - std::min<size_t>(4, number.size()), '0') + number + ".PAS";
    testing_support::WriteFileBytes(work / name, snippets[index].content);
    MemberHeader header;
    engine.FreezeFile((work / name).string(), header);
    ASSERT_EQ(engine.PacketStatus, 0);
  }
  engine.EndBuild();
  ASSERT_EQ(engine.PacketStatus, 0);
  engine.OpenPacket(host::FullPath(file.string()));
  TitleRecord record = DefaultTitle();
  record.title.Assign(title);
  engine.AppendTitle(record, static_cast<int16_t>(snippets.size()));
  engine.ClosePacket();
}

struct Member {
  MemberHeader header;
  std::string content;
};
struct Packet {
  TitleRecord title;
  std::vector<Member> members;
};

// The packet's last title and its members, decoded by the engine.
inline Packet ReadPacket(const std::filesystem::path& file) {
  Packet packet;
  for (const writer_test::Member& m : writer_test::ReadPacket(file.string())) {
    EXPECT_EQ(m.extractStatus, 0) << m.header.fileName.Str();
    packet.members.push_back({m.header, m.content});
  }
  PacketEngine engine;
  engine.OpenPacket(file.string());
  engine.ReadTitle(packet.title);
  engine.ClosePacket();
  return packet;
}

// An MZ image of `pages` pages with `lastPage` bytes in the last one,
// `imageBytes` long, followed by `payload`.
inline std::string MzExecutable(uint16_t pages, uint16_t lastPage, size_t imageBytes, const std::string& payload) {
  std::string image(imageBytes, '\x90');
  image[0] = 'M';
  image[1] = 'Z';
  image[2] = static_cast<char>(lastPage & 0xFF);
  image[3] = static_cast<char>(lastPage >> 8);
  image[4] = static_cast<char>(pages & 0xFF);
  image[5] = static_cast<char>(pages >> 8);
  return image + payload;
}

}  // namespace collection_builder
