// Drawing the error box, its beeps and its one key.
#include "errors/error_box.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/buttons.h"
#include "console/cursor.h"
#include "console/keyboard.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "console/window_stack.h"
#include "errors/error_texts.h"
#include "host/exit_chain.h"

namespace errors {
namespace {

constexpr int kBoxTop = 10;
constexpr int kBoxMarginWidth = 25;  // frame, labels and blanks around the longest text
constexpr int kScreenWidth = 80;
constexpr console::Attr kBoxAttr = 0xB8, kTitleAttr = 0x7E, kLabelAttr = 0xB6;
// The box's colours leave the buttons' own open: the hot letter stands out
// in yellow on the buttons' white-on-blue.
constexpr console::Attr kButtonAttr = 0x1F, kButtonHotAttr = 0x1E;
// Without advice the box ends on row 18: its buttons move up to row 16 so
// that they and their shadows stay inside it and go when it closes.
constexpr int kButtonRow = 18, kButtonRowWithoutAdvice = 16;
constexpr int kFirstButtonCol = 30, kSecondButtonCol = 40;
constexpr int kBeeps = 3, kBeepPauseMs = 100;

console::Console* errorConsole = nullptr;
bool abortedByError = false;

struct BoxText {
  status::Code code = 0;
  int category = 0;
  std::string description;
};

BoxText Resolve(const ErrorContext& context) {
  ErrorUnitState& unit = ErrorUnit();
  if (unit.lastStatus == 0) unit.lastStatus = unit.runTimeExitCode;
  BoxText box;
  box.code = context.code != 0 ? context.code : unit.lastStatus;
  // The host always has an error locus to report, and the code is the one
  // given: a retrying caller never loops without a box.
  if (box.code != 0 && box.code < 98) box.category = ErrorLocus(box.code);
  if (box.code == 0) return box;
  box.description = ErrorDescription(box.code);
  if (box.category == 0) box.category = CodeCategory(box.code);
  return box;
}

[[noreturn]] void Abort(console::Console* con) {
  abortedByError = true;
  if (con) {
    console::CloseAllWindows(*con);
    console::NormalCursor(*con);
  }
  host::ExitProgram(0);
}

// Without a console the texts go to standard error and the box counts as Abort.
[[noreturn]] void ReportWithoutConsole(const ErrorContext& context, const BoxText& box) {
  std::string text = std::string(CategoryTitle(box.category)) + "\n" + std::string(kSourceLabel) +
                     context.source + "\n" + std::string(kCodeLabel) + CodeText(box.code) + "\n" +
                     std::string(kDescriptionLabel) + box.description + "\n";
  if (!context.advice.empty()) text += std::string(kAdviceLabel) + context.advice + "\n";
  std::fputs(text.c_str(), stderr);
  Abort(nullptr);
}

void DrawBox(console::Console& con, const ErrorContext& context, const BoxText& box) {
  const bool withAdvice = !context.advice.empty();
  const int textWidth = int(std::max({context.advice.size(), context.source.size(),
                                      box.description.size()}));
  const int width = std::min(textWidth + kBoxMarginWidth, con.screen.Cols());
  // A box wider than the screen starts at its first column.
  const int left = std::max(1, (kScreenWidth - width) / 2);
  const int labelCol = left + 2, valueCol = labelCol + 21;
  const int height = withAdvice ? 11 : 9;
  console::OpenWindow(con, {.top = kBoxTop, .left = left, .height = height, .width = width,
                            .innerAttr = kBoxAttr,
                            .frameAttr = kBoxAttr, .frameStyle = console::kFrameSingle});
  console::WindowTitle(con, console::kTitleTopEdge, console::kTitleCentred, kTitleAttr,
                       CategoryTitle(box.category));
  // Values stop short of the right frame edge.
  const size_t valueRoom = size_t(std::max(0, left + width - 1 - valueCol));
  auto line = [&](int row, std::string_view label, std::string_view value) {
    console::WriteAt(con, row, labelCol, kLabelAttr, label);
    console::WriteAt(con, row, valueCol, kBoxAttr, value.substr(0, valueRoom));
  };
  line(12, kSourceLabel, context.source);
  line(13, kCodeLabel, CodeText(box.code));
  line(14, kDescriptionLabel, box.description);
  if (withAdvice) line(16, kAdviceLabel, context.advice);
  const int buttonRow = withAdvice ? kButtonRow : kButtonRowWithoutAdvice;
  auto button = [&](int col, const char* text) {
    console::DrawButton(con, console::MakeButton(buttonRow, col, kButtonAttr, kButtonHotAttr,
                                                 console::kButtonPlain, text));
  };
  if (context.retryAllowed) {
    button(kFirstButtonCol, "~R~etry");
    button(kSecondButtonCol, "~A~bort");
  } else {
    button(kFirstButtonCol, "Any Key ~C~ontinues");
  }
}

}  // namespace

void SetErrorConsole(console::Console* con) { errorConsole = con; }

bool AbortedByError() { return abortedByError; }

void ShowErrorBox(const ErrorContext& context) {
  const BoxText box = Resolve(context);
  if (box.code == 0) return;
  if (!errorConsole) ReportWithoutConsole(context, box);
  console::Console& con = *errorConsole;
  const uint16_t cursor = console::SaveCursorShape(con);
  console::HideCursor(con);
  DrawBox(con, context, box);
  // The warning beep is the console's Alert.
  for (int i = 0; i < kBeeps; ++i) {
    console::Alert(con);
    console::Delay(con, kBeepPauseMs);
  }
  console::KeyCode key = console::ReadKey(con);
  if (key >= 'A' && key <= 'Z') key = console::KeyCode(key - 'A' + 'a');
  ErrorUnit().lastStatus = 0;
  console::CloseWindow(con);
  console::RestoreCursorShape(con, cursor);
  if (context.retryAllowed && key != 'a') return;
  Abort(&con);
}

}  // namespace errors
