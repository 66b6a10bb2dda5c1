// Extracting members into the extraction directory: the output name from
// the stored name and the text extension, the question before an existing
// file is replaced, and the engine's output rules for the rest (no link
// followed, nothing outside the directory, never the packet itself).
#include "collection/member_names.h"
#include "engine/packet_messages.h"
#include "host/dos_fs.h"
#include "reader/member_actions.h"
#include "textutil/paths.h"

namespace reader {
namespace {

bool Exists(const std::string& path) {
  uint8_t attributes = 0;
  return host::GetAttributes(path, attributes) == 0;
}

struct Outcome {
  bool written = false;
  std::string message;
};

Outcome ExtractOne(ReaderRun& run, const std::string& directory, const ListedMember& listed, ListScreen& list) {
  const std::string stored = listed.member.header.fileName.Str();
  const std::string name = ExtractedName(stored, run.settings.textExtension);
  if (name.empty()) return {false, stored + ": not a safe file name; not extracted"};
  const std::string target = directory + "/" + name;
  PacketEngine engine;
  engine.ReplaceExistingOutputs = false;
  if (Exists(target)) {
    if (!list.AskYes(name + " is already in " + directory + ": replace it?")) return {false, name + " kept as it was"};
    engine.ReplaceExistingOutputs = true;
  }
  std::string problem;
  if (!OpenListed(engine, listed, problem)) return {false, stored + ": " + problem};
  engine.ExtractMember(collection::EntryOf(listed.member), target);
  if (engine.PacketStatus != 0) return {false, name + ": " + PacketMessage(engine.PacketStatus)};
  return {true, "Extracted to " + target};
}

}  // namespace

std::string ExtractedName(const std::string& storedName, const std::string& textExtension) {
  const std::string last = collection::SafeOutputName(storedName);
  if (last.empty()) return std::string();
  size_t dot = 0;
  const std::string base = textutil::HasExtension(last, dot) ? last.substr(0, dot) : last;
  const std::string name = textExtension.empty() ? base : base + "." + textExtension;
  // The extension is a setting from a file: it must not lead anywhere either.
  return !base.empty() && collection::SafeOutputName(name) == name ? name : std::string();
}

void ExtractMembers(ReaderRun& run, const std::vector<const ListedMember*>& members, ListScreen& list) {
  const std::string directory =
      DirectoryOf(run.settings.extractDirectory.empty() ? host::CurrentDirectory() : run.settings.extractDirectory);
  size_t written = 0;
  std::string last;
  for (const ListedMember* listed : members) {
    const Outcome outcome = ExtractOne(run, directory, *listed, list);
    if (outcome.written) ++written;
    if (last.empty() || !outcome.written) last = outcome.message;
  }
  if (members.size() > 1 && written == members.size())
    last = std::to_string(written) + " members extracted to " + directory;
  else if (members.size() > 1)
    last = std::to_string(written) + " of " + std::to_string(members.size()) + " extracted to " + directory + "; " +
           last;
  list.Message(last);
}

}  // namespace reader
