// The line browser: a window onto a numbered sequence of lines, paged and
// scrolled by keys, with operations a derived browser (the text viewer) overrides.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"

namespace viewer {

using KeyReader = std::function<console::KeyCode()>;
// Where printed lines go (the program's printer unless set otherwise).
using PrintSink = std::function<void(std::string_view)>;
// Empty when printing can start; otherwise what to tell the operator.
using PrinterCheck = std::function<std::string()>;

class LineBrowser {
 public:
  static constexpr int kMaxColumn = 255;
  static constexpr size_t kSearchCapacity = 80;
  static constexpr int kAutoScrollDelayMs = 750;

  explicit LineBrowser(console::Console& con);
  virtual ~LineBrowser() = default;
  LineBrowser(const LineBrowser&) = delete;
  LineBrowser& operator=(const LineBrowser&) = delete;

  // The text area's rows and columns (1-based, inclusive).
  void SetArea(int top, int left, int bottom, int right);

  virtual std::string GetLine(uint32_t n);
  virtual void DrawRow(int row);
  virtual void GoEnd();
  virtual void ShowStatus() {}
  virtual void Help() {}
  // Acts on keys until one it does not handle, which it returns.
  virtual console::KeyCode HandleKeys();
  virtual std::string AskValue(std::string_view label);
  virtual void Message(std::string_view text, bool beep);
  virtual void FindNext();
  virtual void PlayAnsi() {}
  virtual void SetKeyReader(KeyReader reader) { keyReader_ = std::move(reader); }
  // Shows line n in the first row.
  virtual void GotoLine(uint32_t n);

  void DrawAllRows();
  int MaxColumn() const;

  int left = 1, top = 1, right = 0, bottom = 0;
  int height = 0, width = 0;
  uint32_t firstLine = 1;
  uint32_t lineCount = 0;
  int column = 1;
  int printFromRow = 1;
  console::Attr textColour = 7;
  bool ansiFlag = false;
  bool hexFlag = false;
  bool stripFlag = false;
  bool printFlag = false;
  std::string searchText;
  bool caseSensitive = false;
  int autoScrollDelayMs = kAutoScrollDelayMs;
  PrintSink print;
  PrinterCheck printerMissing;

 protected:
  console::KeyCode ReadKey() { return keyReader_(); }
  void Redraw() { DrawAllRows(); }
  void AutoScroll();
  void ScrollDown();
  void ScrollUp();
  void EjectPage();

  console::Console& con_;

 private:
  void TogglePrinting();

  KeyReader keyReader_;
  // A message stands on the status line until the next key.
  bool statusHeld_ = false;
};

}  // namespace viewer
