// The state of one VESK run: the mode the switches chose, the answers given
// so far, the packet's name and title, and the metadata of the file being prepared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "engine/packet_engine.h"

namespace vesk {

enum ArchiverMode : uint8_t { ModeAdd = 0, ModeDelete = 1, ModeFreshen = 2, ModeTitle = 3, ModeNone = 4 };

// Indexed by ArchiverMode.
inline constexpr const char* kModeText[] = {"Adding files to Archive", "Delete files in Archive",
                                            "Freshen File in Archive", "Update Title in VESK file",
                                            "No Action"};

// An empty work copy of a file at or over the size limit, and the operator's
// file it stands for, read only once the size question is answered Y.
struct DeferredCopy {
  std::string copy;
  std::string source;
};

struct RunState {
  RunState(PacketEngine& packetEngine, console::Console& programConsole)
      : engine(packetEngine), con(programConsole) {}

  PacketEngine& engine;
  console::Console& con;

  ArchiverMode Mode = ModeNone;
  bool ConfirmAll = true;
  bool AnyAccepted = false;
  bool QuitRequested = false;
  bool CreatedPacket = false;
  std::string PacketFileName;  // at most 79, upper case, extension given or ".VSK"
  // The items after the packet name, as typed: masks, or member numbers for /D.
  std::vector<std::string> Items;
  // The files the engine is to take: work copies for /A and /F, member names for /D.
  OwnedMaskList Selection;
  std::vector<DeferredCopy> DeferredCopies;  // work copies of files at or over the size limit
  TitleRecord Title;
  int32_t NextMemberNumber = 0;
  std::string LastFrom;
  std::string CurrentFrom, CurrentSubject, CurrentKeys;
  uint32_t CurrentIdentifier = 0;
  std::string SavedDir;
  std::string WorkDir;  // full DOS path, no trailing "\"
  std::string WorkPlace;  // the user's private place that holds WorkDir and other runs' directories
  // Last-resort clean-up entries (host/fatal_cleanup.h) of what the exit
  // procedure removes: WorkDir, WorkPlace when empty, and the packet while it is created and empty.
  int WorkDirOnFatal = 0;
  int WorkPlaceOnFatal = 0;
  int EmptyPacketOnFatal = 0;
  char LastKey = 0;
  // The file a failed run's report refers to and why ("X.PAS: not found"); empty when none is known.
  std::string FailedFile;

  // The number of the member the file being compressed replaces; 0 for a new one.
  int32_t ReplacedNumber = 0;
};

}  // namespace vesk
