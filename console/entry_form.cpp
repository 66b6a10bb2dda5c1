// The form engine: drawing, the per-kind editing of the current field, and
// moving between fields.
#include "console/entry_form.h"

#include <algorithm>

#include "console/char_filter.h"
#include "console/cursor.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/number_editor.h"
#include "console/picture.h"
#include "console/screen_write.h"
#include "textutil/capacities.h"
#include "textutil/cp437_case.h"
#include "textutil/numbers.h"

namespace console {
namespace {

// Runs a set of labelled fields as one modal form on the console. RunForm draws the form once,
// then loops: EditField edits the field at current_ and hands back the key that ended it, and that
// key either ends the form or goes to Move, which picks the next field. Values are kept as text in
// fields_ whatever the field's kind, and are parsed into numbers where needed. current_ counts
// from 1, so the vector is indexed with current_ - 1. Fields belong between NewForm and the first
// RunForm, because drawn_ stops later runs from drawing prompts again.
KeySet NavigationKeys() {
  return Keys({key::kCtrlE, key::kTab, key::kCtrlX, key::kUp, key::kPgUp, key::kDown, key::kPgDn, key::kShiftTab});
}

bool IsSpinUpKey(KeyCode key) {
  char upper = textutil::UpCase(char(key));
  return key == ' ' || key == key::kRight || (upper >= 'A' && upper <= 'Z');
}

}  // namespace

// Colours and exit keys are kept, so the next form starts with those of the last one unless they
// are set again.
void EntryForm::NewForm() {
  fields_.clear();
  current_ = 1;
  drawn_ = false;
}

bool EntryForm::AddField(int row, int col, std::string_view picture, std::string_view prompt,
                         std::string_view value, std::string_view range, int kind, int filter,
                         std::function<bool(FormField&)> validate, std::function<void(int)> show) {
  if (int(fields_.size()) >= kMaxFormFields) return false;
  using textutil::CutTo;
  fields_.push_back(FormField{row, col, CutTo(picture, kFieldTextCapacity),
                              CutTo(prompt, kFieldTextCapacity), CutTo(value, kFieldTextCapacity),
                              CutTo(range, kFieldTextCapacity), kind, filter, std::move(validate),
                              std::move(show)});
  return true;
}

void EntryForm::SetFormColors(Attr promptAttr, Attr editAttr, Attr valueAttr, Attr emptyAttr) {
  promptAttr_ = promptAttr;
  editAttr_ = editAttr;
  valueAttr_ = valueAttr;
  emptyAttr_ = emptyAttr;
}

// n counts from 1 and is not checked here. A Show function replaces the default display and gets
// the field's number, not the field.
void EntryForm::ShowField(int n) {
  FormField& field = fields_[size_t(n - 1)];
  if (field.Show) return field.Show(n);
  ShowPictureValue(con_, field.Row, field.Col, valueAttr_, field.Picture, field.Value);
}

void EntryForm::DrawAll() {
  for (const FormField& field : fields_) {
    const int length = int(field.Prompt.size());
    // The prompt ends just left of the field: 5 characters for a field in column 10 take columns 5
    // to 9. One too long for that starts in column 1, and the blanks written next cover the part
    // that runs into the field.
    WriteAt(con_, field.Row, std::max(1, field.Col - length), promptAttr_, field.Prompt);
    const int width = ParsePicture(field.Picture, field.Value).Width();
    WriteAt(con_, field.Row, field.Col, emptyAttr_, std::string(size_t(width), ' '));
  }
  // Values wait for a second pass, so that the prompts and blanks of later fields cannot overwrite
  // what a Show function draws elsewhere.
  for (int n = 1; n <= FieldCount(); ++n) ShowField(n);
  drawn_ = true;
}

KeyCode EntryForm::Spin(FormField& field) {
  const NumberRange range = ParseRange(field.Range);
  const KeySet leave = FieldExitKeys() | exitKeys_;
  const int start = DisplayIndex(ParsePicture(field.Picture, field.Value), 0);
  while (true) {
    ShowField(current_);
    GotoRC(con_, field.Row, field.Col + start);  // the cursor shows which field the keys go to
    const KeyCode key = ReadKey(con_);
    const KeyCode upper = KeyCode(textutil::UpCase(char(key)));
    // Leaving is tested before spinning, so a letter among the form's exit keys ends the field
    // instead of raising the value.
    if (Contains(leave, upper)) return upper;
    double value;
    if (!textutil::TextToReal(field.Value, value)) value = range.min;
    // Steps wrap at the ends of the range: with 1 to 12, Right on 12 gives 1 and Left on 1 gives
    // 12. Other keys leave the text as it is.
    if (IsSpinUpKey(key)) value = value + 1 > range.max ? range.min : value + 1;
    else if (key == key::kLeft) value = value - 1 < range.min ? range.max : value - 1;
    else continue;
    field.Value = textutil::RealText(value, 0, range.decimals, false);
  }
}

// Repeats the edit until the key may leave the field. Validate gets the field by reference, so a
// change it makes to the value is kept, and RunForm shows it afterwards.
KeyCode EntryForm::EditField(FormField& field) {
  const KeySet navigation = NavigationKeys();
  while (true) {
    KeyCode key;
    switch (field.Kind) {
      case kFieldText:
        key = EditLine(con_, field.Value, field.Row, field.Col, FieldExitKeys() | exitKeys_,
                       PlainCharacters(), editAttr_, field.Picture, field.Filter);
        break;
      case kFieldReal: case kFieldInteger: case kFieldLongInt: case kFieldByte:
        // Only exitKeys_ is passed, as EditNumberText adds the field exit keys itself and has to
        // tell the two sets apart. The limits come from the field's Range, not from its kind: a
        // byte field stops at 255 only if its range says so.
        key = EditNumberText(con_, field.Value, field.Row, field.Col, ParseRange(field.Range),
                             exitKeys_, editAttr_, field.Picture,
                             field.Kind == kFieldReal ? kFilterReal : kFilterInteger);
        break;
      case kFieldSpin: return Spin(field);
      default: return key::kEnter;  // display only
    }
    // Exit and navigation keys leave without validation. Enter is not among the navigation keys,
    // so it is validated unless the form has made it an exit key.
    if (Contains(exitKeys_, key) || Contains(navigation, key) || !field.Validate ||
        field.Validate(field))
      return key;
  }
}

// Moves wrap at both ends. A key not listed here, such as the kNone of a refused number, keeps
// current_, so RunForm edits the same field again.
void EntryForm::Move(KeyCode key) {
  const int count = FieldCount();
  switch (key) {
    case key::kCtrlE: case key::kUp: case key::kShiftTab: current_ = current_ == 1 ? count : current_ - 1; break;
    case key::kPgDn: current_ = count; break;
    case key::kTab: case key::kEnter: case key::kCtrlX: case key::kDown:
      current_ = current_ == count ? 1 : current_ + 1;
      break;
    case key::kPgUp: current_ = 1; break;
    default: break;
  }
}

KeyCode EntryForm::RunForm(bool autoExit) {
  if (fields_.empty()) return key::kEsc;  // nothing to edit: ends as if left with Esc
  if (!drawn_) DrawAll();
  const uint16_t shape = SaveCursorShape(con_);
  NormalCursor(con_);
  // current_ survives between runs, so running the same form again resumes at the field where it
  // was left.
  current_ = std::clamp(current_, 1, FieldCount());
  KeyCode key;
  // Display fields pass on without a key; a form of nothing else ends after one round.
  int passedWithoutKey = 0;
  while (true) {
    // This reference is held across the Validate and Show calls, so neither may add fields or
    // clear the form: the vector could move or destroy the element.
    FormField& field = fields_[size_t(current_ - 1)];
    key = EditField(field);
    // Replaces the editing colours with the value colours once the field is left.
    ShowField(current_);
    if (Contains(exitKeys_, key) || (autoExit && current_ == FieldCount() && key == key::kEnter))
      break;
    passedWithoutKey = field.Kind == kFieldDisplay ? passedWithoutKey + 1 : 0;
    if (passedWithoutKey >= FieldCount()) break;
    Move(key);
  }
  RestoreCursorShape(con_, shape);
  return key;
}

std::string EntryForm::GetField(int n) const {
  if (n < 1 || n > FieldCount()) return {};
  return fields_[size_t(n - 1)].Value;
}

// A field number out of range also gives 0, since GetField returns an empty text for it.
double EntryForm::GetFieldNumber(int n) const {
  double value;
  return textutil::TextToReal(GetField(n), value) ? value : 0;
}

void EntryForm::DisposeForm() { NewForm(); }

}  // namespace console
