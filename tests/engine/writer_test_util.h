// Helpers for the writer tests: making files, adding them to packets and
// reading members back (headers, raw data and decoded content).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/packet_engine.h"
#include "engine/packet_writer.h"
#include "host/dos_file.h"
#include "test_support.h"

namespace writer_test {

struct Member {
  MemberHeader header;
  std::string data;     // the stored bytes, as they stand in the packet
  std::string content;  // decoded through the engine's own extraction
  uint16_t extractStatus = 0;
};

inline std::vector<Member> ReadPacket(const std::string& name) {
  PacketEngine engine;
  std::vector<Member> members;
  engine.OpenPacket(name);
  EXPECT_EQ(engine.PacketStatus, 0) << "opening " << name;
  if (engine.PacketStatus != 0) return members;
  MemberDirectory dir;
  engine.InitDirectory(dir);
  engine.LoadDirectory(dir, nullptr);
  for (const DirectoryEntry* e = dir.head; e; e = e->next) {
    Member member;
    member.header = e->header;
    member.data.resize(e->header.packedSize);
    size_t got = 0;
    engine.PacketFile.Seek(e->dataPos);
    engine.PacketFile.Read(member.data.data(), member.data.size(), got);
    engine.SetOutputSink([&](const uint8_t* data, size_t length) {
      member.content.append(reinterpret_cast<const char*>(data), length);
    });
    engine.PacketStatus = 0;
    engine.ExtractMember(*e, "");
    member.extractStatus = engine.PacketStatus;
    members.push_back(member);
  }
  FreeDirectory(dir);
  engine.ClosePacket();
  return members;
}

inline std::vector<std::string> MemberNames(const std::string& packet) {
  std::vector<std::string> names;
  for (const Member& m : ReadPacket(packet)) names.push_back(m.header.fileName.Str());
  return names;
}

// Opens (or creates) `packet` and adds the files `mask` names; the status.
inline uint16_t AddToPacket(PacketEngine& engine, const std::string& packet, const std::string& mask) {
  engine.OpenPacket(packet);
  if (engine.PacketStatus == status::kFileNotFound) engine.CreatePacket(packet);
  if (engine.PacketStatus != 0) return engine.PacketStatus;
  engine.AddFile(mask);
  engine.ClosePacket();
  return engine.PacketStatus;
}

inline uint16_t AddToPacket(const std::string& packet, const std::string& mask) {
  PacketEngine engine;
  return AddToPacket(engine, packet, mask);
}

inline std::string Bytes(const std::string& path) { return testing_support::ReadFileBytes(path); }
inline void Put(const std::string& path, const std::string& bytes) { testing_support::WriteFileBytes(path, bytes); }

inline std::string Method(const MemberHeader& header) { return std::string(header.method.data(), 5); }

}  // namespace writer_test
