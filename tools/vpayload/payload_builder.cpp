// Building the payload packet: the folders and files found in 8.3 order,
// each file prepared through the archiver's own preparation (so the
// identifier is the one the archiver computes) and frozen with its target
// packet's name; then the updater image with the packet behind it.
#include "tools/vpayload/payload_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "archiver/prepare_file.h"
#include "host/dos_file.h"
#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_search.h"
#include "textutil/capacities.h"
#include "textutil/files.h"
#include "textutil/paths.h"
#include "updater/packet_conversion.h"
#include "updater/payload_image.h"
#include "updater/run_directory.h"

namespace vpayload {

namespace {

// Turns a tree of snippet folders into one packet, then joins that packet to an updater image.
// BuildPayload takes a folder at a time, checks each file, prepares a copy in a private directory
// and freezes it; a header hook fills the member's header from what the preparation left in the
// run state. Refusals are gathered as problem lines and the loop goes on, yet a single one
// discards the packet. The title comes last, when the member total is known. AppendPayload works
// on finished files and shares no state with the build.
constexpr int64_t kSizeLimit = 64000;  // the archiver would ask about larger files
constexpr char kMetadataMark[] = "VESK=";
constexpr char kPayloadTitle[] = "VUPDATE payload";

// The 8.3 names in `dir` of directories (or of the other entries), sorted.
std::vector<std::string> Names(const std::string& dir, bool directories) {
  std::vector<std::string> names;
  host::DirectorySearch search;
  host::SearchRec found;
  for (host::DosError e = search.First(textutil::AddBackslash(dir) + "*.*", host::attr::kDirectory, found); e == 0;
       e = search.Next(found)) {
    const bool isDirectory = (found.attributes & host::attr::kDirectory) != 0;
    // The "." and ".." entries carry the directory attribute too, so without this test they would
    // be taken for packet folders.
    if (isDirectory == directories && found.name != "." && found.name != "..") names.push_back(found.name);
  }
  // Sorting makes the member order depend on the names alone, not on the order in which the
  // directory returns them.
  std::sort(names.begin(), names.end());
  return names;
}

// The entries of `dir` that the 8.3 search above never reports (hidden
// ones aside): named, so that no snippet is left out without a word.
std::vector<std::string> NamesNotSeen(const std::string& dir, bool directories) {
  std::vector<std::string> names;
  std::string hostDir;
  if (host::HostPath(dir, hostDir) != 0) return names;
  std::error_code error;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(hostDir, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code kind;
    if (name[0] != '.' && !host::IsDosName(name) && entry.is_directory(kind) == directories) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The whole file; false when it cannot be read.
bool ReadAll(const std::string& path, std::string& bytes) {
  host::DosFile file;
  if (file.Open(path, host::OpenMode::ReadOnly) != 0) return false;
  char block[4096];
  // A short block marks the end, so `got` starts at the full size to enter the loop. A file of
  // 10000 bytes is read as 4096, 4096 and 1808; one of 8192 needs a third read that gets 0.
  for (size_t got = sizeof block; got == sizeof block;) {
    if (file.Read(block, sizeof block, got) != 0) return false;
    bytes.append(block, got);
  }
  return true;
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  host::DosFile file;
  // The close counts as well, since an error can surface there after every write has succeeded.
  return file.Create(path) == 0 && file.Write(bytes.data(), bytes.size()) == 0 && file.Close() == 0;
}

}  // namespace

BuildResult BuildPayload(vesk::RunState& run, const std::string& sourceDir, const std::string& output) {
  BuildResult result;
  PacketEngine& engine = run.engine;
  updater::RunDirectory work;
  if (work.Create() != 0) {
    result.problems.push_back("cannot make a private work directory");
    return result;
  }
  textutil::DeleteFile(output);
  std::string packetName;
  engine.OptionsOn(optStripPaths);
  engine.SetHeaderHook([&](MemberHeader& header) {
    header.attribute = 0;
    header.from.Assign(run.CurrentFrom);
    header.subject.Assign(run.CurrentSubject);
    header.keys.Assign(run.CurrentKeys);
    header.contentId = run.CurrentIdentifier;
    header.packetName.Assign(packetName);
  });
  engine.BeginBuild(output);
  if (engine.PacketStatus != 0) {
    result.problems.push_back(output + ": cannot be written (status " + std::to_string(engine.PacketStatus) + ")");
    return result;
  }
  for (const std::string& folder : NamesNotSeen(sourceDir, true))
    result.problems.push_back(folder + ": not an 8.3 packet name; its snippets would reach no packet");
  for (const std::string& folder : Names(sourceDir, true)) {
    packetName = textutil::DefaultExtension(folder, "VSK");
    if (!host::IsDosName(packetName)) {
      result.problems.push_back(folder + ": not an 8.3 packet name; its snippets would reach no packet");
      continue;
    }
    const std::string folderPath = textutil::AddBackslash(sourceDir) + folder;
    for (const std::string& file : NamesNotSeen(folderPath, false))
      result.problems.push_back(folder + "/" + file + ": not an 8.3 file name; it would be left out");
    for (const std::string& file : Names(folderPath, false)) {
      const std::string where = folder + "/" + file;
      std::string bytes;
      if (!ReadAll(textutil::AddBackslash(folderPath) + file, bytes)) {
        result.problems.push_back(where + ": cannot be read");
        continue;
      }
      if (int64_t(bytes.size()) >= kSizeLimit) {
        result.problems.push_back(where + ": " + std::to_string(bytes.size()) + " bytes (64000 byte limit)");
        continue;
      }
      if (bytes.substr(0, bytes.find_first_of("\r\n")).find(kMetadataMark) == std::string::npos) {
        result.problems.push_back(where + ": no VESK= metadata line at the top");
        continue;
      }
      // The archiver rewrites what it prepares: it works on a copy.
      const std::string copy =
          textutil::AddBackslash(work.Path()) + updater::NumberedMemberName(result.members + 1);
      MemberHeader header;
      if (!WriteAll(copy, bytes) || !vesk::PrepareFile(run, copy)) {
        result.problems.push_back(where + ": cannot be prepared");
      } else {
        engine.FreezeFile(copy, header);
        if (engine.PacketStatus == 0) result.members++;
        else result.problems.push_back(where + ": cannot be added (status " + std::to_string(engine.PacketStatus) + ")");
      }
      textutil::DeleteFile(copy);
      engine.PacketStatus = 0;
    }
  }
  if (!result.problems.empty() || result.members == 0) engine.PacketStatus = status::kUserAbort;
  engine.EndBuild();
  engine.SetHeaderHook(nullptr);
  if (result.problems.empty() && result.members > 0 && engine.PacketStatus == 0) {
    engine.OpenPacket(output);
    TitleRecord title = DefaultTitle();
    title.title.Assign(kPayloadTitle);
    engine.AppendTitle(title, static_cast<int16_t>(result.members));
    engine.ClosePacket();
    result.ok = engine.PacketStatus == 0;
  } else {
    if (result.members == 0 && result.problems.empty()) result.problems.push_back(sourceDir + ": no snippets found");
    textutil::DeleteFile(output);
  }
  return result;
}

bool AppendPayload(const std::string& updater, const std::string& packet, const std::string& output,
                   std::string& problem) {
  int64_t fileSize = 0, imageSize = 0;
  updater::ReadImageSize(updater, fileSize, imageSize);
  std::string image, payload;
  // The size test also rules out a file shorter than its image size, which the resize below would
  // otherwise pad with zero bytes.
  if (imageSize <= 0 || !ReadAll(updater, image) || int64_t(image.size()) < imageSize) {
    problem = updater + ": not an executable image";
    return false;
  }
  image.resize(static_cast<size_t>(imageSize));  // any payload it carried is left out
  if (!ReadAll(packet, payload)) {
    problem = packet + ": cannot be read";
    return false;
  }
  if (!WriteAll(output, image + payload)) {
    problem = output + ": cannot be written";
    return false;
  }
  std::string hostOutput;
  // Setting the execute bits is best effort: the error_code overload does not throw on a file
  // system error, and the result stays true because the file is already written.
  std::error_code ignored;
  if (host::HostPath(output, hostOutput) == 0)
    std::filesystem::permissions(hostOutput, std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add, ignored);
  return true;
}

}  // namespace vpayload
