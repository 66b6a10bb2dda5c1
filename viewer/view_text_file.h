// ViewTextFile: shows a text file in the viewer until the operator presses
// Esc, then puts the screen back as it was.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "viewer/text_viewer.h"

namespace viewer {

// An empty title shows the file name in capitals; the cursor is hidden while
// the view is up. False (the screen put back, nothing said) when there is
// no memory for the file: the caller says "Not enough memory." and ends.
bool ViewTextFile(console::Console& con, const std::string& name, std::string_view title,
                  const ViewerColours& colours, bool fullScreen);
// The same for text in memory, shown under `title`.
bool ViewText(console::Console& con, std::string text, std::string_view title, const ViewerColours& colours,
              bool fullScreen);

}  // namespace viewer
