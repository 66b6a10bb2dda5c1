// Viewer tests' helpers: a file in a scratch directory shown by a text viewer
// on a console fed from a key string, the screen noted at each key read.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "console/console_fixture.h"
#include "console/keyboard.h"
#include "test_support.h"
#include "viewer/text_viewer.h"

namespace viewer_test {

// The VUPDATE colours: text 15, frame 7, title 14, status highlight 14, normal 15.
inline const viewer::ViewerColours kColours{15, 7, 14, 14, 15};

// Lines 1..count as "line N", each ended by CR LF.
inline std::string NumberedLines(int count) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += "line " + std::to_string(n) + "\r\n";
  return bytes;
}

// A row of the 80-column screen: the text padded with blanks.
inline std::string Row(std::string text, size_t width = 80) {
  text.resize(width, ' ');
  return text;
}

class ViewerTest : public ::testing::Test {
 protected:
  // Shows `bytes` as NOTES.TXT; `terminal` makes polls see the keys.
  void Show(const std::string& bytes, std::string keys, bool terminal = false) {
    EnterScratch();
    testing_support::WriteFileBytes(scratch_ / "notes.txt", bytes);
    ASSERT_TRUE(Start("notes.txt", "", std::move(keys), terminal));
  }
  // A viewer on `name` (in the scratch directory) with its first page drawn.
  bool Start(const std::string& name, const std::string& title, std::string keys,
             bool terminal = false, bool fullScreen = true) {
    using console::KeySource;
    return Start(name, title,
                 KeySource(console::StringBytes(std::move(keys)),
                           terminal ? KeySource::Mode::Terminal : KeySource::Mode::Script, 0),
                 fullScreen);
  }
  bool Start(const std::string& name, const std::string& title, console::KeySource keys,
             bool fullScreen = true) {
    EnterScratch();
    view.reset();  // it draws on the console it was made with
    con = std::make_unique<console::Console>(25, 80, std::move(keys));
    con->SetLineOutput([](std::string_view) {});
    view = std::make_unique<viewer::TextViewer>(*con, kColours, fullScreen);
    view->print = [this](std::string_view line) { printed += line; };
    view->printerMissing = [] { return std::string(); };
    view->SetKeyReader([this] {
      screens.push_back(Rows(1, 25));
      return console::ReadKey(*con);
    });
    return view->Start(name, title);
  }
  // The first line shown at each key read, from the status line.
  std::vector<int> LinesAtKeys() const {
    std::vector<int> lines;
    for (const auto& screen : screens) {
      const size_t at = screen[24].find("Line : ");
      lines.push_back(at == std::string::npos ? -1 : std::stoi(screen[24].substr(at + 7)));
    }
    return lines;
  }
  void EnterScratch() {
    if (!entered_) scratch_.Enter();
    entered_ = true;
  }
  std::vector<std::string> Rows(int top, int bottom) const {
    return console_test::Glyphs(*con, top, 1, bottom, 80);
  }
  std::string StatusRow() const { return console_test::Glyphs(*con, 25, 1, 25, 80)[0]; }

  testing_support::ScratchDir scratch_;
  std::unique_ptr<console::Console> con;
  std::unique_ptr<viewer::TextViewer> view;
  std::vector<std::vector<std::string>> screens;
  std::string printed;

 private:
  bool entered_ = false;
};

}  // namespace viewer_test
