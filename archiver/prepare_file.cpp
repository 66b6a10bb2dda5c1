// The preparation of one work copy: size rule, metadata from the first line
// or the window, the text rewritten through a 255-character line buffer with
// CR LF line ends up to a Ctrl-Z, and the identifier over the result.
#include "archiver/prepare_file.h"

#include "archiver/metadata_window.h"
#include "console/keyboard.h"
#include "engine/content_id.h"
#include "engine/keywords.h"
#include "host/dos_file.h"
#include "textutil/cp437_case.h"
#include "textutil/files.h"
#include "textutil/paths.h"
#include "textutil/short_string.h"
#include "textutil/strings.h"

namespace vesk {
namespace {

constexpr int64_t kSizeLimit = 64000;
constexpr size_t kLineCapacity = 255;
constexpr char kCtrlZ = 26;
constexpr char kMetadataMark[] = "VESK=";
constexpr size_t kReadBlock = 4096;

// Text lines as a line-buffered reader sees them: a line ends at CR, LF or
// CR LF, keeps its first 255 characters, and a Ctrl-Z ends the text.
class TextLines {
 public:
  explicit TextLines(std::string bytes) : bytes_(std::move(bytes)) {
    const size_t stop = bytes_.find(kCtrlZ);
    if (stop != std::string::npos) bytes_.resize(stop);
  }
  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::string Next() {
    const size_t end = std::min(bytes_.find_first_of("\r\n", at_), bytes_.size());
    std::string line = bytes_.substr(at_, std::min(end - at_, kLineCapacity));
    at_ = end;
    if (at_ < bytes_.size() && bytes_[at_] == '\r') ++at_;
    if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    return line;
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

host::DosError ReadWhole(const std::string& fileName, std::string& bytes) {
  host::DosFile file;
  if (host::DosError error = file.Open(fileName, host::OpenMode::ReadOnly)) return error;
  char block[kReadBlock];
  for (;;) {
    size_t got = 0;
    if (host::DosError error = file.Read(block, sizeof block, got)) return error;
    if (got == 0) return 0;
    bytes.append(block, got);
  }
}

// "VESK=" and what follows: author, subject, then the keywords (which may hold commas).
void TakeMetadataLine(RunState& run, const std::string& line) {
  std::string text = textutil::Trim(textutil::RemoveChars(line, "{}"));
  // Whatever stands before the mark (a comment opener) is not part of the author.
  text.erase(0, text.find(kMetadataMark) + sizeof kMetadataMark - 1);
  run.CurrentFrom = textutil::CutTo(textutil::Trim(textutil::ExtractToken(text, ',')), textutil::kPathCapacity);
  run.CurrentSubject = textutil::CutTo(textutil::Trim(textutil::ExtractToken(text, ',')), textutil::kPathCapacity);
  run.CurrentKeys = textutil::CutTo(textutil::Trim(text), textutil::kPathCapacity);
}

// The size question for a file of 64000 bytes or more; nothing asked below.
enum class SizeAnswer { kGoOn, kSkip, kQuit };
SizeAnswer AskAboutSize(RunState& run, const std::string& name, int64_t size) {
  if (size < kSizeLimit) return SizeAnswer::kGoOn;
  run.con.Print(name + " is " + std::to_string(size) + " Bytes (64000 byte limit)\n");
  run.LastKey = console::AskAnswer(run.con, "Compress " + name, 'N', "YNQ");
  if (run.LastKey == 'Y') {
    run.con.Print("\n");
    return SizeAnswer::kGoOn;
  }
  if (run.LastKey == 'N') {
    run.con.Print("] " + name + " skipped ..\n");
    return SizeAnswer::kSkip;
  }
  run.QuitRequested = true;
  run.con.Print("\n");
  return SizeAnswer::kQuit;
}

// After Esc in the metadata window: true (and a quit) when the operator ends the run.
bool ConfirmQuit(RunState& run) {
  run.LastKey = console::AskAnswer(run.con, "Quit Processing ?? ", 'N', "YN");
  run.con.Print("\n");
  if (run.LastKey != 'Y') return false;
  run.QuitRequested = true;
  return true;
}

void AppendLine(std::string& out, const std::string& line) { out += line + "\r\n"; }

}  // namespace

bool PrepareFile(RunState& run, const std::string& fileName) {
  PacketEngine& engine = run.engine;
  run.CurrentIdentifier = 0;
  run.CurrentFrom = run.LastFrom;
  run.CurrentSubject.clear();
  run.CurrentKeys.clear();
  const std::string name = textutil::JustFilename(fileName);
  // A file whose extension already is "___" would be its own temporary file
  // and be deleted before it is renamed; it gets another one.
  std::string tempName = textutil::ForceExtension(fileName, "___");
  if (textutil::UpperStr(tempName) == textutil::UpperStr(fileName)) tempName = textutil::ForceExtension(fileName, "__1");

  std::string bytes;
  engine.PacketStatus = ReadWhole(fileName, bytes);
  if (engine.PacketStatus != 0) return false;
  switch (AskAboutSize(run, name, int64_t(bytes.size()))) {
    case SizeAnswer::kGoOn: break;
    case SizeAnswer::kSkip: return false;
    case SizeAnswer::kQuit: return true;
  }

  TextLines lines(std::move(bytes));
  std::string prepared;
  const std::string first = lines.Next();
  if (first.find(kMetadataMark) != std::string::npos) {
    TakeMetadataLine(run, first);  // the line itself is not part of the member
  } else {
    AppendLine(prepared, first);
    run.CurrentSubject = name;
    if (AskMetadata(run, name) == console::key::kEsc) return ConfirmQuit(run);
    run.CurrentKeys = textutil::CutTo(engine::NormalizeKeywords(run.CurrentKeys), textutil::kPathCapacity);
  }
  if (run.LastFrom.empty()) run.LastFrom = run.CurrentFrom;
  while (!lines.AtEnd()) AppendLine(prepared, lines.Next());

  host::DosFile temp;
  engine.PacketStatus = temp.Create(tempName);
  if (engine.PacketStatus == 0) engine.PacketStatus = temp.Write(prepared.data(), prepared.size());
  if (engine.PacketStatus == 0) engine.PacketStatus = temp.Close();
  if (engine.PacketStatus != 0) return false;
  textutil::DeleteFile(fileName);
  const textutil::RenameResult renamed = textutil::RenameFile(tempName, fileName);
  engine.PacketStatus = renamed.ok ? 0 : renamed.code;
  if (engine.PacketStatus != 0) return false;

  // The bytes just written are the member's content.
  run.CurrentIdentifier = ContentId(reinterpret_cast<const uint8_t*>(prepared.data()), prepared.size());
  return true;
}

}  // namespace vesk
