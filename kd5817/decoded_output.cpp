// The decoded file's name, creation and date. The name comes from outside
// data, so it may only ever name a file in the current directory.
#include "kd5817/decoded_output.h"

#include "host/cp437_text.h"
#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_time.h"
#include "kd5817/block_header.h"
#include "kd5817/error_report.h"
#include "kd5817/number_text.h"
#include "kd5817/prompts.h"
#include "kd5817/source_file.h"

namespace kd {
namespace {

constexpr int kFirstDosYear = 1980;

// Asks about an existing file of the name: true when the answer is Y (and
// the file may be replaced), false when R gave a new name; N stops the run.
bool AgreeToReplace(KdRun& run, std::string& name) {
  run.console.NewLine();
  run.console.Question(host::OutsideTextUtf8(name) + " already exists. Overwrite? [Y/N/R] ", run.keys.FromTerminal());
  std::optional<char> answer = AskKey(run.console, run.keys, true);
  if (!answer) ReportError(run, code::kEndOfInput, "");
  if (*answer == 'N') {
    run.console.NewLine();
    run.console.Line("DECODING ABORTED");
    throw StopRun{0};
  }
  if (*answer == 'R') {
    run.console.Question("New output name? ", run.keys.FromTerminal());
    std::optional<std::string> newName = ReadFileName(run.console, run.keys);
    if (!newName) ReportError(run, code::kEndOfInput, "");
    run.console.NewLine();
    name = *newName;
    return false;
  }
  if (UpperCase(name) == UpperCase(run.baseName + run.extension))
    ReportError(run, code::kCannotOverwriteEncoded, "");
  uint8_t attributes = 0;
  if (host::DosError error = host::GetAttributes(name, attributes)) ReportError(run, error, host::ShownPath(name));
  if (attributes & host::attr::kReadOnly) ReportError(run, code::kOutputReadOnly, host::ShownPath(name));
  return true;
}

}  // namespace

std::string CleanOutputName(const std::string& nameField) { return TrimNameField(nameField); }

bool IsSafeOutputName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char ch : name)
    if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F) return false;
  return true;
}

void OpenOutput(KdRun& run, const ScanResult& scan) {
  std::string name = CleanOutputName(scan.nameField);
  if (!IsSafeOutputName(name)) ReportError(run, code::kUnsafeOutputName, name);
  // A link, device or directory at the name is refused; an existing file is
  // replaced only after Y, by a new file renamed over it, and never when it
  // is the encoded text being read.
  host::OutsideOutputRules rules;
  host::DosError error;
  while ((error = run.decoded.Create(name, rules)) == status::kFileExists) {
    rules = {};
    if (AgreeToReplace(run, name)) {
      rules.replaceExisting = true;
      host::FileIdentity reading;
      if (host::IdentityOf(run.source, reading)) rules.never.push_back(reading);
    }
  }
  run.outputName = name;
  run.outputShown = host::ShownPath(name);
  if (error != 0) ReportError(run, error, run.outputShown);
}

std::optional<uint32_t> DecodeDate(const std::string& dateText) {
  std::optional<uint32_t> day = ConvertNumber(dateText.substr(0, 2));
  std::optional<uint32_t> month = ConvertNumber(dateText.substr(2, 2));
  std::optional<uint32_t> year = ConvertNumber(dateText.substr(4, 2));
  if (!day || !month || !year) return std::nullopt;
  host::LocalDateTime when;
  when.year = 1900 + static_cast<int>(*year);
  if (when.year < kFirstDosYear) when.year += 100;
  when.month = static_cast<int>(*month);
  when.day = static_cast<int>(*day);
  return host::PackDateTime(when);
}

}  // namespace kd
