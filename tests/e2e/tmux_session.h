// A program in a real terminal for end-to-end tests: a detached tmux server
// of its own, keys typed with send-keys, the screen captured as whole rows.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace tmux_test {

inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

// `text` as one word for sh.
inline std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline bool TmuxAvailable() { return !Shell("tmux -V").empty(); }

class TmuxSession {
 public:
  // Runs `script` (a sh command line) in a cols x rows terminal.
  TmuxSession(const std::string& script, int cols = 80, int rows = 25)
      : socket_("e2e_" + std::to_string(getpid()) + "_" + std::to_string(++Starts())) {
    Tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -s t " +
         Quoted("sh -c " + Quoted(script)));
  }
  ~TmuxSession() { Tmux("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Key names or literal words as tmux send-keys takes them.
  void Keys(const std::string& keys) { Tmux("send-keys -t t " + keys); }
  // The screen's rows, each without its trailing blanks.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    std::string screen = Tmux("capture-pane -p -t t");
    size_t start = 0;
    for (size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
      rows.push_back(TrimRight(screen.substr(start, end - start)));
    return rows;
  }
  // Row n (1-based), or empty past the screen.
  std::string Row(int n) {
    const auto rows = Rows();
    return n >= 1 && size_t(n) <= rows.size() ? rows[size_t(n) - 1] : std::string();
  }
  // Polls until `ready`; the deadline is generous for a busy machine.
  template <typename Ready>
  static bool WaitFor(Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  // Waits until row n is exactly `text` (trailing blanks aside).
  bool WaitForRow(int n, const std::string& text) {
    return WaitFor([&] { return Row(n) == TrimRight(text); });
  }

  static std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

 private:
  static int& Starts() {
    static int starts = 0;
    return starts;
  }
  std::string Tmux(const std::string& args) { return Shell("tmux -L " + socket_ + " -f /dev/null " + args); }

  std::string socket_;
};

}  // namespace tmux_test
