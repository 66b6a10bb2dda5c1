// An observer of a run without a screen: it keeps what the run reported and
// answers its questions as a script would, for the tests and fuzz targets.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "updater/update_observer.h"

namespace updater {

// What a stop or halt throws, with its message or "halt CODE".
struct RunStopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class UpdateRecorder final : public UpdateObserver {
 public:
  // The answers.
  std::string packetDirectory;  // what the search finds
  // Each question for the directory takes the next: a directory typed over
  // the offer, or none for a question left with Esc. With none left, Enter
  // takes the offer.
  std::vector<std::optional<std::string>> directoryAnswers;
  int escapeAtPoll = 0;     // the poll for Esc (1 for the first) that finds one; 0: none
  int64_t freeSpace = -1;   // cannot be told
  bool notesShown = true;   // false: no memory for them

  // What the run reported.
  std::string printed;                // its lines, in order
  std::vector<std::string> messages;  // notices and stops
  std::vector<std::string> events;    // the rest, one text each ("member 1 of 6 A.VSK")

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

  // Waits as a script does, up to VESKWAIT seconds.
  bool KeepWaitingForLock(const std::string& packet, int64_t waitedMs) override;
  void LockWaitOver() override;

  bool EscapePressed() override;
  void DiscardTypedKeys() override;
  void Line(const std::string& text) override;
  void Notice(const std::string& text) override;
  [[noreturn]] void Stop(const std::string& text) override;
  [[noreturn]] void Halt(int code) override;

  int64_t FreeSpace() override;
  // Opened as the program opens it; a failure is a stop with the source of
  // the program's error box ("OpenUntypefile - PATH").
  std::shared_ptr<host::DosFile> OpenOldPacket(const std::string& path) override;
  void CloseOldPacket(const std::string& path) override;

 private:
  size_t answered_ = 0;
  int polls_ = 0;
  bool waiting_ = false;
  std::vector<std::pair<std::string, std::shared_ptr<host::DosFile>>> open_;
};

}  // namespace updater
