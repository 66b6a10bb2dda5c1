// The updater's screens, the program's observer of a run: the main window
// with its introduction, the directory question, the progress and
// conversion windows, the notices, message boxes and the notes viewer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "console/console.h"
#include "engine/packet_engine.h"
#include "readerunit/colour_scheme.h"
#include "readerunit/elapsed_clock.h"
#include "updater/update_observer.h"

namespace updater {

class UpdateScreens final : public UpdateObserver {
 public:
  // The merge's clock is started on `clock`; a message box clears the
  // engine's status.
  UpdateScreens(console::Console& con, PacketEngine& engine, const readerunit::ColourScheme& scheme,
                readerunit::ElapsedClock& clock)
      : con_(con), engine_(engine), scheme_(scheme), clock_(clock) {}

  void RunStarted() override;
  void WorkListLoaded() override;
  std::string FindPacketDirectory() override;
  bool AskPacketDirectory(std::string& directory) override;
  void RunEnded() override;
  bool ShowNotes(const std::string& file) override;

  void MergeStarted(const std::string& directory, const std::string& workPacket) override;
  void MemberVisited(int counter, int total, const std::string& packetName, const std::string& subject) override;

  void ConversionStarted() override;
  void ConversionCounted(const std::string& path, int32_t items) override;
  void ConversionProgress(uint32_t record, uint32_t records) override;
  void MessagesConverted() override;
  void ConversionEnded() override;

  bool KeepWaitingForLock(const std::string& packet, int64_t waitedMs) override;
  void LockWaitOver() override;

  bool EscapePressed() override;
  void DiscardTypedKeys() override;
  void Line(const std::string& text) override;
  void Notice(const std::string& text) override;
  void Stop(const std::string& text) override;  // through the exit chain
  void Halt(int code) override;                 // through the exit chain

  int64_t FreeSpace() override;
  // Through the checked file table: a failure shows the error box, which ends the program.
  std::shared_ptr<host::DosFile> OpenOldPacket(const std::string& path) override;
  void CloseOldPacket(const std::string& path) override;

 private:
  struct Place {
    int top, left, height, width;
  };
  console::Attr Colour(size_t role) const { return scheme_[role]; }
  // The merge's and the conversion's raised window with its title.
  void OpenProgressWindow(const Place& place, const std::string& title);
  void ShowTime();

  console::Console& con_;
  PacketEngine& engine_;
  const readerunit::ColourScheme scheme_;
  readerunit::ElapsedClock& clock_;
  bool lockNoticeShown_ = false;
};

}  // namespace updater
