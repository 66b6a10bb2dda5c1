// The console a program owns and passes down: the screen model, the key
// source, the window stack, the sound state and, on a real terminal, the
// terminal session that shows the model.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "console/key_source.h"
#include "console/screen.h"
#include "console/window_rec.h"

namespace console {

class TerminalSession;

// Display adapter codes.
constexpr int kVgaMonochrome = 5;
constexpr int kVgaColour = 6;

struct ConsoleSettings {
  bool soundOn = true;
  bool blinkEnabled = true;
  int displayKind = kVgaColour;
  // Bytes the saved rectangles may take together (the DOS heap stands here).
  size_t rectMemory = SIZE_MAX;
  // Line output is also drawn into the model, as a teletype would (VESK's
  // lines above its title line); a program of windows only keeps them for
  // the normal screen.
  bool linesInModel = true;
};

// What the speaker did, for a terminal the bell; kept so that tests can see it.
struct SpeakerState {
  unsigned toneDivisor = 0;  // the tone generator's setting
  bool speakerOn = false;
  long long delayedMs = 0;   // milliseconds waited through Delay
  int bells = 0;             // named sounds given
};

class Console {
 public:
  // A console without a terminal: keys from `keys`, the model drawn but not shown.
  Console(int rows, int cols, KeySource keys);
  // The console of this process: a terminal when standard input is one, else
  // scripted from standard input.
  static std::unique_ptr<Console> ForProgram();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen screen;
  KeySource keys;
  WindowStack windows;
  ConsoleSettings settings;
  SpeakerState speaker;

  // True on a real terminal: delays and opening and closing effects run.
  bool Animated() const { return terminal_ != nullptr; }
  // Shows the model on the terminal; the first time the model has been
  // drawn on, switches to the alternate screen (a terminal that cannot place
  // the cursor ends the program with a message and exit code 1).
  void Refresh();
  // True while the terminal is too small for the model in full screen: the
  // size notice shows instead of the model.
  bool TerminalTooSmall() const;
  // Refreshes, then waits `ms` on a terminal.
  void Pause(int ms);
  void Bell();
  // Plain line output (code page 437 bytes): to standard output, and into the
  // model at the cursor as a teletype would.
  void Print(std::string_view text);
  // Where Print's bytes go instead of standard output (tests).
  void SetLineOutput(std::function<void(std::string_view)> output) { lineOutput_ = std::move(output); }
  // A wait for a key that met the end of input: message, exit code 1.
  [[noreturn]] void EndOfInput();
  // The model follows the terminal's current size (at least 80 x 25).
  void FollowTerminalSize();

 private:
  Console(std::unique_ptr<TerminalSession> terminal, KeySource keys, int rows, int cols);
  [[noreturn]] void RefuseFullScreen();

  std::unique_ptr<TerminalSession> terminal_;
  std::function<void(std::string_view)> lineOutput_;
  // The last line output ended at a carriage return.
  bool afterCarriageReturn_ = false;
};

}  // namespace console
