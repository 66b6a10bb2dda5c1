// Fuzz target: any bytes as a packet of a collection: walked, its members
// decoded on two workers into line matchers (case-blind and not), handed
// back in order; the first byte picks the text searched for.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "collection/collection_visit.h"
#include "collection/member_match.h"

namespace {

// The scratch packet, removed when the fuzzer ends.
struct ScratchPacket {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("fuzz_collection_visit." + std::to_string(getpid()) + ".vsk"))
                         .string();
  ~ScratchPacket() { std::filesystem::remove(path); }
};

const std::string& PacketPath() {
  static const ScratchPacket packet;
  return packet.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(PacketPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const collection::TextQuery query{size > 0 && data[0] % 2 ? "BEGIN" : "e\r", size > 0 && data[0] % 4 < 2};
  size_t lines = 0;
  collection::CollectionVisit visit;
  visit.threads = 2;
  visit.decodes = [](const collection::PacketWalk& walk, const collection::WalkedMember& member) {
    return !walk.DataRunsPastEnd(member);
  };
  visit.makeReader = [&](const collection::PacketWalk&, const collection::WalkedMember&) {
    return std::make_unique<collection::LineMatcher>(query, false);
  };
  visit.member = [&](const collection::PacketWalk&, const collection::WalkedMember&, uint16_t,
                     collection::MemberReader* reader) {
    if (reader != nullptr) lines += static_cast<collection::LineMatcher*>(reader)->Lines().size();
    return true;
  };
  collection::VisitCollection({PacketPath()}, visit);
  return lines == SIZE_MAX ? 1 : 0;
}
