// Picture parsing and the mapping between value and display positions.
#include "console/picture.h"

#include "console/screen_write.h"
#include "textutil/numbers.h"
#include "textutil/strings.h"

namespace console {

// Maps a value onto a field's mask and back to cursor positions. ParsePicture lists the editable
// positions once, and the display functions fill or look up that list, leaving literals alone.
bool IsEditablePosition(char ch) { return ch == '#' || ch == '@' || ch == '*' || ch == '!'; }

Picture ParsePicture(std::string_view picture, std::string_view value) {
  Picture result;
  for (char ch : picture) {
    if (ch == '~') result.startAtEnd = true;
    else result.mask += ch;
  }
  // A picture of nothing or only "~" gets its width from the value, so an empty value gives a
  // field with no capacity.
  if (result.mask.empty()) result.mask.assign(value.size(), '#');
  for (int i = 0; i < result.Width(); ++i)
    if (IsEditablePosition(result.mask[size_t(i)])) result.editable.push_back(i);
  return result;
}

std::string PictureDisplay(const Picture& picture, std::string_view value) {
  std::string shown = picture.mask;
  size_t next = 0;
  // Unused positions become blanks: "123" in "##-##" shows as "12-3 ".
  for (int position : picture.editable)
    shown[size_t(position)] = next < value.size() ? value[next++] : ' ';
  if (next < value.size()) shown += value.substr(next);
  return shown;
}

int DisplayIndex(const Picture& picture, int index) {
  if (index < picture.Capacity()) return picture.editable[size_t(index)];
  if (picture.Capacity() == picture.Width()) return index;  // plain "#" fields run on
  // Behind the last editable position the cursor skips trailing literals: in "(##)" index 2 gives
  // 4.
  return picture.Width() + (index - picture.Capacity());
}

void ShowPictureValue(Console& con, int row, int col, Attr attr, std::string_view picture,
                      std::string_view value) {
  Picture parsed = ParsePicture(picture, value);
  std::string shown = textutil::FormatPicture(value, parsed.mask);
  WriteAt(con, row, col, attr, textutil::PadRight(shown, size_t(parsed.Width())));
}

}  // namespace console
