// The console object: construction for tests, scripts and terminals, the
// refresh that shows the model, plain line output and the end of input.
#include "console/console.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/cp437_unicode.h"
#include "console/teletype.h"
#include "console/terminal/terminal_session.h"
#include "host/dos_time.h"
#include "host/environment.h"
#include "host/exit_chain.h"
#include "host/stop_signals.h"

namespace console {
namespace {

// Builds the model with its key source and, when standard input is a terminal that can be opened,
// a session that shows it. Refresh carries the model to the terminal, but until something has been
// drawn the session stays in line mode. Print takes a second path and puts its text both into the
// model and out to the user. A null session pointer marks a scripted or test console, where
// nothing is rendered and Pause does not wait.
constexpr int kMinRows = 25, kMinCols = 80, kMaxSide = 255;
// A script's bytes arrive together; a terminal's Esc waits as ESCDELAY says.
constexpr int kScriptEscapeMs = 500;
constexpr int kTerminalEscapeMs = 50;

int TerminalEscapeMs() {
  std::string value = host::GetEnvironment("ESCDELAY");
  char* end = nullptr;
  long ms = value.empty() ? -1 : std::strtol(value.c_str(), &end, 10);
  // Empty text, trailing characters as in "50ms" and numbers outside 0..5000 give the default of
  // 50.
  if (ms < 0 || ms > 5000 || (end && *end)) return kTerminalEscapeMs;
  return int(ms);
}

int Fit(int size, int minimum) { return std::clamp(size, minimum, kMaxSide); }

void WriteStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Text that returns to the line's start overwrites it: on a terminal the
// rest of the line is cleared first, so no progress mark of a longer line
// stays behind a shorter result.
std::string ClearingLineRests(std::string_view text, bool& afterCarriageReturn) {
  constexpr std::string_view kClearToLineEnd = "\x1b[K";
  std::string out;
  for (const char c : text) {
    if (afterCarriageReturn && c != '\n') out += kClearToLineEnd;
    afterCarriageReturn = c == '\r';
    out += c;
  }
  return out;
}

}  // namespace

Console::Console(int rows, int cols, KeySource keySource)
    : Console(nullptr, std::move(keySource), rows, cols) {}

Console::Console(std::unique_ptr<TerminalSession> terminal, KeySource keySource, int rows, int cols)
    : screen(rows, cols), keys(std::move(keySource)), terminal_(std::move(terminal)) {
  bool colour = terminal_ ? terminal_->Colour() : host::GetEnvironment("NO_COLOR").empty();
  settings.displayKind = colour ? kVgaColour : kVgaMonochrome;
  screen.cursorShape = colour ? kColourCursor : kMonoCursor;
  WindowRec& whole = windows.entries[0];
  // A window record holds its size in bytes, which is why Fit stops at 255 rows or columns.
  whole.Height = uint8_t(rows);
  whole.Width = uint8_t(cols);
}

std::unique_ptr<Console> Console::ForProgram() {
  host::InstallSignalPath();
  if (isatty(STDIN_FILENO)) {
    if (auto terminal = TerminalSession::Open()) {
      int rows = Fit(terminal->Rows(), kMinRows), cols = Fit(terminal->Cols(), kMinCols);
      KeySource keys(FdBytes(terminal->InputFd()), KeySource::Mode::Terminal, TerminalEscapeMs());
      return std::unique_ptr<Console>(new Console(std::move(terminal), std::move(keys), rows, cols));
    }
  }
  KeySource keys(FdBytes(STDIN_FILENO), KeySource::Mode::Script, kScriptEscapeMs);
  return std::make_unique<Console>(kMinRows, kMinCols, std::move(keys));
}

// Defined here because the unique_ptr needs the complete TerminalSession type to delete it.
Console::~Console() = default;

// Refresh and Print are stop points: a program that shows or prints is
// never far from one.
void Console::Refresh() {
  host::ExitIfStopRequested();
  if (!terminal_) return;
  if (!terminal_->FullScreen()) {
    // A program that has only printed lines so far keeps the ordinary screen and its scrollback.
    if (!screen.Used()) return;
    if (!terminal_->AddressesCursor()) RefuseFullScreen();
    terminal_->EnterFullScreen();
  }
  terminal_->Render(screen);
}

void Console::RefuseFullScreen() {
  const std::string term = host::GetEnvironment("TERM");
  // Flushed first so that lines already printed come out ahead of the message on stderr.
  std::fflush(stdout);
  std::fputs(("this terminal (" + (term.empty() ? std::string("TERM not set") : "TERM=" + term) +
              ") cannot place the cursor for a full screen\n")
                 .c_str(),
             stderr);
  host::ExitProgram(1);
}

bool Console::TerminalTooSmall() const {
  return terminal_ && terminal_->FullScreen() &&
         (terminal_->Rows() < screen.Rows() || terminal_->Cols() < screen.Cols());
}

void Console::Pause(int ms) {
  Refresh();
  if (terminal_) host::SleepMilliseconds(ms);
}

void Console::Bell() {
  ++speaker.bells;
  if (terminal_) terminal_->Bell();
}

void Console::Print(std::string_view text) {
  host::ExitIfStopRequested();
  if (settings.linesInModel) {
    bool used = screen.Used();
    Teletype(screen, text);
    screen.SetUsed(used);
  }
  if (lineOutput_) lineOutput_(text);
  else if (!isatty(STDOUT_FILENO)) WriteStandardOutput(text);
  else if (terminal_ && terminal_->FullScreen())
    terminal_->AddTranscript(ClearingLineRests(Cp437ToUtf8(text), afterCarriageReturn_));
  else if (TerminalAddressesCursor()) WriteStandardOutput(ClearingLineRests(Cp437ToUtf8(text), afterCarriageReturn_));
  else WriteStandardOutput(Cp437ToUtf8(text));
}

void Console::EndOfInput() {
  std::fflush(stdout);
  std::fputs("end of input while waiting for a key\n", stderr);
  host::ExitProgram(1);
}

void Console::FollowTerminalSize() {
  if (!terminal_) return;
  // A 70 x 20 terminal still gives an 80 x 25 model, and TerminalTooSmall then reports true in
  // full screen.
  screen.Resize(Fit(terminal_->Rows(), kMinRows), Fit(terminal_->Cols(), kMinCols));
}

}  // namespace console
