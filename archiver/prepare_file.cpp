// The preparation of one work copy: size rule, metadata from the first line
// or the window, the text rewritten through a 255-character line buffer with
// CR LF line ends up to a Ctrl-Z, and the identifier over the result.
#include "archiver/prepare_file.h"

#include "archiver/failed_item.h"
#include "archiver/metadata_window.h"
#include "console/keyboard.h"
#include "engine/content_id.h"
#include "engine/keywords.h"
#include "host/dos_file.h"
#include "host/dos_fs.h"
#include "textutil/capacities.h"
#include "textutil/cp437_case.h"
#include "textutil/files.h"
#include "textutil/paths.h"
#include "textutil/strings.h"

namespace vesk {
namespace {

constexpr size_t kLineCapacity = 255;
constexpr char kCtrlZ = 26;
constexpr char kMetadataMark[] = "VESK=";
constexpr size_t kReadBlock = 4096;

// Text lines as a line-buffered reader sees them: a line ends at CR, LF or
// CR LF, keeps its first 255 characters, and a Ctrl-Z ends the text. The
// file is read a block at a time, so its size costs no memory.
class TextLines {
 public:
  explicit TextLines(host::DosFile& file) : file_(file) {}
  bool AtEnd() { return Peek() < 0; }
  std::string Next() {
    std::string line;
    for (int ch = Peek(); ch >= 0 && ch != '\r' && ch != '\n'; ch = Peek()) {
      if (line.size() < kLineCapacity) line += static_cast<char>(ch);
      ++at_;
    }
    if (Peek() == '\r') ++at_;
    if (Peek() == '\n') ++at_;
    return line;
  }
  host::DosError Error() const { return error_; }

 private:
  // The next byte of the text, or -1 once it has ended (or a read failed).
  int Peek() {
    if (ended_) return -1;
    if (at_ == got_) {
      at_ = got_ = 0;
      error_ = file_.Read(block_, sizeof block_, got_);
      ended_ = error_ != 0 || got_ == 0;
    }
    ended_ = ended_ || block_[at_] == kCtrlZ;
    return ended_ ? -1 : static_cast<unsigned char>(block_[at_]);
  }

  host::DosFile& file_;
  char block_[kReadBlock];
  size_t at_ = 0, got_ = 0;
  bool ended_ = false;
  host::DosError error_ = 0;
};

// The prepared text on its way to the temporary file, with the identifier
// taken over the same bytes.
class PreparedText {
 public:
  explicit PreparedText(host::DosFile& file) : file_(file) {}
  void AppendLine(const std::string& line) {
    pending_ += line;
    pending_ += "\r\n";
    if (pending_.size() >= kWriteBlock) Flush();
  }
  host::DosError Flush() {
    if (error_ == 0 && !pending_.empty()) {
      identifier_ = ContentIdUpdate(identifier_, reinterpret_cast<const uint8_t*>(pending_.data()), pending_.size());
      error_ = file_.Write(pending_.data(), pending_.size());
    }
    pending_.clear();
    return error_;
  }
  uint32_t Identifier() const { return identifier_; }

 private:
  static constexpr size_t kWriteBlock = 65536;
  host::DosFile& file_;
  std::string pending_;
  uint32_t identifier_ = kContentIdStart;
  host::DosError error_ = 0;
};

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

}  // namespace

bool PrepareFile(RunState& run, const std::string& fileName, const std::string& source) {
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

  // The size is asked before a byte is read: a file far too large costs
  // neither its size in memory nor the time to read it only to be skipped.
  int64_t size = 0;
  engine.PacketStatus = host::GetFileSize(source.empty() ? fileName : source, size);
  if (engine.PacketStatus != 0) {
    run.FailedFile = DescribeFailedFile(source.empty() ? name : source, engine.PacketStatus);
    return false;
  }
  switch (AskAboutSize(run, name, size)) {
    case SizeAnswer::kGoOn: break;
    case SizeAnswer::kSkip: return false;
    case SizeAnswer::kQuit: return true;
  }

  host::DosFile input, temp;
  engine.PacketStatus = input.Open(source.empty() ? fileName : source, host::OpenMode::ReadOnly);
  if (engine.PacketStatus != 0) {
    run.FailedFile = DescribeFailedFile(source.empty() ? name : source, engine.PacketStatus);
    return false;
  }
  TextLines lines(input);
  const std::string first = lines.Next();
  const bool marked = first.find(kMetadataMark) != std::string::npos;
  if (marked) {
    TakeMetadataLine(run, first);  // the line itself is not part of the member
  } else {
    run.CurrentSubject = name;
    if (AskMetadata(run, name) == console::key::kEsc) return ConfirmQuit(run);
    run.CurrentKeys = textutil::CutTo(engine::NormalizeKeywords(run.CurrentKeys), textutil::kPathCapacity);
  }
  if (run.LastFrom.empty()) run.LastFrom = run.CurrentFrom;

  engine.PacketStatus = temp.Create(tempName);
  if (engine.PacketStatus != 0) return false;
  PreparedText prepared(temp);
  if (!marked) prepared.AppendLine(first);
  while (!lines.AtEnd()) prepared.AppendLine(lines.Next());
  engine.PacketStatus = lines.Error();
  if (engine.PacketStatus == 0) engine.PacketStatus = prepared.Flush();
  if (engine.PacketStatus == 0) engine.PacketStatus = temp.Close();
  input.Close();
  if (engine.PacketStatus != 0) {
    textutil::DeleteFile(tempName);
    return false;
  }
  textutil::DeleteFile(fileName);
  const textutil::RenameResult renamed = textutil::RenameFile(tempName, fileName);
  engine.PacketStatus = renamed.ok ? 0 : renamed.code;
  if (engine.PacketStatus != 0) return false;

  // The bytes just written are the member's content.
  run.CurrentIdentifier = prepared.Identifier();
  return true;
}

}  // namespace vesk
