// EditLine: the editing keys, typed characters through the filter, and the
// horizontal scrolling of values wider than the field.
#include "console/line_editor.h"

#include <algorithm>

#include "console/char_filter.h"
#include "console/keyboard.h"
#include "console/picture.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "textutil/cp437_case.h"

namespace console {
namespace {

// Edits one text in place on a single screen row. EditLine reads the keys and passes them to a
// FieldEditor, which changes the caller's string directly and redraws the field after each one.
// Leaving with Esc therefore undoes nothing; Ctrl-R is what brings back the text kept in initial_.
// cursor_ is an index into the value, from 0 to its length, while offset_ counts positions in the
// picture's displayed text; DisplayIndex converts from the first to the second.
class FieldEditor {
 public:
  FieldEditor(Console& con, std::string& value, int row, int col, std::string_view picture)
      : con_(con), value_(value), initial_(value), row_(row), col_(col),
        picture_(ParsePicture(picture, value)) {
    width_ = std::min(picture_.Width(), con.screen.Cols() - 1);
    cursor_ = StartPosition();
  }

  void Show(Attr attr) {
    std::string shown = PictureDisplay(picture_, value_);
    const int cursorAt = DisplayIndex(picture_, cursor_);
    if (width_ > 0 && int(shown.size()) > width_) {  // scrolled: keep the cursor inside the field
      // With a width of 10, 20 characters shown and the cursor at 20, this gives offset 11, so the
      // cursor lands on the field's last cell. The next clamp allows at most 20 - 10 + 1 = 11,
      // which leaves one blank cell for a cursor behind the text.
      offset_ = std::clamp(offset_, cursorAt - width_ + 1, cursorAt);
      offset_ = std::clamp(offset_, 0, std::max(0, int(shown.size()) - width_ + 1));
    } else {
      offset_ = 0;
    }
    // Padding to the full width wipes characters left on screen when the value gets shorter.
    shown.resize(std::max(shown.size(), size_t(offset_ + width_)), ' ');
    WriteAt(con_, row_, col_, attr, std::string_view(shown).substr(size_t(offset_), size_t(width_)));
    // After the last character of a full field the cursor stays on the field's last cell.
    GotoRC(con_, row_, col_ + std::min(cursorAt - offset_, std::max(0, width_ - 1)));
  }

  void Type(uint8_t ch, bool firstKey) {
    if (firstKey) {
      value_.clear();
      cursor_ = 0;
    }
    if (picture_.Capacity() == 0) return Buzz(con_);
    // A full field drops its last character to make room: with capacity 5, X typed at index 2 of
    // ABCDE gives ABXCD. At the end, the cursor is first pulled back to 4, giving ABCDX.
    if (int(value_.size()) >= picture_.Capacity()) value_.pop_back();
    cursor_ = std::min(cursor_, int(value_.size()));
    value_.insert(size_t(cursor_), 1, char(ch));
    ++cursor_;
  }

  // Keys other than the editing keys are ignored.
  void Edit(KeyCode key) {
    const int length = int(value_.size());
    switch (key) {
      case key::kCtrlA: case key::kHome: cursor_ = 0; break;
      case key::kCtrlF: case key::kEnd: cursor_ = length; break;
      case key::kCtrlS: case key::kLeft: cursor_ = std::max(0, cursor_ - 1); break;
      case key::kCtrlD: case key::kRight: cursor_ = std::min(length, cursor_ + 1); break;
      case key::kBackspace:
        if (cursor_ > 0) value_.erase(size_t(--cursor_), 1);
        break;
      case key::kCtrlG: case key::kDel:
        if (cursor_ < length) value_.erase(size_t(cursor_), 1);
        break;
      case key::kCtrlY: value_.clear(); cursor_ = 0; break;
      // The value is restored first, because StartPosition may depend on its length.
      case key::kCtrlR: value_ = initial_; cursor_ = StartPosition(); break;
      default: break;
    }
  }

 private:
  int StartPosition() const { return picture_.startAtEnd ? int(value_.size()) : 0; }

  Console& con_;
  std::string& value_;
  const std::string initial_;
  int row_, col_;
  Picture picture_;
  int width_ = 0, cursor_ = 0, offset_ = 0;
};

}  // namespace

KeySet FieldExitKeys() {
  return Keys({key::kCtrlE, key::kTab, key::kEnter, key::kCtrlX, key::kEsc, key::kF1, key::kF2,
               key::kF3, key::kF4, key::kF5, key::kF8, key::kF10, key::kUp, key::kPgUp,
               key::kDown, key::kPgDn, key::kShiftTab});
}

KeySet PlainCharacters() { return KeyRange(32, 255); }

KeyCode EditLine(Console& con, std::string& value, int row, int col, const KeySet& exitKeys,
                 const KeySet& accepted, Attr attr, std::string_view picture, int filter) {
  FieldEditor editor(con, value, row, col, picture);
  editor.Show(attr);
  bool firstKey = true;
  while (true) {
    const KeyCode key = ReadKey(con);
    // Exit keys are compared in upper case, so letters in exitKeys must be capitals; either case
    // then matches.
    const KeyCode upper = KeyCode(textutil::UpCase(char(key)));
    if (Contains(exitKeys, upper)) {
      editor.Show(attr);
      return upper;
    }
    if (IsPrintable(key)) {
      std::optional<uint8_t> ch = ApplyFilter(filter, key);
      // The filter may replace the character, so its result is tested here, not the key as typed.
      if (ch && Contains(accepted, *ch) && IsPrintable(*ch)) editor.Type(*ch, firstKey);
      else Buzz(con);
    } else {
      editor.Edit(key);
    }
    // Typing replaces the old value only as the very first key. After an arrow key, or even a
    // refused character, typing inserts into the existing text.
    firstKey = false;
    editor.Show(attr);
  }
}

}  // namespace console
