// The hooks VESK gives the engine for adding, freshening and deleting.
#include "archiver/hooks.h"

#include <cstdint>

#include "archiver/failed_item.h"
#include "archiver/prepare_file.h"
#include "archiver/work_dir.h"
#include "console/keyboard.h"
#include "engine/default_hooks.h"
#include "engine/member_compress.h"
#include "textutil/capacities.h"
#include "textutil/numbers.h"
#include "textutil/paths.h"

namespace vesk {
namespace {

// Connects the engine's callbacks to the run's questions, numbering and cancelling. FilterFile
// settles whether a candidate is taken and leaves its metadata, identifier and replaced number in
// RunState, where FillHeader and MemberNotice pick them up, so it has to run before them for a
// file. A request to quit does not reject the file: it sets QuitRequested, and Progress answers
// false at its next call.
constexpr size_t kPacketNameCapacity = 12;

// Under /C: Y, N, A (yes to this and all later files) or Q (stop the run).
bool Confirm(RunState& run, const std::string& candidate) {
  run.LastKey = console::AskAnswer(run.con, "Compress " + textutil::JustFilename(candidate), 'Y', "YNAQ");
  run.con.Print("\n");
  switch (run.LastKey) {
    case 'N': return false;
    case 'A': run.ConfirmAll = true; return true;
    case 'Q': run.QuitRequested = true; return true;
    default: return true;
  }
}

bool FilterFile(RunState& run, std::string& candidate, MemberHeader& header) {
  if (!NewerThanMember(candidate, header)) return false;
  if (run.Mode == ModeFreshen) {
    // The operator's own file is never rewritten: its copy is prepared and compressed instead.
    const std::string copy = textutil::AddBackslash(run.WorkDir) + textutil::JustFilename(candidate);
    run.engine.PacketStatus = MakeWorkCopy(run, candidate, copy);
    if (run.engine.PacketStatus != 0) {
      run.FailedFile = DescribeFailedFile(candidate, run.engine.PacketStatus);
      return false;
    }
    candidate = copy;
  }
  run.ReplacedNumber = run.engine.MemberNumber;
  bool take = PrepareFile(run, candidate, DeferredSource(run, candidate));
  if (take && !run.ConfirmAll && !run.QuitRequested) take = Confirm(run, candidate);
  if (take) run.AnyAccepted = true;
  return take;
}

void FillHeader(const RunState& run, MemberHeader& header) {
  header.attribute = 0;
  header.from.Assign(run.CurrentFrom);
  header.subject.Assign(run.CurrentSubject);
  header.keys.Assign(run.CurrentKeys);
  header.contentId = run.CurrentIdentifier;
  // Twelve characters hold an 8.3 name such as "SNIPPETS.VSK"; a longer one is cut.
  header.packetName.Assign(textutil::CutTo(textutil::JustFilename(run.PacketFileName), kPacketNameCapacity));
}

void MemberNotice(RunState& run, const std::string& name) {
  const std::string shown = textutil::JustFilename(name);
  if (run.engine.OptionsAreOn(optDeleting)) {
    --run.Title.memberCount;
    --run.NextMemberNumber;
    run.con.Print("  Deleting " + shown + "\n");
    return;
  }
  // A replaced member keeps its number and the count stays.
  const bool replacing = run.ReplacedNumber > 0;
  const int32_t number = replacing ? run.ReplacedNumber : run.NextMemberNumber;
  run.con.Print(shown + " (" + textutil::NumberText(number, 4, true) + ")\n");
  run.con.Print("  Freezing  :  ");
  if (replacing) return;
  ++run.NextMemberNumber;
  // The stored count stops at its largest value rather than wrap to a negative one.
  if (run.Mode == ModeAdd && run.Title.memberCount < INT16_MAX) ++run.Title.memberCount;
}

bool Progress(RunState& run, uint32_t done, uint32_t total) {
  if (run.QuitRequested) return false;
  // Keys typed ahead are used up here until Esc turns up; the others have no effect.
  while (console::KeyWaiting(run.con))
    if (console::ReadKey(run.con) == console::key::kEsc) return false;
  return ShowProgress(run.engine, done, total);
}

}  // namespace

// The lambdas hold references to the run and its engine, so both must outlive the use of the
// hooks.
void RegisterHooks(RunState& run) {
  PacketEngine& engine = run.engine;
  engine.SetMemberNoticeHook([&run](char, const std::string& name) { MemberNotice(run, name); });
  engine.SetProgressHook([&run](uint32_t done, uint32_t total) { return Progress(run, done, total); });
  engine.SetOpenNoticeHook([&engine](const std::string& name) { ShowPacketNotice(engine, name); });
  engine.SetFilterHook(
      [&run](std::string& candidate, MemberHeader& header) { return FilterFile(run, candidate, header); });
  engine.SetResultHook(
      [&engine](const MemberHeader& header, uint16_t status) { return ShowFreezeResult(engine, header, status); });
  // The engine's lines join VESK's own, in order, wherever the console puts them.
  engine.SetLineOutput([&run](std::string_view text) { run.con.Print(text); });
  engine.SetHeaderHook([&run](MemberHeader& header) { FillHeader(run, header); });
}

}  // namespace vesk
