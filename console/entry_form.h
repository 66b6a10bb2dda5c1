// Entry forms: labelled fields edited one after another, moved between with
// the navigation keys, ended by the form's exit keys.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_codes.h"

namespace console {

enum FieldKind { kFieldText = 0, kFieldReal, kFieldInteger, kFieldLongInt, kFieldByte, kFieldSpin,
                 kFieldDisplay };
constexpr int kMaxFormFields = 50;
constexpr size_t kFieldTextCapacity = 80;

struct FormField {
  int Row = 1, Col = 1;
  std::string Picture, Prompt, Value, Range;
  int Kind = kFieldText;
  int Filter = 0;
  std::function<bool(FormField&)> Validate;  // empty: every value is fine
  std::function<void(int)> Show;             // empty: the default display
};

class EntryForm {
 public:
  explicit EntryForm(Console& con) : con_(con) {}

  void NewForm();
  // Refused (false) when the form already holds kMaxFormFields fields.
  bool AddField(int row, int col, std::string_view picture, std::string_view prompt,
                std::string_view value, std::string_view range, int kind, int filter,
                std::function<bool(FormField&)> validate = {}, std::function<void(int)> show = {});
  void SetFormColors(Attr promptAttr, Attr editAttr, Attr valueAttr, Attr emptyAttr);
  void SetFormExitKeys(const KeySet& keys) { exitKeys_ = keys; }
  // With `autoExit`, Enter in the last field ends the form too.
  KeyCode RunForm(bool autoExit);
  // Field n (from 1): its text, or the number it holds (0 when it holds none).
  std::string GetField(int n) const;
  double GetFieldNumber(int n) const;
  void DisposeForm();

  int CurrentField() const { return current_; }
  int FieldCount() const { return int(fields_.size()); }

 private:
  void DrawAll();
  void ShowField(int n);
  KeyCode EditField(FormField& field);
  KeyCode Spin(FormField& field);
  void Move(KeyCode key);

  Console& con_;
  std::vector<FormField> fields_;
  int current_ = 1;
  bool drawn_ = false;
  Attr promptAttr_ = 7, editAttr_ = 0x70, valueAttr_ = 7, emptyAttr_ = 7;
  KeySet exitKeys_;
};

}  // namespace console
