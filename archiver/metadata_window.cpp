// The metadata window and its three-field entry form.
#include "archiver/metadata_window.h"

#include "console/char_filter.h"
#include "console/entry_form.h"
#include "console/window_stack.h"

namespace vesk {
namespace {

// Opens a framed window, runs a three-field form in it and closes it again. The form starts from
// the Current* fields of RunState, so the caller has to set them first, and the entries go back
// into the same fields whichever key ended the form. The returned key lets the caller tell Esc
// from a normal end.
constexpr int kTop = 6, kLeft = 3, kHeight = 7, kWidth = 76;
constexpr console::Attr kWindowAttr = 15, kFieldAttr = 7, kEditAttr = 0x70;
constexpr int kFieldColumn = 12;
// Rows count from the top of the screen, not of the window: the window starts at row 6 and is 7
// high, so 8 to 10 fall inside it.
constexpr int kFromRow = 8, kSubjectRow = 9, kKeysRow = 10;
constexpr size_t kFromWidth = 35, kSubjectWidth = 40, kKeysWidth = 65;

std::string Picture(char ch, size_t width) { return std::string(width, ch); }

}  // namespace

console::KeyCode AskMetadata(RunState& run, const std::string& fileName) {
  console::Console& con = run.con;
  console::OpenWindow(con, {.top = kTop, .left = kLeft, .height = kHeight, .width = kWidth,
                            .innerAttr = kWindowAttr,
                            .frameAttr = kWindowAttr, .frameStyle = console::kFrameSingle});
  console::WindowTitle(con, 0, console::kTitleCentred, kWindowAttr, " Filename : " + fileName + " ");

  console::EntryForm form(con);
  form.NewForm();
  form.SetFormColors(kWindowAttr, kEditAttr, kFieldAttr, kFieldAttr);
  form.SetFormExitKeys(console::Keys({console::key::kEsc}));
  form.AddField(kFromRow, kFieldColumn, Picture('#', kFromWidth), "From : ", run.CurrentFrom, "",
                console::kFieldText, console::kFilterUpper);
  form.AddField(kSubjectRow, kFieldColumn, Picture('#', kSubjectWidth), "Subj : ", run.CurrentSubject, "",
                console::kFieldText, console::kFilterAll);
  form.AddField(kKeysRow, kFieldColumn, Picture('#', kKeysWidth), "Keys : ", run.CurrentKeys, "",
                console::kFieldText, console::kFilterUpper);
  const console::KeyCode exitKey = form.RunForm(true);
  run.LastKey = char(exitKey);
  // Fields are numbered from 1 in the order of the AddField calls, and they are read before
  // DisposeForm gives up the form.
  run.CurrentFrom = form.GetField(1);
  run.CurrentSubject = form.GetField(2);
  run.CurrentKeys = form.GetField(3);
  form.DisposeForm();
  console::CloseWindow(con);
  return exitKey;
}

}  // namespace vesk
