// The order of work of one VESK run and the report of its outcome.
#include "archiver/driver.h"

#include "archiver/command_line.h"
#include "archiver/delete_selection.h"
#include "archiver/hooks.h"
#include "archiver/stop.h"
#include "archiver/title_step.h"
#include "archiver/work_dir.h"
#include "console/keyboard.h"
#include "console/window_stack.h"
#include "engine/packet_messages.h"
#include "host/dos_fs.h"
#include "host/exit_chain.h"
#include "host/fatal_cleanup.h"
#include "host/file_lock.h"
#include "host/status_codes.h"
#include "textutil/capacities.h"
#include "textutil/files.h"
#include "textutil/paths.h"

namespace vesk {
namespace {

constexpr char kBanner[] = "VESK v1.0  Snippet packet archiver";
constexpr console::Attr kNormalAttr = 7;

[[noreturn]] void EndWithUsage(RunState& run) {
  PrintUsage(run.con);
  host::ExitProgram(0);
}

// However the run ends: the packet closed, the list released, the work
// directory gone; a packet this run created and never wrote to goes too.
// A stop from inside the rewrite (a signal or the end of input while a hook
// asks) first puts the old packet back under its name.
void InstallExitProcedure(RunState& run) {
  host::AddExitProcedure([&run] {
    run.engine.AbortRewrite();
    run.engine.ClosePacket();
    run.Selection = OwnedMaskList();
    if (run.CreatedPacket && textutil::FileExists(run.PacketFileName) && textutil::FileSize(run.PacketFileName) == 0)
      textutil::DeleteFile(run.PacketFileName);
    host::RemoveFatalCleanup(run.EmptyPacketOnFatal);
    run.EmptyPacketOnFatal = 0;
    RemoveWorkDir(run, run.SavedDir);
  });
}

// A name that cannot be the packet is refused before anything is opened:
// one too long to keep its extension, and one that is no file at all.
void CheckPacketName(RunState& run) {
  if (run.PacketFileName.size() > textutil::kPathCapacity)
    StopRun(run, run.PacketFileName + ": packet name too long (at most " + std::to_string(textutil::kPathCapacity) +
                     " characters with its extension)");
  if (host::IsSpecialFile(run.PacketFileName)) StopRun(run, run.PacketFileName + " is not a regular file");
}

// While another program writes the packet: a line, then the wait, until
// Esc on a terminal or VESKWAIT seconds in a script.
bool KeepWaitingForPacket(RunState& run, const std::string& name, int64_t waitedMs) {
  if (waitedMs == 0) run.con.Print("waiting for " + name + ", in use by another program\n");
  return console::KeepWaiting(run.con, waitedMs, host::ScriptedLockWaitMs());
}

// One writer at a time: the packet's lock is held from before its first
// read to the end of the run, so the title, the members and the rewrite all
// see one packet and nobody else's work is lost. An add makes a missing
// packet as an empty file under the lock.
void OpenOrCreate(RunState& run) {
  PacketEngine& engine = run.engine;
  engine.SetLockWaitHook(
      [&run](const std::string& name, int64_t waitedMs) { return KeepWaitingForPacket(run, name, waitedMs); });
  engine.LockPacket(run.PacketFileName, run.Mode == ModeAdd);
  status::Code code = status::Base(engine.PacketStatus);
  if (code == status::kLockedElsewhere)
    StopRun(run, run.PacketFileName + " is in use by another program; nothing was changed");
  // An empty file under the lock is a packet being made: by this run, or by
  // one that stopped before it wrote anything.
  if (code == 0 && run.Mode == ModeAdd && textutil::FileSize(run.PacketFileName) == 0) {
    engine.CreatePacket(run.PacketFileName);
    run.CreatedPacket = true;
    run.EmptyPacketOnFatal = host::AddFatalRemoveEmptyFile(run.PacketFileName);
    code = status::Base(engine.PacketStatus);
  } else if (code == 0) {
    engine.OpenPacket(run.PacketFileName);
    code = status::Base(engine.PacketStatus);
  }
  if (code == status::kNotAPacket) StopRun(run, run.PacketFileName + " is not a valid VESK file");
  if (code == status::kFileNotFound) {
    if (run.Mode == ModeFreshen) StopRun(run, "Can't find archive (" + run.PacketFileName + ") to freshen");
    return;  // the other modes go on with the status; their title step reports it
  }
  if (code != 0)
    StopRun(run, "Failed to open " + run.PacketFileName + ", ERROR: " + PacketMessage(engine.PacketStatus));
}

void RunMode(RunState& run) {
  PacketEngine& engine = run.engine;
  switch (run.Mode) {
    case ModeAdd:
    case ModeFreshen:
      if (engine.PacketStatus != 0 || !TitleStep(run, true)) return;
      if (run.Mode == ModeAdd) engine.AddFiles(run.Selection);
      else engine.FreshenMembers();
      return;
    case ModeDelete:
      if (!TitleStep(run, false)) return;
      SelectMembersForDelete(run);
      if (engine.PacketStatus == 0) engine.DeleteMembers(run.Selection);
      return;
    case ModeTitle:
      TitleStep(run, true);
      return;
    case ModeNone:
      engine.ClosePacket();
      EndWithUsage(run);
  }
}

// Status 0 with no members left: the operator decides whether the packet goes.
void AskAboutEmptyPacket(RunState& run) {
  const std::string name = textutil::JustFilename(run.PacketFileName);
  run.LastKey = console::AskAnswer(run.con, name + " is empty !! Delete " + name, 'N', "YN");
  run.con.Print("\n");
  run.CreatedPacket = run.LastKey == 'Y';
  run.AnyAccepted = false;
}

// True when the packet as written holds no member. Asked of the packet, not
// of the title's count, which may be wrong or wrapped; a packet that cannot
// be read is never called empty.
bool HoldsNoMember(RunState& run) {
  PacketEngine& engine = run.engine;
  engine.OpenPacket(run.PacketFileName);
  MemberHeader header;
  uint32_t dataPos = 0;
  const bool none = engine.PacketStatus == 0 && !engine.ReadMemberHeader(header, dataPos) && engine.PacketStatus == 0;
  engine.ClosePacket();
  engine.PacketStatus = 0;
  return none;
}

std::string FailureText(status::Code code) {
  switch (code) {
    case status::kFileNotFound: return "Failed because a file in the list wasn't found";
    case status::kPathNotFound: return "Failed because a file in the list had a bad path name";
    case status::kAccessDenied: return "Failed because a file in the list couldn't be read (access denied)";
    case status::kInvalidDrive: return "Failed because a file in the list specified an invalid drive";
    case status::kDiskWriteError: return "Failed due to insufficient disk space";
    case status::kUserAbort: return "Canceled on request, old archive was restored";
    case status::kEmptySelection: return "No files to compress, freshen or delete.  Check commandline";
    default: return "Failed due to error " + std::to_string(code);
  }
}

// The report of the outcome; true when it tells of a failure (a cancel the
// operator asked for is none).
bool Report(RunState& run) {
  PacketEngine& engine = run.engine;
  // The rewrite has put the title into the new packet already; a title-only
  // run copies the packet with its new title appended.
  if (status::Base(engine.PacketStatus) == 0 && run.Mode == ModeTitle) {
    engine.OpenPacket(run.PacketFileName);
    if (engine.PacketStatus == 0) engine.ReplaceTitle(run.Title, run.Title.memberCount);
    engine.ClosePacket();
  }
  const status::Code code = status::Base(engine.PacketStatus);
  if (code == 0) {
    if (HoldsNoMember(run)) AskAboutEmptyPacket(run);
    return false;
  }
  run.con.Print("\r\n" + FailureText(code) + "\n");
  if (!run.FailedFile.empty()) run.con.Print(run.FailedFile + "\n");
  return code != status::kUserAbort;
}

}  // namespace

void RunVesk(RunState& run, const std::vector<std::string>& arguments) {
  PacketEngine& engine = run.engine;
  run.con.screen.normalAttr = kNormalAttr;
  console::ResetWindows(run.con, kNormalAttr, false);
  InstallExitProcedure(run);
  run.con.Print(std::string(kBanner) + "\n");

  run.SavedDir = host::CurrentDirectory();
  SetUpWorkDir(run, true);
  if (ParseCommandLine(run, arguments) == ParseOutcome::kUsage) EndWithUsage(run);
  CheckPacketName(run);
  if (run.Mode == ModeAdd || run.Mode == ModeFreshen) PrepareWorkCopies(run);
  run.con.Print(std::string(kModeText[run.Mode]) + " (" + run.PacketFileName + ")\n");

  OpenOrCreate(run);
  RegisterHooks(run);
  engine.SetTitleHook([&run](TitleRecord& title) {
    title = run.Title;
    return true;
  });
  engine.OptionsOn(optStripPaths);
  run.AnyAccepted = run.ConfirmAll;
  RunMode(run);
  engine.ClosePacket();
  run.Selection = OwnedMaskList();

  const bool failed = Report(run);
  if (run.CreatedPacket && (engine.PacketStatus != 0 || !run.AnyAccepted))
    textutil::DeleteFile(run.PacketFileName);
  host::ExitProgram(failed ? 1 : 0);
}

}  // namespace vesk
