// The updater's main sequence: payload, free space, work list, the packet
// directory, merge, conversion of the remaining packets, clean-up and the
// notes, each step shown through the observer.
#include "updater/update_driver.h"

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_search.h"
#include "host/exclusive_create.h"
#include "host/exit_chain.h"
#include "textutil/files.h"
#include "textutil/paths.h"
#include "updater/member_merge.h"
#include "updater/packet_conversion.h"
#include "updater/payload_image.h"

namespace updater {

namespace {

constexpr int kNoMemoryForNotesExit = 1;

// The own file's length as the directory search reports it; 0 when not found.
int64_t SearchedLength(const std::string& path) {
  host::DirectorySearch search;
  host::SearchRec found;
  return search.First(path, host::attr::kAnyFile & ~host::attr::kDirectory, found) == 0 ? found.size : 0;
}

// The work copy of the payload is removed however the run ends (a fatal
// stop, the end of input, a stop signal), by its full name, since the run
// may stand in another directory then. A file that stood there before and
// was not written by this run is not ours to remove.
int RemoveAtExitWhenOurs(const std::string& name, bool existedBefore, bool copied) {
  if (!copied && (existedBefore || !textutil::FileExists(name))) return 0;
  const std::string fullName = host::FullPath(name);
  return host::AddExitProcedure([fullName] { textutil::DeleteFile(fullName); });
}

// Payload and work file: the free-space rule, then the copy or the fallback.
std::string PrepareWorkPacket(UpdateContext& ctx, const std::string& ownPath, int& workFileRemoval) {
  int64_t fileSize = 0, imageSize = 0;
  ReadImageSize(ownPath, fileSize, imageSize);
  // 64-bit: today's free space does not fit the 32 bits the rule was made for.
  const int64_t needed = (SearchedLength(ownPath) - imageSize) * 2;
  const int64_t free = ctx.observer.FreeSpace();
  if (free >= 0 && free < needed)
    ctx.observer.Stop("We Need AT LEAST " + std::to_string(needed) + " bytes of FREE disk space");
  if (fileSize == imageSize) return kFallbackWorkPacket;
  const bool existedBefore = textutil::FileExists(kPayloadWorkPacket);
  const bool copied = CopyPayload(ownPath, kPayloadWorkPacket, imageSize);
  workFileRemoval = RemoveAtExitWhenOurs(kPayloadWorkPacket, existedBefore, copied);
  // A failed copy shows in the next steps, but a link or anything else
  // standing at the work file's name is never read as the payload.
  if (!copied && host::HoldsOtherThanPlainFile(kPayloadWorkPacket))
    ctx.observer.Stop("ERROR : " + std::string(kPayloadWorkPacket) + " is not a plain file");
  return kPayloadWorkPacket;
}

void LoadWorkList(UpdateContext& ctx, MergeState& merge) {
  PacketEngine& engine = ctx.engine;
  if (!textutil::FileExists(merge.workPacket))
    ctx.observer.Stop("ERROR : " + merge.workPacket + " file not found !!");
  engine.OpenPacket(merge.workPacket);
  engine.LoadDirectory(merge.workList, nullptr);
  ctx.StopOnStatus(engine.PacketStatus);
  if (merge.workList->count == 0) ctx.observer.Halt(1);
  engine.ReadTitle(merge.targetTitle);
  engine.ClosePacket();
  engine.PacketStatus = 0;
}

// The directory found, then the question until it names a directory or is
// left without Enter; true when the merge is to run.
bool ConfirmPacketDirectory(UpdateContext& ctx) {
  ctx.packetDirectory = host::ShownPath(ctx.observer.FindPacketDirectory());
  while (true) {
    if (!ctx.observer.AskPacketDirectory(ctx.packetDirectory)) return false;
    if (textutil::IsDirectoryOrDrive(ctx.packetDirectory)) break;
    ctx.observer.Notice("Directory not found : " + ctx.packetDirectory);
  }
  // An edited path may have lost its trailing separator: joined names must
  // still land inside it, not beside it.
  ctx.packetDirectory = textutil::AddBackslash(ctx.packetDirectory);
  return true;
}

void PrintSummary(UpdateContext& ctx) {
  for (const std::string& line : ctx.summary.Lines()) ctx.observer.Line(line);
}

}  // namespace

int RunUpdate(UpdateContext& ctx, const std::string& ownPath) {
  ctx.observer.RunStarted();
  MergeState merge;
  int workFileRemoval = 0;
  merge.workPacket = PrepareWorkPacket(ctx, ownPath, workFileRemoval);
  LoadWorkList(ctx, merge);

  ctx.observer.WorkListLoaded();
  if (ConfirmPacketDirectory(ctx)) MergeRun(ctx, merge);
  else ctx.summary.MergeSkipped();
  ConvertRemainingPackets(ctx);

  ctx.engine.ClosePacket();
  if (merge.workPacket != kFallbackWorkPacket) textutil::DeleteFile(merge.workPacket);
  host::RemoveExitProcedure(workFileRemoval);
  ctx.observer.RunEnded();
  PrintSummary(ctx);
  if (textutil::FileExists(kNotesFile) && !ctx.observer.ShowNotes(kNotesFile)) {
    ctx.observer.Line("Not enough memory.\r\n");
    ctx.observer.Halt(kNoMemoryForNotesExit);
  }
  return 0;
}

}  // namespace updater
