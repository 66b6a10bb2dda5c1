// Drawing a list screen and moving its highlight.
#include "reader/list_screen.h"

#include <algorithm>

#include "console/frames.h"
#include "console/keyboard.h"
#include "console/screen_write.h"
#include "console/window_stack.h"
#include "textutil/cp437_case.h"
#include "textutil/strings.h"

namespace reader {
namespace {

// Row 1 is the frame's top edge. On 25 rows the list takes rows 3 to 23, the bottom edge is row 24
// and the status row 25.
constexpr int kHeadingRow = 2, kFirstRow = 3;
// The frame, the heading, the bottom edge and the status row.
constexpr int kRowsAroundTheList = 4;

}  // namespace

void ListScreen::Open() {
  if (open_) return;
  console::Console& con = run_.con;
  console::OpenWindow(con, {.top = 1, .left = 1, .height = con.screen.Rows() - 1, .width = con.screen.Cols(),
                            .innerAttr = run_.Colour(role::kListRows),
                            .frameAttr = run_.Colour(role::kListFrame), .frameStyle = console::kFrameDouble});
  open_ = true;
}

// The destructor calls this too. The flag keeps a second call from closing a window that belongs
// to someone else.
void ListScreen::Close() {
  if (!open_) return;
  console::CloseWindow(run_.con);
  open_ = false;
}

// At least one row even on a tiny screen, so that paging still moves the highlight.
int ListScreen::PageRows() const { return std::max(1, run_.con.screen.Rows() - kRowsAroundTheList); }

void ListScreen::Draw() {
  console::Console& con = run_.con;
  const int cols = con.screen.Cols(), rows = con.screen.Rows();
  // Between the two frame columns; rows are padded to this width so that the bar spans the whole
  // row.
  const size_t width = static_cast<size_t>(cols - 2);
  // The frame in the current colours: the window keeps only its place.
  console::DrawBox(con, 1, 1, rows - 1, cols, run_.Colour(role::kListRows), run_.Colour(role::kListFrame),
                   console::kFrameDouble);
  console::WindowTitle(con, console::kTitleTopEdge, console::kTitleCentred, run_.Colour(role::kTitle),
                       " " + title + " ");
  console::WriteAt(con, kHeadingRow, 2, run_.Colour(role::kListFrame), textutil::PadRight(heading, width));
  // The caller may have changed `count` or `current`, or the screen its size, since the last Draw;
  // this brings the highlight and the top row back into range.
  MoveTo(current);
  for (int r = 0; r < PageRows(); ++r) {
    const int row = first + r;
    std::string text;
    // `rowText` is asked only for rows below `count`; the rest of the page is blank.
    if (count == 0 && r == 0) text = " " + emptyText;
    else if (row < count) text = rowText(row);
    const size_t colour = row == current && count > 0 ? role::kBar : role::kListRows;
    console::WriteAt(con, kFirstRow + r, 2, run_.Colour(colour), textutil::PadRight(text, width));
  }
  if (!corner.empty()) console::WriteAt(con, rows - 1, 3, run_.Colour(role::kTitle), " " + corner + " ");
  if (!hints.empty()) {
    const std::string shown = " " + hints + " ";
    // Right-aligned, one column short of the corner: a width of 20 on 80 columns starts at 59 and
    // ends at 78.
    const int col = std::max(2, cols - console::MarkupWidth(shown) - 1);
    console::WriteMarkup(con, rows - 1, col, run_.Colour(role::kTitle), run_.Colour(role::kListFrame), shown);
  }
  // A pending message goes before the status, and `status` is not called on an empty list, where
  // no row is highlighted.
  DrawStatus(!message_.empty() ? StatusRow{"> ", message_} : status && count > 0 ? status() : StatusRow{});
  message_.clear();
}

void ListScreen::DrawStatus(const StatusRow& row) {
  console::Console& con = run_.con;
  const int at = con.screen.Rows(), cols = con.screen.Cols();
  // The label is cut first, so the room left for the value cannot fall below zero.
  const std::string label = row.label.substr(0, static_cast<size_t>(cols));
  const std::string value = row.value.substr(0, static_cast<size_t>(cols) - label.size());
  console::FillRect(con, at, 1, at, cols, run_.Colour(role::kBody), ' ');
  console::WriteAt(con, at, 1, run_.Colour(role::kBody), label);
  console::WriteAt(con, at, 1 + static_cast<int>(label.size()), run_.Colour(role::kValue), value);
}

// Takes any row number and clamps it, so callers need not check the ends; an empty list gives 0.
// The page scrolls only as far as needed: with 21 rows shown from row 0 of 50, moving to row 30
// makes row 10 the top one.
void ListScreen::MoveTo(int row) {
  current = std::clamp(row, 0, std::max(count - 1, 0));
  const int page = PageRows();
  if (current < first) first = current;
  if (current >= first + page) first = current - page + 1;
  first = std::clamp(first, 0, std::max(count - page, 0));
}

bool ListScreen::Move(console::KeyCode key) {
  namespace key_ = console::key;
  const int page = PageRows();
  switch (key) {
    case key_::kUp: MoveTo(current - 1); return true;
    case key_::kDown: MoveTo(current + 1); return true;
    case key_::kPgUp:
      // The page moves before the highlight so that the bar keeps its place on it: with 21 rows,
      // top 21 and current 25 become 0 and 4. MoveTo alone would make row 4 the top row.
      first = std::max(first - page, 0);
      MoveTo(current - page);
      return true;
    case key_::kPgDn:
      // The last page stays full: with 50 rows, 21 at a time, the top row goes no further than 29.
      first = std::min(first + page, std::max(count - page, 0));
      MoveTo(current + page);
      return true;
    case key_::kHome: MoveTo(0); return true;
    case key_::kEnd: MoveTo(count - 1); return true;
    default: return false;
  }
}

void ListScreen::Message(std::string_view text) {
  // Kept as well as drawn, so the message survives the next Draw, which shows it once more and
  // then clears it.
  message_ = text;
  DrawStatus({"> ", message_});
}

// Other keys are ignored and the wait goes on. The question is not kept as a message, so the next
// Draw replaces it.
bool ListScreen::AskYes(std::string_view question) {
  DrawStatus({"> ", std::string(question) + " (Y/N)"});
  for (;;) {
    const console::KeyCode key = console::ReadKey(run_.con);
    const char answer = textutil::UpCase(static_cast<char>(key));
    if (answer == 'Y') return true;
    if (answer == 'N' || key == console::key::kEsc) return false;
  }
}

}  // namespace reader
