// Printing a member: its text, line ends made CR LF, and a form feed, to the
// printer device on the port the printer setting selected.
#include "host/printer_port.h"
#include "reader/member_actions.h"
#include "textutil/printer.h"

namespace reader {
namespace {

constexpr char kFormFeed = 12;

std::string PrinterLines(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out + "\r\n" + kFormFeed;
}

}  // namespace

void PrintMember(ReaderRun& run, const ListedMember& listed, ListScreen& list) {
  textutil::Printer& printer = textutil::ThePrinter();
  const std::string port = "LPT" + std::to_string(printer.Port());
  if (!host::PrinterPortPresent(printer.Port())) {
    list.Message("No printer on " + port + " (printer setting " + run.settings.printer + ")");
    return;
  }
  std::string text, problem;
  const std::string name = listed.member.header.fileName.Str();
  if (!DecodeListed(listed, text, problem)) {
    list.Message(name + ": " + problem);
    return;
  }
  printer.Write(PrinterLines(text));
  printer.Flush();
  const uint8_t error = printer.TakeErrorCode();
  list.Message(error == 0 ? name + " printed on " + port
                          : "The printer on " + port + " did not take " + name + " (not ready)");
}

}  // namespace reader
