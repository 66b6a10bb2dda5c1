// The line browser's drawing, paging, sideways scrolling, auto-scroll and
// printing of what is drawn.
#include "viewer/line_browser.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "host/printer_port.h"
#include "textutil/printer.h"

namespace viewer {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeed = "\f";
constexpr int kWideStep = 8;
constexpr int kSpeedStepMs = 150;

}  // namespace

// The reader lambda and con_ both refer to the console passed in, so it must outlive the browser.
// The port is looked up at each printerMissing call, not once here.
LineBrowser::LineBrowser(console::Console& con)
    : print([](std::string_view line) { textutil::ThePrinter().Write(line); }),
      printerMissing([] {
        const int port = textutil::ThePrinter().Port();
        return host::PrinterPortPresent(port) ? std::string() : "no printer at LPT" + std::to_string(port);
      }),
      con_(con),
      keyReader_([&con] { return console::ReadKey(con); }) {}

// Both edges belong to the area, hence the + 1: rows 2 to 24 give a height of 23. Paging,
// scrolling and drawing rely on height and width, so change the edges through here.
void LineBrowser::SetArea(int areaTop, int areaLeft, int areaBottom, int areaRight) {
  top = areaTop;
  left = areaLeft;
  bottom = areaBottom;
  right = areaRight;
  height = bottom - top + 1;
  width = right - left + 1;
}

std::string LineBrowser::GetLine(uint32_t) { return {}; }

// With a width of 80 the furthest column is 175; a window of 255 or more columns still gets 1.
int LineBrowser::MaxColumn() const { return std::max(1, kMaxColumn - width); }

void LineBrowser::DrawRow(int row) {
  const std::string text = GetLine(firstLine + uint32_t(row) - 1);
  // The test keeps substr from throwing when the view is scrolled past the end of a short line:
  // column 5 of "abc" gives an empty string, which the padding turns into a blank row that covers
  // the old text.
  std::string shown = size_t(column) <= text.size() ? text.substr(size_t(column) - 1) : "";
  shown.resize(size_t(std::max(width, 0)), ' ');
  console::WriteAt(con_, top + row - 1, left, textColour, shown);
  // The whole line is printed, not just the part in view. With printFromRow at 1, a scroll up
  // prints nothing, while a scroll down prints the line it brings in.
  if (printFlag && row > printFromRow) print(text + std::string(kLineEnd));
}

void LineBrowser::DrawAllRows() {
  for (int row = 1; row <= height; ++row) DrawRow(row);
}

void LineBrowser::GoEnd() {
  firstLine = lineCount >= uint32_t(height) ? lineCount - uint32_t(height) + 1 : 1;
  Redraw();
}

void LineBrowser::GotoLine(uint32_t n) {
  // The inner max keeps the upper bound at 1 for an empty text, since clamp needs a range that is
  // not reversed.
  firstLine = std::clamp<uint32_t>(n, 1, std::max<uint32_t>(lineCount, 1));
  Redraw();
}

std::string LineBrowser::AskValue(std::string_view) { return {}; }

void LineBrowser::Message(std::string_view, bool) {}

void LineBrowser::ScrollDown() {
  // There is no bounds check here or in ScrollUp: callers test firstLine first. Only the uncovered
  // row is drawn, the rest is moved on screen.
  firstLine += 1;
  con_.screen.Scroll(console::Rect{top, left, bottom, right}, 1, textColour);
  DrawRow(height);
}

void LineBrowser::ScrollUp() {
  firstLine -= 1;
  con_.screen.Scroll(console::Rect{top, left, bottom, right}, -1, textColour);
  DrawRow(1);
}

void LineBrowser::EjectPage() { print(std::string(kFormFeed) + std::string(kLineEnd)); }

// Printing starts only where there is a printer to take the lines.
void LineBrowser::TogglePrinting() {
  if (!printFlag) {
    const std::string missing = printerMissing();
    if (!missing.empty()) {
      Message(missing, true);
      statusHeld_ = true;
      return;
    }
  }
  if (printFlag) EjectPage();
  printFromRow = 1;
  // The flag must change before the redraw, because DrawRow reads it to decide whether to print
  // the rows now on screen.
  printFlag = !printFlag;
  ShowStatus();
  Redraw();
}

void LineBrowser::AutoScroll() {
  // Stops when the last row shows the next-to-last line.
  while (lineCount > uint32_t(height) && firstLine < lineCount - uint32_t(height)) {
    if (console::KeyWaiting(con_)) {
      const console::KeyCode key = ReadKey();
      if (key < '0' || key > '9') return;
      // '0' gives 150 ms, '4' the default 750 and '9' 1500; another key ends the scrolling and is
      // used up.
      autoScrollDelayMs = (key - '0' + 1) * kSpeedStepMs;
      continue;
    }
    ScrollDown();
    ShowStatus();
    console::Delay(con_, autoScrollDelayMs);
  }
}

console::KeyCode LineBrowser::HandleKeys() {
  using namespace console::key;
  console::KeyCode key;
  while (true) {
    if (!statusHeld_) ShowStatus();
    // Holds back one status update only, so a message stays visible while the next key is awaited.
    statusHeld_ = false;
    key = ReadKey();
    const console::KeyCode upper = key >= 'a' && key <= 'z' ? console::KeyCode(key - 32) : key;
    bool handled = true;
    switch (upper) {
      case 'A': AutoScroll(); break;
      case 'F': case 'C':
        searchText = AskValue("Search for:").substr(0, kSearchCapacity);
        caseSensitive = upper == 'C';
        if (!caseSensitive)
          for (char& c : searchText)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        FindNext();
        break;
      case 'N': FindNext(); break;
      case 'H': hexFlag = !hexFlag; Redraw(); ShowStatus(); break;
      case 'S': stripFlag = !stripFlag; ShowStatus(); Redraw(); break;
      case 'P': TogglePrinting(); break;
      case 'T':
        ansiFlag = !ansiFlag;
        PlayAnsi();
        firstLine = 1;
        column = 1;
        Redraw();
        break;
      case kHome: firstLine = 1; column = 1; Redraw(); break;
      case kEnd: GoEnd(); break;
      case kUp:
        if (firstLine > 1) ScrollUp();
        break;
      case kDown:
        if (firstLine + uint32_t(height) - 1 < lineCount) ScrollDown();
        break;
      case kPgUp:
        firstLine = firstLine > uint32_t(height) ? firstLine - uint32_t(height) : 1;
        Redraw();
        break;
      case kPgDn:
        if (firstLine + 2 * uint32_t(height) - 1 <= lineCount) {
          firstLine += uint32_t(height);
          Redraw();
        } else {
          GoEnd();
        }
        break;
      case kLeft: column = std::max(1, column - 1); Redraw(); break;
      case kRight: column = std::min(MaxColumn(), column + 1); Redraw(); break;
      case kCtrlLeft: column = std::max(1, column - kWideStep); Redraw(); break;
      case kCtrlRight: column = std::min(MaxColumn(), column + kWideStep); Redraw(); break;
      case kF1: Help(); break;
      default: handled = false;
    }
    if (!handled) break;
  }
  if (printFlag) EjectPage();
  return key;
}

}  // namespace viewer
