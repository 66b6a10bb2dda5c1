// The operations built on the rewrite: adding files merged into the members
// by name, freshening members from newer files, and deleting members.
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/member_compress.h"
#include "engine/member_extract.h"
#include "engine/merge_members.h"
#include "engine/packet_writer.h"
#include "host/dos_fs.h"
#include "textutil/cp437_case.h"
#include "textutil/files.h"

namespace {

// Member order: directory, then name, then extension, as byte strings.
// Called for every member before the files' places: it allocates nothing.
int CompareToMember(const MaskEntry& file, std::string_view memberName) {
  SplitNameView member = SplitMaskNameView(memberName);
  if (!member.ext.empty()) member.ext.remove_prefix(1);
  if (int c = std::string_view(file.dir).compare(member.dir)) return c;
  if (int c = std::string_view(file.name).compare(member.name)) return c;
  return std::string_view(file.ext).compare(member.ext);
}

// A file without extension keeps the dot ("MAKEFILE."), as stored names
// have always had it; the host ignores a trailing dot when opening it.
std::string CandidatePath(const MaskEntry& file) { return file.dir + file.name + "." + file.ext; }

// The rewrite's own files are never members of the packet: its temporary
// names, and the packet itself, which stays under its name while a mask
// finds the files.
bool IsRewriteFile(const MaskEntry& file, const PacketEngine& engine) {
  const RewriteState& rw = *engine.Rewrite;
  const std::string name = textutil::UpperStr(file.name + "." + file.ext);
  for (const std::string* temp : {&rw.SourceName, &rw.OutputName}) {
    const size_t cut = temp->find_last_of("\\/:");
    if (name == textutil::UpperStr(cut == std::string::npos ? *temp : temp->substr(cut + 1))) return true;
  }
  return host::IsSameFile(CandidatePath(file), engine.PacketName);
}

// The stored names the files would take, by SameFileKey, with how many
// members of the packet carry each (old packets may hold one twice) and
// the first of them. Only these names are ever asked for, so the members'
// other names are not kept.
struct NameUse {
  size_t first = SIZE_MAX;  // index into the places; SIZE_MAX when no member has it
  unsigned count = 0;
};
using NameTable = std::unordered_map<std::string, NameUse>;

NameTable NamesTheFilesTake(const PacketEngine& engine, const std::vector<MemberPlace>& members,
                            const MaskList& files) {
  NameTable names;
  for (const MaskEntry* f = files.head; f; f = f->next) names[SameFileKey(StoredMemberName(engine, CandidatePath(*f)))];
  for (size_t i = 0; i < members.size(); ++i) {
    const auto found = names.find(SameFileKey(members[i].fileName.Str()));
    if (found == names.end()) continue;
    if (found->second.first == SIZE_MAX) found->second.first = i;
    ++found->second.count;
  }
  return names;
}

// With names stored without their directory, a file whose stored name a
// member already has (a copy made elsewhere of a file added before) replaces
// that member in its place; the first such file for a member wins, later
// ones are refused as second members of the name. Files that equal the
// member's stored name exactly are merged in their place anyway. Keyed by
// the member's index.
std::map<size_t, const MaskEntry*> ReplacementsByStoredName(const PacketEngine& engine,
                                                            const std::vector<MemberPlace>& members,
                                                            const NameTable& names, const MaskList& files) {
  std::map<size_t, const MaskEntry*> replacements;
  if (!engine.OptionsAreOn(optStripPaths)) return replacements;
  for (const MaskEntry* f = files.head; f; f = f->next) {
    const std::string candidate = CandidatePath(*f);
    const auto name = names.find(SameFileKey(StoredMemberName(engine, candidate)));
    if (name == names.end() || name->second.first == SIZE_MAX ||
        candidate == members[name->second.first].fileName.Str())
      continue;
    replacements.emplace(name->second.first, f);
  }
  return replacements;
}

// After a compression attempt: a result hook that answers continue passes
// over a failure outside 100..163, unless the failed member could not be
// cut back out of the output.
void ConsultResultHook(PacketEngine& engine, const MemberHeader& header) {
  if (!engine.ResultHook) return;
  if (engine.ResultHook(header, engine.PacketStatus) && engine.PacketStatus != 0 &&
      !status::IsIoError(engine.PacketStatus) && WriterState(engine).CutBackError == 0)
    engine.PacketStatus = 0;
}

// One add's merge of the sorted files into the old packet's members, in
// member order (directory, name, extension): a file whose turn comes is
// offered as a new member (or in the place of the member of its exact
// name), a member a file replaces by its stored name is offered in its
// place, and every other member is copied as it is.
class AddMerge {
 public:
  AddMerge(PacketEngine& engine, std::vector<MemberPlace> members, const WalkCopied& copied, const MaskList& files)
      : engine_(engine), members_(std::move(members)), kept_(engine, copied) {
    // Every name the new packet will hold, to refuse a second member of one name.
    taken_ = NamesTheFilesTake(engine, members_, files);
    replacements_ = ReplacementsByStoredName(engine, members_, taken_, files);
    for (const auto& [member, file] : replacements_) replacing_.insert(file);
    next_ = files.head;
  }

  // Until files and members are used up, or the status stops the merge.
  void Run() {
    while ((next_ || at_ < members_.size()) && engine_.PacketStatus == 0) {
      const MemberPlace* m = at_ < members_.size() ? &members_[at_] : nullptr;
      if (next_ && replacing_.count(next_)) {
        next_ = next_->next;  // offered in the place of the member it replaces
      } else if (next_ && (!m || CompareToMember(*next_, m->fileName.View()) <= 0)) {
        OfferFile(*next_, m);
        next_ = next_->next;
      } else if (const auto found = replacements_.find(at_); found != replacements_.end()) {
        ReplaceInPlace(*found->second, *m);
        ++at_;
      } else {
        kept_.Add(*m);
        ++at_;
      }
    }
    kept_.Flush();
  }

 private:
  // The file comes before member `m` (null: after the last): it is frozen
  // as a new member, or in m's place when it bears m's exact stored name.
  void OfferFile(const MaskEntry& file, const MemberPlace* m) {
    kept_.Flush();
    if (engine_.PacketStatus != 0) return;
    std::string candidate = CandidatePath(file);
    const bool replaces = m && candidate == m->fileName.Str();
    MemberHeader working = m ? HeaderAt(engine_, *m) : MemberHeader{};
    if (engine_.PacketStatus != 0 || IsRewriteFile(file, engine_)) return;
    const std::string stored = StoredMemberName(engine_, candidate);
    const std::string key = SameFileKey(stored);
    // The member replaced counts once among the taken names when the new one keeps its name.
    const bool keepsName = replaces && key == SameFileKey(m->fileName.Str());
    if (taken_[key].count > (keepsName ? 1u : 0u)) {
      // Two members of one name could not be told apart by name: refused.
      working.fileName.Assign(stored);
      engine_.PacketStatus = kMemberNameTaken;
      ConsultResultHook(engine_, working);
      return;
    }
    engine_.MemberNumber = replaces ? static_cast<int32_t>(at_ + 1) : 0;
    if (engine_.FilterHook && !engine_.FilterHook(candidate, working)) return;
    engine_.FreezeFile(candidate, working);
    const bool frozen = engine_.PacketStatus == 0;
    if (frozen && !keepsName) ++taken_[key].count;
    ConsultResultHook(engine_, working);
    // A failure passed over keeps the member it would have replaced.
    if (replaces && frozen) ++at_;
  }

  // Member `m` (at `at_`) replaced in its place, keeping its stored name, by
  // the file that has that name; a file the filter rejects, or a failure
  // passed over, keeps the old member.
  void ReplaceInPlace(const MaskEntry& file, const MemberPlace& m) {
    kept_.Flush();
    if (engine_.PacketStatus != 0) return;
    std::string candidate = CandidatePath(file);
    MemberHeader working = HeaderAt(engine_, m);
    if (engine_.PacketStatus != 0) return;
    bool frozen = false;
    engine_.MemberNumber = static_cast<int32_t>(at_ + 1);
    if (!IsRewriteFile(file, engine_) && (!engine_.FilterHook || engine_.FilterHook(candidate, working))) {
      FreezeFileAs(engine_, candidate, m.fileName.Str(), working);
      frozen = engine_.PacketStatus == 0;
      ConsultResultHook(engine_, working);
    }
    if (!frozen && engine_.PacketStatus == 0) kept_.Add(m);
  }

  PacketEngine& engine_;
  std::vector<MemberPlace> members_;
  NameTable taken_;
  std::map<size_t, const MaskEntry*> replacements_;
  std::set<const MaskEntry*> replacing_;
  const MaskEntry* next_ = nullptr;  // the next file to offer
  size_t at_ = 0;                    // the member of the old packet the merge stands at
  RunCopier kept_;
};

}  // namespace

void PacketEngine::AddFiles(const MaskList& selection) {
  if (!selection.head) {
    PacketStatus = status::kEmptySelection;
    return;
  }
  BeginCompressingRewrite(*this);
  if (PacketStatus != 0) return;
  OwnedMaskList files;
  ExpandMasks(selection, files);
  std::vector<MemberPlace> members;
  WalkCopied copied;
  if (PacketStatus == 0) {
    SortFileList(files);
    members = MembersToMergeWith(*this, copied);
  }
  if (PacketStatus != 0) {
    AbortRewrite();
    return;
  }
  if (OpenNoticeHook) OpenNoticeHook(PacketName);
  AddMerge(*this, std::move(members), copied, files.Get()).Run();
  if (PacketStatus == 0)
    FinishRewrite();
  else
    AbortRewrite();
}

void PacketEngine::AddFile(const std::string& name) {
  OwnedMaskList selection;
  PacketStatus = 0;
  if (!AddMaskExpanded(name, selection)) {
    if (PacketStatus == 0) PacketStatus = status::kOutOfMemory;
    return;
  }
  AddFiles(selection);
}

void PacketEngine::FreshenMembers() {
  BeginCompressingRewrite(*this);
  if (PacketStatus != 0) return;
  if (OpenNoticeHook) OpenNoticeHook(PacketName);

  NextHeaderPos = FirstHeaderPos;
  MemberHeader header;
  uint32_t dataPos = 0;
  for (MemberNumber = 1; PacketStatus == 0 && ReadMemberHeader(header, dataPos); ++MemberNumber) {
    const uint32_t next = NextHeaderPos;
    const uint32_t headerPos = dataPos - header.headerSize - 2;
    const std::string storedName = header.fileName.Str();
    std::string name = storedName;
    // A stored name that leads out of the current directory names no file
    // to freshen from: the member is carried over as it is.
    bool copy = !StaysInCurrentDirectory(name) || !textutil::FileExists(name) ||
                (FilterHook && !FilterHook(name, header));
    if (!copy) {
      // The file may be a prepared copy named otherwise: the member keeps its name.
      FreezeFileAs(*this, name, storedName, header);
      const bool frozen = PacketStatus == 0;
      ConsultResultHook(*this, header);
      copy = !frozen && PacketStatus == 0;  // a failure passed over keeps the old member
    }
    if (copy) {
      NextHeaderPos = headerPos;
      CopyMember();
    }
    NextHeaderPos = next;
  }
  if (PacketStatus == 0)
    FinishRewrite();
  else
    AbortRewrite();
}

void PacketEngine::DeleteMembers(const MaskList& selection) {
  OptionsOff(optCompressing);
  OptionsOn(optDeleting);
  OwnedDirectory dir;
  InitDirectory(dir);
  LoadDirectory(dir, &selection);
  if (PacketStatus != 0) return;
  BeginRewrite();
  if (PacketStatus == 0) {
    PacketStatus = PacketFile.Seek(FirstHeaderPos);
    if (PacketStatus != 0) AbortRewrite();
  }
  if (PacketStatus != 0) return;

  const DirectoryEntry* e = dir->head;
  NextHeaderPos = FirstHeaderPos;
  MemberHeader header;
  uint32_t dataPos = 0;
  while (PacketStatus == 0 && ReadMemberHeader(header, dataPos)) {
    const uint32_t next = NextHeaderPos;
    if (!e || !(header.fileName == e->header.fileName.Str())) {
      NextHeaderPos = dataPos - header.headerSize - 2;
      CopyMember();
    } else {
      if (MemberNoticeHook) MemberNoticeHook(0, header.fileName.Str());
      e = e->next;
    }
    NextHeaderPos = next;
  }
  if (PacketStatus == 0)
    FinishRewrite();
  else
    AbortRewrite();
}
