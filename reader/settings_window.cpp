// The settings window: six rows, chosen with Up and Down; the colours and
// the sort order step with Left, Right, Space or Enter, the texts are edited
// in place with Enter and checked before they are taken.
#include "reader/settings_window.h"

#include <array>
#include <string>

#include "console/cursor.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "console/window_stack.h"
#include "host/dos_path.h"
#include "host/printer_port.h"
#include "reader/help_window.h"
#include "readerunit/colour_scheme.h"
#include "textutil/capacities.h"
#include "textutil/cp437_case.h"
#include "textutil/paths.h"
#include "textutil/printer.h"
#include "textutil/strings.h"

namespace reader {
namespace {

// Shows six settings in a window that is opened and closed once for each key, and changes them in
// place. ValueText gives a setting's text, SettingsWindow paints and edits it, and Take checks an
// edited text before storing it; colours and sort order are stepped by RunSettingsWindow itself
// once the window is closed. The chosen row and the note on a refused text live in that loop,
// since the window is painted anew each time. The values of Item are both screen rows and indices
// into the labels, with kItems as their count, so order matters.
enum Item { kColours, kSort, kExtension, kPrinter, kPacketDirectory, kExtractDirectory, kItems };

constexpr std::array<std::string_view, kItems> kLabels = {"Colours", "Sort order", "Text extension",
                                                          "Printer", "Packet directory", "Extract directory"};
// 6 + 4 = 10 rows: the frame's top, an empty row, the settings at top_ + 2 to top_ + 7, the note
// at top_ + 8 and the frame's bottom.
constexpr int kWidth = 68, kHeight = kItems + 4;
// The value field is 68 - 19 - 5 = 44 wide, from left_ + 21 to left_ + 64, which leaves two
// columns free before the frame at left_ + 67.
constexpr int kLabelWidth = 19, kValueWidth = kWidth - kLabelWidth - 5;
constexpr int kPresets = 7;  // ColourPreset, Mono first
constexpr int kUpperCase = 2;  // the editor's filter that turns letters into capitals

const std::vector<std::string_view> kHelp = {
    "Up/Down     Choose a setting",
    "Left/Right  Step the colours or the order",
    "Space       The same as Right",
    "Enter       Step, or edit a text",
    "            (Enter takes it, Esc keeps",
    "            the old one)",
    "F1          This help",
    "Esc         Done",
};

// A scheme that matches no preset has no name and counts as Mono, so stepping starts from there.
// The dereference relies on PresetNamed knowing each name that PresetName gives.
readerunit::ColourPreset PresetOf(const readerunit::ColourScheme& scheme) {
  const std::string name = readerunit::PresetName(scheme);
  return name.empty() ? readerunit::ColourPreset::Mono : *readerunit::PresetNamed(name);
}

// The text shown is also the text an edit starts from, so paths are edited in the form ShownPath
// gives them.
std::string ValueText(const ReaderRun& run, int item) {
  const readerunit::ReaderSettings& s = run.settings;
  switch (item) {
    case kColours: {
      const std::string name = readerunit::PresetName(s.scheme);
      // Agrees with PresetOf, which also takes an unnamed scheme for Mono.
      return name.empty() ? "MONO" : name;
    }
    case kSort: return std::string(readerunit::kSortOrderNames[static_cast<size_t>(s.sortOrder)]);
    case kExtension: return s.textExtension;
    case kPrinter: return s.printer;
    case kPacketDirectory: return ShownPath(s.packetDirectory);
    default: return ShownPath(s.extractDirectory);
  }
}

class SettingsWindow {
 public:
  explicit SettingsWindow(ReaderRun& run) : run_(run) {
    const console::Console& con = run.con;
    // Centres the window, with rows and columns counted from 1: on 25 by 80 the top is (25 - 10) /
    // 2 + 1 = 8 and the left (80 - 68) / 2 + 1 = 7.
    top_ = (con.screen.Rows() - kHeight) / 2 + 1;
    left_ = (con.screen.Cols() - kWidth) / 2 + 1;
  }

  void Open(int selected, const std::string& note) {
    console::OpenWindow(run_.con, {.top = top_, .left = left_, .height = kHeight, .width = kWidth,
                                   .innerAttr = run_.Colour(role::kBody), .frameAttr = run_.Colour(role::kBody),
                                   .frameStyle = console::kFrameSingle,
                                   .shadowStyle = console::kShadowTintRight});
    console::WindowTitle(run_.con, console::kTitleTopEdge, console::kTitleCentred, run_.Colour(role::kTitle),
                         " Settings ");
    console::WindowTitle(run_.con, console::kTitleBottomEdge, console::kTitleCentred, run_.Colour(role::kValue),
                         " F1 Help  Esc Done ");
    for (int item = 0; item < kItems; ++item) {
      console::WriteAt(run_.con, RowOf(item), left_ + 2, run_.Colour(role::kBody),
                       textutil::PadRight(kLabels[static_cast<size_t>(item)], kLabelWidth));
      ShowValue(item, ValueText(run_, item), item == selected);
    }
    console::WriteAt(run_.con, top_ + kHeight - 2, left_ + 2, run_.Colour(role::kHighlight),
                     textutil::PadRight(note, kWidth - 4));
  }
  void Close() { console::CloseWindow(run_.con); }

  void ShowValue(int item, const std::string& value, bool selected) {
    console::WriteAt(run_.con, RowOf(item), ValueColumn(), run_.Colour(selected ? role::kEntry : role::kValue),
                     textutil::PadRight(value, kValueWidth));
  }
  // Edits a text in its field; false when left with Esc.
  bool Edit(int item, std::string& value, int filter) {
    // The cursor is shown only while a text is edited and is hidden again whichever key ends it.
    console::NormalCursor(run_.con);
    const console::KeyCode key =
        console::EditLine(run_.con, value, RowOf(item), ValueColumn(), console::Keys({console::key::kEnter, console::key::kEsc}),
                          console::PlainCharacters(), run_.Colour(role::kEntry),
                          std::string(kValueWidth, '#'), filter);
    console::HideCursor(run_.con);
    return key == console::key::kEnter;
  }

 private:
  int RowOf(int item) const { return top_ + 2 + item; }
  int ValueColumn() const { return left_ + 2 + kLabelWidth; }

  ReaderRun& run_;
  int top_ = 1, left_ = 1;
};

// Takes an edited text into its setting; "" when taken, otherwise why not.
std::string Take(ReaderRun& run, int item, const std::string& value, bool& directoryChanged) {
  readerunit::ReaderSettings& s = run.settings;
  switch (item) {
    case kExtension:
      // "*.TXT" becomes "TXT". An empty result is taken as well; extracted files then get no
      // extension.
      s.textExtension = textutil::CutTo(textutil::RemoveChars(textutil::Trim(value), "*."), readerunit::kTextExtensionCapacity);
      return "";
    case kPrinter:
      // A refusal returns before the setting is touched, so the old printer stays.
      if (textutil::IsBlank(value)) return "A printer needs a name";
      s.printer = textutil::CutTo(textutil::UpperStr(textutil::Trim(value)), readerunit::kPrinterCapacity);
      readerunit::CheckPrinter(s, host::ParallelPortCount());
      // The check selects a port above the first only; going back to LPT1 must too.
      if (s.printer == "LPT1") textutil::SelectPrinter(1);
      return "";
    default: {
      const std::string directory = textutil::Trim(value);
      if (!textutil::IsDirectoryOrDrive(directory)) return "Not a directory: " + directory;
      // Kept as a full path, so that the setting does not hang on the current directory.
      const std::string full = textutil::CutTo(host::FullPath(directory), textutil::kPathCapacity);
      if (item == kPacketDirectory) {
        s.packetDirectory = full;
        // The run has its own copy of the directory, which the packet list loads from; setting
        // only the stored one would leave the list where it was.
        run.directory = DirectoryOf(full);
        // Set even when the same directory is entered again, and not cleared by later edits, so
        // the caller loads the packets anew once the window is left.
        directoryChanged = true;
      } else {
        s.extractDirectory = full;
      }
      return "";
    }
  }
}

}  // namespace

bool RunSettingsWindow(ReaderRun& run, const std::function<void()>& redrawBelow) {
  SettingsWindow window(run);
  bool directoryChanged = false;
  int selected = 0;
  std::string note;
  for (;;) {
    window.Open(selected, note);
    // The note has just been painted, so it stays up for one key only.
    note.clear();
    const console::KeyCode key = console::ReadKey(run.con);
    const bool step = key == console::key::kRight || key == ' ' || key == console::key::kEnter;
    const bool back = key == console::key::kLeft;
    // Taken before Up or Down can change `selected`, so it speaks of the row the key was pressed
    // on.
    const bool choice = selected == kColours || selected == kSort;
    if (key == console::key::kEnter && !choice) {
      // Edited as a copy: leaving with Esc drops it and the setting stays as it was.
      std::string value = ValueText(run, selected);
      // Extension and printer are typed in capitals; directories keep the case they are typed in.
      if (window.Edit(selected, value, selected == kExtension || selected == kPrinter ? kUpperCase : 0))
        note = Take(run, selected, value, directoryChanged);
      if (!note.empty()) console::Buzz(run.con);
    } else if (key == console::key::kF1) {
      ShowHelp(run, "SETTINGS", kHelp);
    }
    window.Close();
    // `key` is the one read by this loop, so an Esc that ended an edit does not leave the window.
    if (key == console::key::kEsc) return directoryChanged;
    // kItems is added first so that the remainder is not negative: Up on row 0 gives (0 + 6 - 1) %
    // 6 = 5.
    if (key == console::key::kUp) selected = (selected + kItems - 1) % kItems;
    if (key == console::key::kDown) selected = (selected + 1) % kItems;
    if (choice && (step || back)) {
      const int by = back ? -1 : 1;
      if (selected == kSort) {
        const int orders = static_cast<int>(readerunit::kSortOrderNames.size());
        run.settings.sortOrder = (run.settings.sortOrder + orders + by) % orders;
      } else {
        // Wraps the same way: Left from preset 0 gives (0 + 7 - 1) % 7 = 6, and Right from 6 gives
        // 0.
        const int preset = (static_cast<int>(PresetOf(run.settings.scheme)) + kPresets + by) % kPresets;
        readerunit::ApplyColourScheme(run.settings.scheme, run.con, static_cast<readerunit::ColourPreset>(preset));
        // Must run while the window is closed; the list is repainted in the new colours and the
        // next pass opens the window over it.
        redrawBelow();
      }
    }
  }
}

}  // namespace reader
