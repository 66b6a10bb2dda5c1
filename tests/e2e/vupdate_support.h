// Running the built updater in tests: a copy of it with a payload packet
// behind it, run in a folder with VESK naming the collection.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "test_support.h"

namespace vupdate_support {

// The built updater carrying `payload` (none when empty), made executable.
inline std::string MakeUpdater(const std::filesystem::path& dir, const std::string& payload,
                               const std::string& name = "vupdate") {
  const std::filesystem::path updater = dir / name;
  testing_support::WriteFileBytes(updater, testing_support::ReadFileBytes(PROGRAM_VUPDATE) + payload);
  std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
  return updater.string();
}

inline std::string PayloadOf(const std::filesystem::path& dir, const std::vector<collection_builder::Snippet>& snippets) {
  const std::filesystem::path file = dir / "PAYLOAD.VSK";
  collection_builder::WritePacket(file, snippets, "Payload");
  const std::string bytes = testing_support::ReadFileBytes(file);
  std::filesystem::remove(file);
  return bytes;
}

// Runs the updater in `work` with VESK naming `packets`, keys on standard
// input, and TMPDIR naming `temp` when one is given.
inline testing_support::RunResult RunUpdater(const std::string& updater, const std::filesystem::path& work,
                                             const std::filesystem::path& packets, const std::string& keys,
                                             const std::filesystem::path& temp = {}) {
  std::vector<std::string> args = {"VESK=" + packets.string()};
  if (!temp.empty()) args.push_back("TMPDIR=" + temp.string());
  args.push_back(updater);
  return testing_support::RunProgram("/usr/bin/env", args, keys, work);
}

}  // namespace vupdate_support
