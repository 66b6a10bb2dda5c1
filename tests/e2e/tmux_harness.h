// A program in a real terminal for end-to-end tests: a detached tmux server
// of its own runs a shell command; keys are typed with send-keys and the
// pane is read back as whole rows (plain, or with its SGR attributes). The
// server's socket lives in a scratch directory of the test's, so the test
// process's watcher ends the server and its panes if the test is killed,
// and the pane's command has a time limit.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace tmux_harness {

// Longer than any test needs; a pane left by a test that went away ends then.
constexpr int kPaneSeconds = 600;

// Standard output of a shell command (its errors dropped).
inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

// `text` as one shell word.
inline std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline bool Available() { return !Shell("tmux -V").empty(); }

// Polls until `ready`; the deadline is generous for a busy machine.
template <typename Ready>
bool WaitFor(Ready ready, std::chrono::seconds deadline = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Waits until the shell's `echo $? > FILE` has written its line: the file
// is there, empty, a moment before.
inline bool WaitForExitStatus(const std::filesystem::path& file) {
  return WaitFor([&] {
    return std::filesystem::exists(file) && testing_support::ReadFileBytes(file).find('\n') != std::string::npos;
  });
}

// True while a process of group `group` runs (zombies waiting for their
// parent do not count).
inline bool GroupIsRunning(pid_t group) {
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid pgrp ...: the name may hold blanks and brackets.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    pid_t parent = 0, processGroup = 0;
    if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z') return true;
  }
  return false;
}

// One tmux server with one window running `command` in `shell`, of the
// given size; the server goes with the object.
class Terminal {
 public:
  Terminal(const std::string& command, int cols = 80, int rows = 25, const std::string& shell = "sh") {
    // A server of its own for every start, its socket in a folder of its own.
    socket_ = (dir_ / "tmux").string();
    // --foreground: the command keeps the terminal and its signals (job control).
    Tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -s t " +
         Quoted("exec timeout --foreground -k 5 " + std::to_string(kPaneSeconds) + " " + shell + " -c " +
                Quoted(command)));
    paneGroup_ = std::atoi(Tmux("list-panes -t t -F '#{pane_pid}'").c_str());
    // For the watcher, should the test end before this object does.
    if (paneGroup_ > 1) std::ofstream(dir_ / "pane-group") << paneGroup_;
  }
  // The server goes, and with it the pane's hang-up; whatever of the pane's
  // process group is still there after that (a sanitizer's leak check can
  // hang at exit when the hang-up meets it) is killed, so that no test
  // leaves a process behind to slow the next ones.
  ~Terminal() {
    Tmux("kill-server");
    if (paneGroup_ <= 1) return;
    if (!WaitFor([&] { return !GroupIsRunning(paneGroup_); }, std::chrono::seconds(5))) kill(-paneGroup_, SIGKILL);
  }  // the scratch directory goes with the socket tmux leaves behind
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::string Tmux(const std::string& args) { return Shell("tmux -u -S " + Quoted(socket_) + " -f /dev/null " + args); }
  // The pane as text, or with `attributes` also its SGR sequences and
  // trailing blanks.
  std::string Screen(bool attributes = false) {
    return Tmux(std::string("capture-pane -p ") + (attributes ? "-e -N " : "") + "-t t");
  }
  // The pane's rows (trailing blanks dropped by tmux).
  std::vector<std::string> Rows(bool attributes = false) {
    std::vector<std::string> rows;
    std::istringstream lines(Screen(attributes));
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
  }
  // Row `row` (1-based), empty when the pane has fewer.
  std::string Row(int row, bool attributes = false) {
    std::vector<std::string> rows = Rows(attributes);
    return row >= 1 && size_t(row) <= rows.size() ? rows[size_t(row) - 1] : "";
  }
  // Row `row` as one letter per cell for how it is shown in monochrome:
  // '.' plain, 'B' bold, 'D' dim, 'R' reverse, 'Q' reverse and bold, 'r'
  // reverse and dim. Colours are ignored.
  std::string MonochromeRow(int row) {
    const std::string line = Row(row, true);
    std::string cells;
    bool bold = false, dim = false, reverse = false;
    for (size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        size_t end = line.find_first_of("ABCDEFGHJKSTfmlh", i + 2);
        if (end == std::string::npos) break;
        if (line[end] == 'm') {
          std::istringstream params(line.substr(i + 2, end - i - 2));
          std::string param;
          bool any = false;
          while (std::getline(params, param, ';')) {
            any = true;
            const int code = param.empty() ? 0 : std::stoi(param);
            if (code == 0) bold = dim = reverse = false;
            else if (code == 1) bold = true;
            else if (code == 2) dim = true;
            else if (code == 7) reverse = true;
            else if (code == 22) bold = dim = false;
            else if (code == 27) reverse = false;
          }
          if (!any) bold = dim = reverse = false;
        }
        i = end + 1;
        continue;
      }
      cells += reverse ? (bold ? 'Q' : dim ? 'r' : 'R') : bold ? 'B' : dim ? 'D' : '.';
      // One cell per character: skip the continuation bytes of UTF-8.
      for (++i; i < line.size() && (uint8_t(line[i]) & 0xC0) == 0x80; ++i) {
      }
    }
    return cells;
  }
  void Keys(const std::string& keys) { Tmux("send-keys -t t " + keys); }
  void Resize(int cols, int rows) {
    Tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  bool WaitForText(const std::string& text) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }
  // Waits until row `row` is exactly `text`, trailing blanks aside.
  bool WaitForRow(int row, std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return WaitFor([&] { return Row(row) == text; });
  }

 private:
  testing_support::ScratchDir dir_;
  std::string socket_;
  pid_t paneGroup_ = 0;
};

}  // namespace tmux_harness
