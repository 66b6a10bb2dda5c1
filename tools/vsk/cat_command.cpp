// vsk cat: one member's text to standard output, as stored or converted
// from code page 437 to UTF-8 (a terminal always gets the converted form).
#include <unistd.h>

#include "engine/packet_messages.h"
#include "tools/vsk/member_selection.h"
#include "tools/vsk/reporting.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

constexpr char kEndOfFileMark = 26;

// Writes member text in one of three forms. Converted output drops the DOS
// end-of-file mark when it ends the text, so one held-back mark is written
// only when more text follows it. Raw bytes bound for a terminal keep their
// UTF-8 but lose their control codes: C0 codes other than tab and line ends
// show as glyphs, and UTF-8 encoded C1 codes (C2 80..C2 9F) as "?".
class MemberTextOutput {
 public:
  enum class Form { Stored, StoredOnTerminal, Converted };
  explicit MemberTextOutput(Form form) : form_(form) {}

  void Write(const uint8_t* data, size_t length) {
    std::string_view text(reinterpret_cast<const char*>(data), length);
    if (form_ == Form::Stored) return WriteOut(text);
    std::string pending = held_ + std::string(text);
    held_.clear();
    if (!pending.empty() && pending.back() == (form_ == Form::Converted ? kEndOfFileMark : '\xC2')) {
      held_ = pending.back();
      pending.pop_back();
    }
    WriteOut(form_ == Form::Converted ? ShownContent(pending) : WithoutControls(pending));
  }
  // What was held back at the end of the text.
  void Finish() {
    if (form_ == Form::StoredOnTerminal) WriteOut(held_);
  }

 private:
  static std::string WithoutControls(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<uint8_t>(bytes[i]);
      const auto next = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : 0;
      if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
        out += '?';
        ++i;
      } else if ((byte < 32 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 127) {
        out += ShownText(std::string(1, bytes[i]));
      } else {
        out += bytes[i];
      }
    }
    return out;
  }

  Form form_;
  std::string held_;
};

}  // namespace

int RunCat(const Invocation& invocation) {
  const std::string& packet = invocation.operands[0];
  PacketEngine engine;
  const PacketWalk walk = WalkPacket(engine, packet);
  if (walk.openStatus != 0) return ReportWalk(walk), kExitProblem;
  std::vector<std::string> unmatched;
  const std::vector<const WalkedMember*> chosen = SelectMembers(walk, {invocation.operands[1]}, unmatched);
  if (chosen.size() != 1) {
    ReportProblem(packet, chosen.empty() ? "no member " + invocation.operands[1]
                                         : invocation.operands[1] + " names more than one member");
    return kExitProblem;
  }
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  using Form = MemberTextOutput::Form;
  MemberTextOutput output(invocation.raw ? (terminal ? Form::StoredOnTerminal : Form::Stored)
                          : (invocation.utf8 || terminal) ? Form::Converted
                                                          : Form::Stored);
  engine.SetOutputSink([&](const uint8_t* data, size_t length) { output.Write(data, length); });
  const WalkedMember& member = *chosen.front();
  engine.ExtractMember(EntryOf(member), std::string());
  output.Finish();
  if (engine.PacketStatus != 0) {
    ReportProblem(packet + " member " + std::to_string(member.number) + " " + member.header.fileName.Str(),
                  PacketMessage(engine.PacketStatus));
    return kExitProblem;
  }
  return kExitOk;
}

}  // namespace vsk
