// The fatal signal report: texts built in advance into one of two buffers,
// switched whole so that a signal never sees a half-built one.
#include "errors/fatal_signal_report.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>

#include "errors/error_context.h"
#include "errors/error_texts.h"
#include "host/stop_signals.h"

namespace errors {
namespace {

constexpr size_t kReportSize = 512;

struct Report {
  char text[kReportSize];
  size_t length;
};
// [set][0] division by zero (SIGFPE), [set][1] invalid pointer (SIGSEGV, SIGBUS).
Report reports[2][2];
volatile sig_atomic_t activeSet = 0;

void Prepare(Report& report, status::Code code) {
  std::string text = std::string(CategoryTitle(CodeCategory(code))) + "\n" +
                     std::string(kCodeLabel) + CodeText(code) + "\n" +
                     std::string(kDescriptionLabel) + ErrorDescription(code) + "\n";
  if (!AdviceText().empty()) text += std::string(kAdviceLabel) + AdviceText() + "\n";
  report.length = std::min(text.size(), kReportSize);
  std::memcpy(report.text, text.data(), report.length);
}

}  // namespace

void PrepareFatalSignalReport() {
  const int next = 1 - activeSet;
  Prepare(reports[next][0], kDivisionByZero);
  Prepare(reports[next][1], kInvalidPointer);
  activeSet = next;
}

void InstallFatalSignalReport() {
  PrepareFatalSignalReport();
  host::SetFatalSignalReporter(ReportFatalSignal);
}

void RemoveFatalSignalReport() { host::SetFatalSignalReporter(nullptr); }

void ReportFatalSignal(int signal) {
  int which;
  if (signal == SIGFPE) which = 0;
  else if (signal == SIGSEGV || signal == SIGBUS) which = 1;
  else return;  // heap exhaustion ends through SIGABRT with the standard report
  const Report& report = reports[activeSet][which];
  (void)!write(STDERR_FILENO, report.text, report.length);
}

}  // namespace errors
