// READER.INI: where it is, how its lines are read and what is written back.
#include <algorithm>
#include <string>

#include "console/prompts.h"
#include "console/screen_write.h"
#include "host/dos_file.h"
#include "host/dos_fs.h"
#include "readerunit/packet_directory_search.h"
#include "readerunit/reader_settings.h"
#include "textutil/capacities.h"
#include "textutil/cp437_case.h"
#include "textutil/files.h"
#include "textutil/paths.h"
#include "textutil/strings.h"

namespace readerunit {
namespace {

constexpr size_t kLineCapacity = 255;
constexpr uint8_t kEndOfText = 0x1A;
constexpr console::Attr kNoticeAttr = 15;
constexpr int kEgaClass = 3;  // adapters from the EGA on have the 8x8 font

// Comments and sections go: ";" and "[" open a mark, "]" closes one, and the
// text from an opening mark through its close (or to the end) is removed. A
// close without an opening mark ends the line there, so every pass shortens it.
std::string RemoveMarks(std::string_view raw) {
  std::string line(raw);
  for (char& ch : line) {
    if (ch == ';' || ch == '[') ch = '{';
    else if (ch == ']') ch = '}';
  }
  for (size_t mark; (mark = line.find_first_of("{}")) != std::string::npos;) {
    if (line[mark] == '}') {
      line.erase(mark);
      continue;
    }
    const size_t close = line.find('}', mark);
    line.erase(mark, close == std::string::npos ? std::string::npos : close - mark + 1);
  }
  return line;
}

bool IsYes(const std::string& value) { return value == "YES" || value == "TRUE"; }
bool IsNo(const std::string& value) { return value == "NO" || value == "FALSE"; }

// A directory value counts only when it names an existing directory.
std::string DirectoryOrCurrent(const std::string& value) {
  return textutil::IsDirectoryOrDrive(value) ? textutil::CutTo(value, textutil::kPathCapacity)
                                             : host::CurrentDirectory();
}

int SortOrderFor(char first, int current) {
  switch (first) {
    case 'N': return 0;
    case 'F': return 1;
    case 'S': return 2;
    case 'D': return 3;
    default: return current;
  }
}

// The settings file name stays when that file exists; otherwise READER.INI
// beside READER.EXE wherever it is found, or in the current directory.
void LocateSettingsFile(ReaderSettings& settings, console::Console* notice) {
  if (textutil::FileExists(settings.settingsFileName)) return;
  if (notice) {
    console::WriteAt(*notice, notice->screen.Rows(), 1, kNoticeAttr, "..Searching for VESK ..");
    // The search may walk the whole home directory: the notice is shown while it does.
    notice->Refresh();
  }
  settings.settingsFileName = textutil::CutTo(
      textutil::JoinPath(textutil::LocateFile("READER.EXE"), kSettingsFileName),
      textutil::kPathCapacity);
}

void ApplyEveryLine(ReaderSettings& settings, const console::Console& con, host::DosFile& file) {
  std::string line;
  bool overlong = false;  // the rest of a line past 255 characters is skipped
  char buffer[4096];
  for (;;) {
    size_t got = 0;
    if (file.Read(buffer, sizeof buffer, got) != 0 || got == 0) break;
    for (size_t i = 0; i < got; ++i) {
      const char ch = buffer[i];
      if (uint8_t(ch) == kEndOfText) {
        ApplySettingsLine(settings, con, line);
        return;
      }
      if (ch == '\r' || ch == '\n') {
        ApplySettingsLine(settings, con, line);
        line.clear();
        overlong = false;
      } else if (line.size() < kLineCapacity && !overlong) {
        line += ch;
      } else {
        overlong = true;
      }
    }
  }
  ApplySettingsLine(settings, con, line);
}

}  // namespace

ReaderSettings& TheReaderSettings() {
  static ReaderSettings settings;
  return settings;
}

void ApplySettingsLine(ReaderSettings& settings, const console::Console& con,
                       std::string_view rawLine) {
  std::string line = textutil::Trim(RemoveMarks(rawLine));
  // Spaces beside the "=" stay part of the key or the value.
  const size_t equals = line.find('=');
  const std::string key = textutil::UpperStr(line.substr(0, equals));
  const std::string value =
      equals == std::string::npos ? "" : textutil::UpperStr(line.substr(equals + 1));
  if (key.empty()) return;
  if (key == "COLOR") {
    if (auto preset = PresetNamed(value)) ApplyColourScheme(settings.scheme, con, *preset);
  } else if (key == "43/50") {
    if (IsYes(value) && con.settings.displayKind >= kEgaClass) settings.lines43 = true;
  } else if (key == "VESKADDS") {
    if (IsNo(value)) settings.additions = false;
  } else if (key == "USEPKUNZIP") {
    if (IsNo(value)) settings.externalUnzip = false;
  } else if (key == "SORT") {
    if (!value.empty()) settings.sortOrder = SortOrderFor(value[0], settings.sortOrder);
  } else if (key == "TEXTEXT") {
    if (!value.empty()) settings.textExtension = textutil::CutTo(value, kTextExtensionCapacity);
  } else if (key == "PRINTER") {
    if (!value.empty()) settings.printer = textutil::CutTo(value, kPrinterCapacity);
  } else if (key == "VESKDIR") {
    settings.packetDirectory = DirectoryOrCurrent(value);
  } else if (key == "EXTRACTDIR") {
    settings.extractDirectory = DirectoryOrCurrent(value);
  }
}

void LoadReaderSettings(ReaderSettings& settings, console::Console& con) {
  settings.packetDirectory = host::CurrentDirectory();
  settings.extractDirectory = host::CurrentDirectory();
  LocateSettingsFile(settings, &con);
  if (!textutil::FileExists(settings.settingsFileName)) {
    settings.packetDirectory = FindPacketDirectory();
    return;
  }
  ApplyColourScheme(settings.scheme, con, ColourPreset::Cyan);
  settings.additions = true;
  settings.externalUnzip = false;
  settings.textExtension = "PAS";
  settings.printer = "LPT1";
  settings.sortOrder = 0;
  host::DosFile file;
  if (file.Open(settings.settingsFileName, host::OpenMode::ReadOnly) != 0) return;
  ApplyEveryLine(settings, con, file);
  file.Close();
}

void SaveReaderSettings(ReaderSettings& settings) {
  LocateSettingsFile(settings, nullptr);
  const std::string lines[] = {
      "COLOR=" + PresetName(settings.scheme),
      "43/50=" + console::ChoiceWord(1, settings.lines43).value_or(""),
      "SORT=" + std::string(kSortOrderNames[size_t(std::clamp(settings.sortOrder, 0, 3))]),
      "TEXTEXT=" + settings.textExtension,
      "EXTRACTDIR=" + textutil::AddBackslash(settings.extractDirectory),
      "PRINTER=" + settings.printer,
      "VESKDIR=" + textutil::AddBackslash(settings.packetDirectory),
      "VESKADDS=" + console::ChoiceWord(1, settings.additions).value_or(""),
  };
  host::DosFile file;
  if (file.Create(settings.settingsFileName) != 0) return;
  for (const std::string& line : lines) {
    const std::string text = line + "\r\n";
    if (file.Write(text.data(), text.size()) != 0) break;
  }
  file.Close();
}

}  // namespace readerunit
