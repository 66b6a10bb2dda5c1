// The text viewer's layout, file opening, displayed lines, status line and
// messages.
#include "viewer/text_viewer.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "console/window_stack.h"
#include "textutil/cp437_case.h"
#include "viewer/line_text.h"

namespace viewer {
namespace {

constexpr size_t kMessageLength = 80;
constexpr int kMessageColumn = 3;
constexpr int kLineOffset = 30, kColumnOffset = 43, kStripOffset = 54, kPrintOffset = 66;
constexpr std::string_view kAnsiStart = "\x1b[";

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

TextViewer::TextViewer(console::Console& con, const ViewerColours& viewerColours, bool full)
    : LineBrowser(con), colours(viewerColours), fullScreen(full) {
  textColour = colours.text;
}

TextViewer::~TextViewer() { CloseLayout(); }

void TextViewer::OpenLayout(std::string_view title) {
  const int rows = con_.screen.Rows(), cols = con_.screen.Cols();
  const std::string heading = " VIEW : " + std::string(title) + " ";
  if (fullScreen) {
    // No frame: the title takes the window's first row, the status line the
    // screen's last row.
    console::OpenWindow(con_, {.top = 1, .left = 1, .height = rows - 1, .width = cols,
                               .innerAttr = colours.text,
                               .frameAttr = colours.frame});
    console::WindowTitle(con_, 0, console::kTitleCentred, colours.title, heading);
    SetArea(2, 1, rows - 1, cols);
  } else {
    // The caller gives no area: the window leaves room for its shadow and
    // puts the status line on the screen's last row, below the shadow.
    console::OpenWindow(con_, {.top = 1, .left = 1, .height = rows - 2, .width = cols - 2,
                               .innerAttr = colours.text,
                               .frameAttr = colours.frame, .frameStyle = console::kFrameSingle,
                               .shadowStyle = console::kShadowTintRight});
    console::WindowTitle(con_, 0, console::kTitleCentred, colours.title, heading);
    SetArea(2, 2, rows - 3, cols - 3);
  }
  statusRow = rows;
  statusCol = 1;
  layoutOpen_ = true;
}

void TextViewer::CloseLayout() {
  if (!layoutOpen_) return;
  console::CloseWindow(con_);
  layoutOpen_ = false;
}

bool TextViewer::OpenFile(const std::string& name) {
  Message("Reading ...", false);
  return TakeFile(IndexedTextFile::Open(name, kBlockSize));
}

bool TextViewer::OpenText(std::string text, const std::string& name) {
  Message("Reading ...", false);
  return TakeFile(IndexedTextFile::OpenText(std::move(text), name, kBlockSize));
}

bool TextViewer::TakeFile(std::unique_ptr<IndexedTextFile> opened) {
  file = std::move(opened);
  if (!file) {
    Message("Big Problem ???? .. Any Key", true);
    ReadKey();
    return false;
  }
  lineCount = file->LineCount();
  ReportFileStatus();
  return true;
}

void TextViewer::ReportFileStatus() {
  if (!file || file->status == text_status::kOk || file->status == text_status::kEndOfFile) return;
  Message(TextFileStatusText(file->status) + " .. any Key", true);
  ReadKey();
  // Shown once: the check after the start-up play reports only what is new.
  file->status = text_status::kOk;
}

bool TextViewer::HasAnsiSequences() {
  const uint32_t last = std::min<uint32_t>(lineCount, kAnsiCheckLines);
  for (uint32_t n = 1; n <= last; ++n)
    if (GetLine(n).find(kAnsiStart) != std::string::npos) return true;
  return false;
}

bool TextViewer::Start(const std::string& name, std::string_view title) {
  // The name is opened as given: the capitals are for the title only, so a
  // name that differs from another file only in case still opens its own file.
  const std::string shownName = textutil::UpperStr(name);
  OpenLayout(title.empty() ? std::string_view(shownName) : title);
  if (!OpenFile(name)) return false;
  ShowFirstPage();
  return true;
}

bool TextViewer::StartText(std::string text, std::string_view title) {
  OpenLayout(title);
  if (!OpenText(std::move(text), std::string(title))) return false;
  ShowFirstPage();
  return true;
}

void TextViewer::ShowFirstPage() {
  if (HasAnsiSequences()) PlayAnsi();
  ReportFileStatus();
  firstLine = 1;
  column = 1;
  DrawAllRows();
}

void TextViewer::Run() {
  while (HandleKeys() != console::key::kEsc) {
  }
}

std::string TextViewer::GetLine(uint32_t n) {
  if (!file) return {};
  file->GotoLine(n);
  if (file->status != text_status::kOk) {
    file->status = text_status::kOk;
    return {};
  }
  std::string text = ExpandTabs(RemoveBells(file->Line()));
  if (hexFlag) return HexForm(text, con_.screen.Cols());
  if (stripFlag) return StripControlAndHigh(text);
  return text;
}

void TextViewer::ShowStatus() {
  using console::WriteMarkup;
  const console::Attr hi = colours.statusHighlight, normal = colours.statusNormal;
  // Padded to the text width plus the two "~" that take no column.
  std::string keys = " ~PgDn,PgUp,Home,End,\x18,\x19,\x1b,\x1a~";
  keys.resize(std::max(keys.size(), size_t(width + 2)), ' ');
  const int room = con_.screen.Cols() - statusCol + 1;
  // Cut to the row, so the line never runs on to the next one.
  WriteMarkup(con_, statusRow, statusCol, hi, normal, keys.substr(0, size_t(std::max(room + 2, 0))));
  // A field stands at its offset, or one blank after the field before it
  // when a long number has run past that offset.
  int used = 0;
  auto put = [&](int offset, const std::string& text) {
    offset = std::max(offset, used + 1);
    if (offset < room) WriteMarkup(con_, statusRow, statusCol + offset, hi, normal, text);
    used = offset + console::MarkupWidth(text);
  };
  put(kLineOffset, "~Line : ~" + std::to_string(firstLine));
  put(kColumnOffset, "~Col : ~" + std::to_string(column));
  put(kStripOffset, "~Strip[~" + OnOff(stripFlag) + "~]~");
  put(kPrintOffset, "~Print[~" + OnOff(printFlag) + "~]~");
}

void TextViewer::Message(std::string_view text, bool beep) {
  if (beep) console::Click(con_);
  if (fullScreen) console::WriteAt(con_, statusRow, 1, colours.statusNormal, "> ");
  std::string shown(text.substr(0, kMessageLength));
  const int windowWidth = fullScreen ? con_.screen.Cols() : width + 2;
  shown.resize(std::max(shown.size(), size_t(windowWidth)), ' ');
  shown.resize(size_t(std::max(con_.screen.Cols() - kMessageColumn + 1, 0)));
  console::WriteAt(con_, statusRow, kMessageColumn, colours.statusHighlight, shown);
}

}  // namespace viewer
