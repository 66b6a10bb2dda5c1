// The recorder's texts for what it was told and its scripted answers.
#include "updater/update_recorder.h"

#include <algorithm>

#include "host/file_lock.h"

namespace updater {

void UpdateRecorder::RunStarted() { events.push_back("run started"); }

void UpdateRecorder::WorkListLoaded() { events.push_back("work list loaded"); }

std::string UpdateRecorder::FindPacketDirectory() {
  events.push_back("packet directory found");
  return packetDirectory;
}

bool UpdateRecorder::AskPacketDirectory(std::string& directory) {
  events.push_back("asked for the directory, " + directory + " offered");
  if (answered_ == directoryAnswers.size()) return true;
  const std::optional<std::string>& answer = directoryAnswers[answered_++];
  if (!answer) return false;
  directory = *answer;
  return true;
}

void UpdateRecorder::RunEnded() { events.push_back("run ended"); }

bool UpdateRecorder::ShowNotes(const std::string& file) {
  events.push_back("notes " + file);
  return notesShown;
}

void UpdateRecorder::MergeStarted(const std::string& directory, const std::string& workPacket) {
  events.push_back("merge into " + directory + " from " + workPacket);
}

void UpdateRecorder::MemberVisited(int counter, int total, const std::string& packetName,
                                   const std::string& subject) {
  events.push_back("member " + std::to_string(counter) + " of " + std::to_string(total) + " " + packetName + " " +
                   subject);
}

void UpdateRecorder::ConversionStarted() { events.push_back("conversion started"); }

void UpdateRecorder::ConversionCounted(const std::string& path, int32_t items) {
  events.push_back(path + " " + std::to_string(items) + " items");
}

void UpdateRecorder::ConversionProgress(uint32_t record, uint32_t records) {
  events.push_back("record " + std::to_string(record) + " of " + std::to_string(records));
}

void UpdateRecorder::MessagesConverted() { events.push_back("messages converted"); }

void UpdateRecorder::ConversionEnded() { events.push_back("conversion ended"); }

bool UpdateRecorder::KeepWaitingForLock(const std::string& packet, int64_t waitedMs) {
  if (waitedMs == 0) events.push_back("waiting for " + packet);
  waiting_ = true;
  return waitedMs < host::ScriptedLockWaitMs();
}

void UpdateRecorder::LockWaitOver() {
  if (waiting_) events.push_back("lock wait over");
  waiting_ = false;
}

bool UpdateRecorder::EscapePressed() { return ++polls_ == escapeAtPoll; }

void UpdateRecorder::DiscardTypedKeys() { events.push_back("typed keys discarded"); }

void UpdateRecorder::Line(const std::string& text) { printed += text; }

void UpdateRecorder::Notice(const std::string& text) { messages.push_back(text); }

void UpdateRecorder::Stop(const std::string& text) {
  messages.push_back(text);
  throw RunStopped(text);
}

void UpdateRecorder::Halt(int code) { throw RunStopped("halt " + std::to_string(code)); }

int64_t UpdateRecorder::FreeSpace() { return freeSpace; }

std::shared_ptr<host::DosFile> UpdateRecorder::OpenOldPacket(const std::string& path) {
  auto file = std::make_shared<host::DosFile>();
  if (file->Open(path, host::OpenMode::ReadWrite) != 0) Stop("OpenUntypefile - " + path);
  open_.emplace_back(path, file);
  return file;
}

void UpdateRecorder::CloseOldPacket(const std::string& path) {
  const auto found = std::find_if(open_.begin(), open_.end(), [&](const auto& entry) { return entry.first == path; });
  if (found == open_.end()) return;
  found->second->Close();
  open_.erase(found);
}

}  // namespace updater
