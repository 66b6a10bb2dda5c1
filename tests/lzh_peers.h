// Test helpers for LZH level-0 archives: built byte by byte for hostile
// cases, or made by the real peers (jlha c0z for lh0, the jlha library's
// encoder through tests/peers/Lh1Pack.java for lh1).
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crc16.h"
#include "engine/little_endian.h"
#include "test_support.h"

namespace lzh_peers {

constexpr char kPeerJar[] = "/usr/share/java/jlha.jar";  // Debian package libjlha-java

inline std::string FindOnPath(const std::string& program) {
  namespace fs = std::filesystem;
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string dir; std::getline(path, dir, ':');)
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return (fs::path(dir) / program).string();
  return "";
}

struct Level0Member {
  std::string name;
  std::string data;            // as stored (packed)
  std::string method = "-lh0-";
  uint32_t unpackedSize = 0;
  uint16_t crc = 0;
  uint16_t time = 0x6000, date = 0x1C21;  // 12:00:00, 1 January 1994
  int64_t claimedPackedSize = -1;          // the data's size unless set
};

inline uint16_t Crc(const std::string& content) {
  return Crc16Update(0, reinterpret_cast<const uint8_t*>(content.data()), content.size());
}

// A stored member whose fields agree with its content.
inline Level0Member Stored(const std::string& name, const std::string& content) {
  Level0Member m;
  m.name = name;
  m.data = content;
  m.unpackedSize = static_cast<uint32_t>(content.size());
  m.crc = Crc(content);
  return m;
}

// One level-0 header and its data; `checksumDelta` spoils the checksum.
inline std::string Level0Bytes(const Level0Member& m, int checksumDelta = 0) {
  std::string h(24 + m.name.size(), '\0');
  auto* b = reinterpret_cast<uint8_t*>(h.data());
  b[0] = static_cast<uint8_t>(22 + m.name.size());
  h.replace(2, 5, m.method.substr(0, 5));
  PutLe32(b + 7, static_cast<uint32_t>(m.claimedPackedSize >= 0 ? m.claimedPackedSize : m.data.size()));
  PutLe32(b + 11, m.unpackedSize);
  PutLe16(b + 15, m.time);
  PutLe16(b + 17, m.date);
  b[19] = 0x20;
  b[21] = static_cast<uint8_t>(m.name.size());
  h.replace(22, m.name.size(), m.name);
  PutLe16(b + 22 + m.name.size(), m.crc);
  uint8_t sum = 0;
  for (size_t i = 2; i < h.size(); i++) sum = static_cast<uint8_t>(sum + b[i]);
  b[1] = static_cast<uint8_t>(sum + checksumDelta);
  return h + m.data;
}

inline std::string Level0Archive(const std::vector<Level0Member>& members) {
  std::string bytes;
  for (const Level0Member& m : members) bytes += Level0Bytes(m);
  return bytes + std::string(1, '\0');
}

// Runs `jlha c0z ARCHIVE FILES...` in `dir` (stored members, level 0).
inline testing_support::RunResult PackStored(const std::filesystem::path& dir, const std::string& archive,
                                             const std::vector<std::string>& files) {
  std::vector<std::string> args = {"c0z", archive};
  args.insert(args.end(), files.begin(), files.end());
  return testing_support::RunProgram(FindOnPath("jlha"), args, "", dir);
}

// Runs the jlha library's lh1 encoder over FILES in `dir` into ARCHIVE.
inline testing_support::RunResult PackLh1(const std::filesystem::path& dir, const std::string& archive,
                                          const std::vector<std::string>& files) {
  // No hsperfdata folder in the temporary folder: the peer leaves nothing behind.
  std::vector<std::string> args = {"-XX:-UsePerfData", "-cp", kPeerJar,
                                   std::string(SOURCE_ROOT) + "/tests/peers/Lh1Pack.java", archive};
  args.insert(args.end(), files.begin(), files.end());
  return testing_support::RunProgram(FindOnPath("java"), args, "", dir);
}

}  // namespace lzh_peers
