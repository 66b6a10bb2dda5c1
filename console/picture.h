// Field pictures: the field's width, its editable positions ("#", "@", "*",
// "!"), its literals, and where the cursor starts ("~": after the value).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace console {

struct Picture {
  std::string mask;           // the picture without "~"
  bool startAtEnd = false;    // the picture held a "~"
  std::vector<int> editable;  // indexes of the editable positions in `mask`
  int Width() const { return int(mask.size()); }
  int Capacity() const { return int(editable.size()); }
};

bool IsEditablePosition(char ch);
// An empty picture stands for "#" as long as `value`.
Picture ParsePicture(std::string_view picture, std::string_view value);
// The field as shown: the mask with the value in its editable positions;
// a value longer than those positions continues after the mask.
std::string PictureDisplay(const Picture& picture, std::string_view value);
// Where the cursor before value character `index` stands in PictureDisplay.
int DisplayIndex(const Picture& picture, int index);
// The value written into the picture, padded to its width (a form field's
// default display).
void ShowPictureValue(Console& con, int row, int col, Attr attr, std::string_view picture,
                      std::string_view value);

}  // namespace console
