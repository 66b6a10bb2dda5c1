// The text viewer: the line browser over an indexed text file, with a title,
// a status line, messages, search prompts, help, hex and strip display and
// the ANSI play.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "viewer/indexed_text_file.h"
#include "viewer/line_browser.h"

namespace viewer {

struct ViewerColours {
  console::Attr text = 15;
  console::Attr frame = 7;
  console::Attr title = 14;
  console::Attr statusHighlight = 14;
  console::Attr statusNormal = 15;
};

class TextViewer : public LineBrowser {
 public:
  static constexpr size_t kBlockSize = 8192;
  static constexpr int kAnsiDelayMs = 50;
  static constexpr int kAnsiCheckLines = 20;

  TextViewer(console::Console& con, const ViewerColours& colours, bool fullScreen);
  ~TextViewer() override;

  // Opens the viewer's window with " VIEW : " + title + " " and sets the
  // text area and the status line.
  void OpenLayout(std::string_view title);
  void CloseLayout();
  // Shows "Reading ..." and opens the file; false (after its message and a
  // key) when there is no memory for it. Another failure is shown and the
  // view goes on over empty lines.
  bool OpenFile(const std::string& name);
  // The same for text in memory, shown under `name`.
  bool OpenText(std::string text, const std::string& name);
  // A file status other than success and end of file, shown with a key to go on.
  void ReportFileStatus();
  // True when one of the first lines holds Esc "[".
  bool HasAnsiSequences();
  // Layout and file (an empty title shows the name in capitals), the play
  // when the file starts with escape sequences, and the first page drawn;
  // false when there was no memory for the file.
  bool Start(const std::string& name, std::string_view title);
  // The same for text in memory; `title` is shown as it is.
  bool StartText(std::string text, std::string_view title);
  // Handles keys until Esc.
  void Run();

  std::string GetLine(uint32_t n) override;
  void ShowStatus() override;
  void Help() override;
  std::string AskValue(std::string_view label) override;
  void Message(std::string_view text, bool beep) override;
  void PlayAnsi() override;

  int statusRow = 25, statusCol = 1;
  ViewerColours colours;
  int ansiDelayMs = kAnsiDelayMs;
  bool fullScreen = true;
  std::unique_ptr<IndexedTextFile> file;

 private:
  void ShowPlayStatus(std::string_view text);
  // Takes the opened file; false (after its message and a key) when there is none.
  bool TakeFile(std::unique_ptr<IndexedTextFile> opened);
  // The play when the text starts with escape sequences, and the first page.
  void ShowFirstPage();

  std::string answer_;  // the search prompt's previous answer
  bool layoutOpen_ = false;
};

}  // namespace viewer
