// Number editing and the range message.
#include "console/number_editor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/char_filter.h"
#include "console/line_editor.h"
#include "console/picture.h"
#include "console/saved_rect.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "textutil/capacities.h"
#include "textutil/numbers.h"
#include "textutil/strings.h"

namespace console {
namespace {

// Edits numbers as text and hands them back only when they lie within a range. EditLine does the
// typing; EditNumberText then parses the result, checks it and either rewrites it with the range's
// decimals or shows the range message. EditNumber and EditWhole wrap this for numeric variables.
// They check the text once more, since EditNumberText can also return with text that failed or was
// not checked, and in that case the caller's variable keeps its old value.
constexpr int kMessageLastCol = 78;
constexpr int kMessageMs = 1500;
constexpr size_t kRangePartCapacity = 15;

void ShowRangeMessage(Console& con, int row, int col, Attr attr, const NumberRange& range) {
  const std::string message = "Out Of Range (" + textutil::RealText(range.min, 0, range.decimals, false) +
                              " - " + textutil::RealText(range.max, 0, range.decimals, false) + ")";
  const int length = int(message.size());
  // Shifts the message left so that it ends by column 78: 21 characters wanted at column 70 start
  // at 58 instead.
  col = std::max(1, std::min(col, kMessageLastCol - length + 1));
  const int right = col + length - 1;
  // The cells must be saved before the message is written, or the restore would put the message
  // itself back.
  CellBytes saved = SaveRect(con, row, col, row, right);
  const int cursorRow = con.screen.cursorRow, cursorCol = con.screen.cursorCol;
  WriteAt(con, row, col, Attr(attr | 0x80), message);
  Delay(con, kMessageMs);
  RestoreRect(con, row, col, row, right, saved);
  GotoRC(con, cursorRow, cursorCol);  // back in the field being edited
}

// The range is a copy, narrowed to what Whole can hold: for a byte, -10 to 300 becomes 0 to 255.
// The range message shows these narrowed limits too.
template <typename Whole>
KeyCode EditWhole(Console& con, Whole& value, int row, int col, NumberRange range,
                  const KeySet& exitKeys, Attr attr, std::string_view picture) {
  range.decimals = 0;
  range.min = std::max<double>(range.min, std::numeric_limits<Whole>::min());
  range.max = std::min<double>(range.max, std::numeric_limits<Whole>::max());
  std::string text = textutil::NumberText(int32_t(value), 0, false);
  KeyCode key = EditNumberText(con, text, row, col, range, exitKeys, attr, picture, kFilterInteger);
  double number;
  // Without this check, 300 left in a byte field by an exit key would be stored as 44. number is
  // read only after TextToReal has succeeded.
  if (textutil::TextToReal(text, number) && number >= range.min && number <= range.max)
    value = Whole(std::llround(number));
  return key;
}

}  // namespace

// Reads decimals, minimum and maximum in that order: "0,1,12" means no decimals, from 1 to 12. A
// part that is empty or not a number leaves the default in NumberRange.
NumberRange ParseRange(std::string_view text) {
  NumberRange range;
  std::string rest(text);
  auto part = [&rest] { return textutil::Trim(textutil::CutTo(textutil::ExtractToken(rest, ','), kRangePartCapacity)); };
  // Each call takes the next token off rest, so the order of these three calls must stay.
  std::string decimals = part(), min = part(), max = part();
  int16_t places;
  if (!decimals.empty() && textutil::TextToInt(decimals, places)) range.decimals = std::clamp<int>(places, 0, 18);
  double number;
  if (!min.empty() && textutil::TextToReal(min, number)) range.min = number;
  if (!max.empty() && textutil::TextToReal(max, number)) range.max = number;
  return range;
}

KeyCode EditNumberText(Console& con, std::string& text, int row, int col, const NumberRange& range,
                       const KeySet& exitKeys, Attr attr, std::string_view picture, int filter) {
  KeyCode key = EditLine(con, text, row, col, exitKeys | FieldExitKeys(), PlainCharacters(), attr,
                         picture, filter);
  // The caller's own exit keys leave at once with the text unchecked, so a form can be abandoned
  // over a bad number. Enter is checked even when it is one of them.
  if (Contains(exitKeys, key) && key != key::kEnter) return key;
  double number;
  if (textutil::TextToReal(text, number) && number >= range.min && number <= range.max) {
    text = textutil::RealText(number, 0, range.decimals, false);
    ShowPictureValue(con, row, col, attr, picture, text);
    return key;
  }
  Buzz(con);
  ShowRangeMessage(con, row, col, attr, range);
  // A refused Enter becomes kNone, which keeps a form on the field. Other keys pass through: with
  // a range of 1 to 12, Up on 15 still moves on, and the text stays 15.
  return key == key::kEnter ? key::kNone : key;
}

// The value makes the trip through text with range.decimals places, so finer digits can be lost
// even if the operator only presses Enter.
KeyCode EditNumber(Console& con, double& value, int row, int col, const NumberRange& range,
                   const KeySet& exitKeys, Attr attr, std::string_view picture) {
  std::string text = textutil::RealText(value, 0, range.decimals, false);
  KeyCode key = EditNumberText(con, text, row, col, range, exitKeys, attr, picture, kFilterReal);
  double number;
  if (textutil::TextToReal(text, number) && number >= range.min && number <= range.max) value = number;
  return key;
}

KeyCode EditLongInt(Console& con, int32_t& value, int row, int col, const NumberRange& range,
                    const KeySet& exitKeys, Attr attr, std::string_view picture) {
  return EditWhole(con, value, row, col, range, exitKeys, attr, picture);
}

// A wider range is cut to the 16-bit limits, so a maximum of 40000 acts as 32767.
KeyCode EditInteger(Console& con, int16_t& value, int row, int col, const NumberRange& range,
                    const KeySet& exitKeys, Attr attr, std::string_view picture) {
  return EditWhole(con, value, row, col, range, exitKeys, attr, picture);
}

KeyCode EditByte(Console& con, uint8_t& value, int row, int col, const NumberRange& range,
                 const KeySet& exitKeys, Attr attr, std::string_view picture) {
  return EditWhole(con, value, row, col, range, exitKeys, attr, picture);
}

}  // namespace console
