// The updater's main sequence: payload, free space, work list, main screen,
// directory prompt, merge, conversion of the remaining packets, clean-up
// and the notes viewer.
#include "updater/update_driver.h"

#include "console/cursor.h"
#include "console/input_box.h"
#include "console/key_codes.h"
#include "console/panels.h"
#include "console/window_stack.h"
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
#include "updater/update_screen.h"
#include "viewer/view_text_file.h"

namespace updater {

namespace {

// The path as typed: a Linux path keeps its case.
constexpr int kDirectoryFilter = 0;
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
  const int64_t free = ctx.freeSpace();
  if (free >= 0 && free < needed)
    ctx.showMessage("We Need AT LEAST " + std::to_string(needed) + " bytes of FREE disk space", true);
  if (fileSize == imageSize) return kFallbackWorkPacket;
  const bool existedBefore = textutil::FileExists(kPayloadWorkPacket);
  const bool copied = CopyPayload(ownPath, kPayloadWorkPacket, imageSize);
  workFileRemoval = RemoveAtExitWhenOurs(kPayloadWorkPacket, existedBefore, copied);
  // A failed copy shows in the next steps, but a link or anything else
  // standing at the work file's name is never read as the payload.
  if (!copied && host::HoldsOtherThanPlainFile(kPayloadWorkPacket))
    ctx.showMessage("ERROR : " + std::string(kPayloadWorkPacket) + " is not a plain file", true);
  return kPayloadWorkPacket;
}

void LoadWorkList(UpdateContext& ctx, MergeState& merge) {
  PacketEngine& engine = ctx.engine;
  if (!textutil::FileExists(merge.workPacket))
    ctx.showMessage("ERROR : " + merge.workPacket + " file not found !!", true);
  engine.OpenPacket(merge.workPacket);
  engine.LoadDirectory(merge.workList, nullptr);
  ctx.stopOnStatus(engine.PacketStatus);
  if (merge.workList->count == 0) ctx.halt(1);
  engine.ReadTitle(merge.targetTitle);
  engine.ClosePacket();
  engine.PacketStatus = 0;
}

// The search notice, then the prompt until it names a directory or is left
// with another key than Enter; true when the merge is to run.
bool ConfirmPacketDirectory(UpdateContext& ctx) {
  console::ShowCentredNotice(ctx.con, ctx.scheme[role::kBody], ctx.scheme[role::kNotice], ctx.scheme[role::kValue],
                             ".. Finding VESK path ");
  // The search can take seconds: the notice is on the terminal meanwhile.
  ctx.con.Refresh();
  ctx.packetDirectory = host::ShownPath(ctx.findPacketDirectory());
  console::CloseWindow(ctx.con);
  while (true) {
    const console::KeyCode key =
        console::InputBox(ctx.con, ctx.packetDirectory, " Update VESK ", " VESK Files Path : ", ctx.scheme[role::kBody],
                          ctx.scheme[role::kEntry], ctx.scheme[role::kValue], kDirectoryFilter);
    if (key != console::key::kEnter) return false;
    if (textutil::IsDirectoryOrDrive(ctx.packetDirectory)) break;
    ctx.showMessage("Directory not found : " + ctx.packetDirectory, false);
  }
  // An edited path may have lost its trailing separator: joined names must
  // still land inside it, not beside it.
  ctx.packetDirectory = textutil::AddBackslash(ctx.packetDirectory);
  return true;
}

void PrintSummary(UpdateContext& ctx) {
  for (const std::string& line : ctx.summary.Lines()) ctx.con.Print(line);
}

}  // namespace

int RunUpdate(UpdateContext& ctx, const std::string& ownPath) {
  console::Console& con = ctx.con;
  console::HideCursor(con);
  FillBackground(ctx);
  MergeState merge;
  int workFileRemoval = 0;
  merge.workPacket = PrepareWorkPacket(ctx, ownPath, workFileRemoval);
  LoadWorkList(ctx, merge);

  DrawMainScreen(ctx);
  if (ConfirmPacketDirectory(ctx)) MergeRun(ctx, merge);
  else ctx.summary.MergeSkipped();
  ConvertRemainingPackets(ctx);

  ctx.engine.ClosePacket();
  if (merge.workPacket != kFallbackWorkPacket) textutil::DeleteFile(merge.workPacket);
  host::RemoveExitProcedure(workFileRemoval);
  console::NormalCursor(con);
  console::CloseAllWindows(con);
  PrintSummary(ctx);
  if (textutil::FileExists(kNotesFile) && !viewer::ViewTextFile(con, kNotesFile, "", viewer::ViewerColours{}, true)) {
    con.Print("Not enough memory.\r\n");
    ctx.halt(kNoMemoryForNotesExit);
  }
  con.screen.normalAttr = 7;
  return 0;
}

}  // namespace updater
