// Switch recognition on the command tail, the parameter scan and the usage text.
#include "archiver/command_line.h"

#include "textutil/capacities.h"
#include "textutil/cp437_case.h"
#include "textutil/strings.h"

namespace vesk {
namespace {

// Turns the joined arguments into a mode, a packet name and a list of items in RunState.
// TakeSwitch works on the whole tail and deletes what it recognises, so the switch tests have to
// be finished before ParseCommandLine splits the rest into words. IsPathWord serves both stages:
// it keeps switch text inside a path from counting, and it keeps a path that starts with a slash
// from being refused as an option.
constexpr size_t kParameterCapacity = 127;

bool IsSwitchNeighbour(char ch) { return ch == ' ' || ch == '-' || ch == '/'; }

// The blank-separated word of the tail that holds position `at`.
std::string_view WordAt(std::string_view tail, size_t at) {
  const size_t start = tail.rfind(' ', at);
  const size_t from = start == std::string_view::npos ? 0 : start + 1;
  const size_t end = tail.find(' ', at);
  return tail.substr(from, (end == std::string_view::npos ? tail.size() : end) - from);
}

// The first occurrence of `pair` that does not stand inside a path.
size_t FindSwitchText(std::string_view tail, std::string_view pair) {
  // The search resumes one position further on after a path: for "/D" in "SRC/D/X.PAS /D" it
  // passes over position 3 and returns 12.
  for (size_t at = tail.find(pair); at != std::string_view::npos; at = tail.find(pair, at + 1))
    if (!IsPathWord(WordAt(tail, at))) return at;
  return std::string_view::npos;
}

}  // namespace

// Pairs of a mark and one other character are skipped from the front; a word holding "/" is a path
// when no pair could be skipped or another "/" still follows. "/A/C" is used up at i = 4 and is no
// path, while "/SRC/X" stops at i = 2 with a "/" ahead and is one.
bool IsPathWord(std::string_view word) {
  if (word.find('/') == std::string_view::npos) return false;
  size_t i = 0;
  while (i + 1 < word.size() && (word[i] == '/' || word[i] == '-') && word[i + 1] != '/' && word[i + 1] != '-') i += 2;
  return i == 0 || word.find('/', i) != std::string_view::npos;
}

bool TakeSwitch(std::string& tail, char letter) {
  // Matching on an upper-case copy accepts either case of the letter. The position found there is
  // used on the tail itself, so the copy must keep the tail's length.
  const std::string upper = textutil::UpperStr(tail);
  const char wanted = textutil::UpCase(letter);
  size_t at = FindSwitchText(upper, std::string{'/', wanted});
  if (at == std::string::npos) at = FindSwitchText(upper, std::string{'-', wanted});
  if (at == std::string::npos) return false;
  // Only the first occurrence counts; it must stand apart from the words around it.
  const bool given = at == 0 || (at + 2 < upper.size() && IsSwitchNeighbour(upper[at + 2])) ||
                     (at >= 2 && IsSwitchNeighbour(upper[at - 2])) || (at >= 1 && upper[at - 1] == ' ');
  // The rest closes up: "/A/C PACK" becomes "/C PACK", which puts /C at the front for its own
  // test, and "/APACK" leaves "PACK" for the parameter scan.
  if (given) tail.erase(at, 2);
  return given;
}

std::string PacketFileNameFor(const std::string& parameter) {
  // The extension is looked for after the last directory separator only.
  const size_t lastSeparator = parameter.find_last_of("\\/");
  const size_t dot = parameter.find('.', lastSeparator == std::string::npos ? 0 : lastSeparator + 1);
  const std::string name = dot == std::string::npos ? parameter + ".VSK" : parameter;
  return textutil::UpperStr(name);
}

ParseOutcome ParseCommandLine(RunState& run, std::vector<std::string> arguments) {
  std::vector<bool> held(arguments.size(), false);
  // The switch counts when any argument gives it (each is taken from every
  // argument that does).
  const auto given = [&](char letter) {
    bool any = false;
    for (size_t i = 0; i < arguments.size(); i++)
      if (TakeSwitch(arguments[i], letter)) any = held[i] = true;
    return any;
  };
  if (given('?') || given('H')) return ParseOutcome::kUsage;
  // Each mode found overwrites the one before: U over D over F over A.
  if (given('A')) run.Mode = ModeAdd;
  if (given('F')) run.Mode = ModeFreshen;
  if (given('D')) run.Mode = ModeDelete;
  if (given('U')) run.Mode = ModeTitle;
  if (given('C')) run.ConfirmAll = false;

  for (size_t i = 0; i < arguments.size(); i++) {
    // What is left beside a switch loses the blanks that stood around it;
    // an argument without one is taken exactly as given.
    const std::string item = held[i] ? textutil::Trim(arguments[i]) : arguments[i];
    if (textutil::IsBlank(item)) continue;
    const std::string parameter = textutil::CutTo(item, kParameterCapacity);
    if ((parameter[0] == '/' || parameter[0] == '-') && !IsPathWord(parameter)) {
      run.con.Print(parameter + " is an invalid option\n");
      return ParseOutcome::kUsage;
    }
    if (run.PacketFileName.empty()) {
      run.PacketFileName = PacketFileNameFor(parameter);
    } else if (run.Mode == ModeNone) {
      return ParseOutcome::kUsage;
    } else if (run.Mode != ModeTitle) {
      run.Items.push_back(parameter);
    }
  }
  return run.PacketFileName.empty() ? ParseOutcome::kUsage : ParseOutcome::kRun;
}

const std::vector<std::string>& UsageLines() {
  static const std::vector<std::string> lines = {
      "Usage: VESK [Options] Filename[.VSK] [files...]",
      "",
      "Parameters:",
      "  /A          add files to VESK File",
      "  /D          delete files from VESK File",
      "  /F          freshen files in VESK file and Edit Title",
      "  /U          Update/Edit Title in VESK file ONLY",
      "  /C          request confirmations on each file added",
      "  Filename    name of VESK file; VSK extension assumed",
      "  files...    one or more file masks; may contain wildcards",
      "  AND/OR ",
      "  filenums..  one or more file numbers contained in VESK file.",
      "  /?          display this help screen",
  };
  return lines;
}

void PrintUsage(console::Console& con) {
  for (const std::string& line : UsageLines()) con.Print(line + "\n");
}

}  // namespace vesk
