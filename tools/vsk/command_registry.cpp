// The table of `vsk` subcommands: a new subcommand is its NAME_command.cpp
// and one row here, which gives its line in the overview too.
#include "tools/vsk/command_registry.h"

#include <algorithm>
#include <string>

namespace vsk {

// Each is defined in its NAME_command.cpp.
int RunList(const Invocation& invocation);
int RunTest(const Invocation& invocation);
int RunExtract(const Invocation& invocation);
int RunCat(const Invocation& invocation);
int RunSearch(const Invocation& invocation);
int RunGrep(const Invocation& invocation);
int RunExport(const Invocation& invocation);

const std::vector<Command>& Commands() {
  static const std::vector<Command> table = {
      {.name = "list",
       .run = RunList,
       .minOperands = 1,
       .maxOperands = 0,
       .options = {"--json"},
       .summary = "list PACKET...                 title and members of each packet",
       .help = "usage: vsk list [--json] PACKET...\n"
               "Prints each packet's title and member count, then one line per member:\n"
               "number, stored name, unpacked size, date and time, method, author,\n"
               "subject and keywords. --json prints one JSON document per packet, each on\n"
               "a line of its own (JSON Lines). An updater lists the payload it carries.\n"},
      {.name = "test",
       .run = RunTest,
       .minOperands = 1,
       .maxOperands = 0,
       .options = {},
       .summary = "test PACKET...                 check every member, header and title",
       .help = "usage: vsk test PACKET...\n"
               "Decodes every member and checks its CRC-16 and content identifier, the\n"
               "header checksums and the title record. An identifier of the text before\n"
               "one final end mark (byte 26), as the updater stores it, is sound too.\n"
               "Prints one line per problem and a summary; exit code 0 only when every\n"
               "packet is sound.\n"},
      {.name = "extract",
       .run = RunExtract,
       .minOperands = 1,
       .maxOperands = 0,
       .options = {"-d", "--force"},
       .summary = "extract PACKET [MEMBER...]     write members as files",
       .help = "usage: vsk extract [-d DIR] [--force] PACKET [MEMBER|NUMBER|MASK...]\n"
               "Writes the selected members (all when none is named) as files into DIR\n"
               "(default: the current directory; made when missing), with their stored\n"
               "dates. Existing files are kept unless --force is given; a member whose CRC\n"
               "fails is kept as NAME.crc-failed.\n"},
      {.name = "cat",
       .run = RunCat,
       .minOperands = 2,
       .maxOperands = 2,
       .options = {"--utf8", "--raw"},
       .summary = "cat PACKET MEMBER              a member's text to standard output",
       .help = "usage: vsk cat [--utf8|--raw] PACKET MEMBER|NUMBER\n"
               "Writes one member's text to standard output: converted from code page 437\n"
               "to UTF-8 on a terminal or with --utf8 (control characters shown as glyphs),\n"
               "as stored otherwise or with --raw.\n"},
      {.name = "search",
       .run = RunSearch,
       .minOperands = 2,
       .maxOperands = 0,
       .options = {"--json"},
       .summary = "search DIR|PACKET... WORDS...  members whose keys, subject or author hold all words",
       .help = "usage: vsk search [--json] DIR|PACKET... [--] WORDS...\n"
               "Lists the members whose keywords, subject or author contain every word\n"
               "(without regard to case). Leading arguments that name a directory or a\n"
               "file are sources (a directory means its *.VSK packets); \"--\" ends the\n"
               "sources explicitly. Only headers are read. Exit code 1 when nothing matched.\n"},
      {.name = "grep",
       .run = RunGrep,
       .minOperands = 2,
       .maxOperands = 0,
       .options = {"-i", "-l"},
       .summary = "grep [-i] [-l] TEXT DIR|PACKET...  lines of the members' text that hold TEXT",
       .help = "usage: vsk grep [-i] [-l] TEXT DIR|PACKET...\n"
               "Prints the lines of the members' text that hold TEXT (a fixed string), each\n"
               "as PACKET:NUMBER:NAME:LINE, in packet and member order; a directory means\n"
               "its *.VSK packets. -i ignores case (letters compare as the system's capitals),\n"
               "-l prints PACKET:NUMBER:NAME once for each member that holds TEXT. The\n"
               "members are decoded on all cores. Exit code 0 when a line was found, 1 when\n"
               "none, 2 when a packet or member could not be read or for a usage error.\n"},
      {.name = "export",
       .run = RunExport,
       .minOperands = 2,
       .maxOperands = 2,
       .options = {"--force"},
       .summary = "export PACKET OUT.LZH          the packet as a level-0 LZH archive",
       .help = "usage: vsk export [--force] PACKET OUT.LZH\n"
               "Writes the packet as an LZH archive with level-0 headers (members as\n"
               "-lh0- or -lh1-, the same data and CRC-16), for any LZH tool to list, test\n"
               "or extract. The descriptive fields are not carried. A member of another\n"
               "method or one that fails its CRC-16 is named and nothing is written\n"
               "(exit code 1).\n"},
  };
  return table;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands())
    if (command.name == name) return &command;
  return nullptr;
}

bool TakesOption(const Command* command, std::string_view option) {
  return command != nullptr &&
         std::find(command->options.begin(), command->options.end(), option) != command->options.end();
}

std::string_view OverviewHelp() {
  static const std::string text = [] {
    std::string overview =
        "usage: vsk COMMAND [OPTIONS] ARGUMENTS\n"
        "Reads packets (.VSK files) of a snippet collection.\n"
        "\n"
        "commands:\n";
    for (const Command& command : Commands()) overview += "  " + std::string(command.summary) + "\n";
    return overview +
           "\n"
           "A MEMBER is a stored name, a member number or a mask with * and ?.\n"
           "`vsk COMMAND --help` describes one command.\n"
           "exit codes: 0 ok, 1 a problem was found, 2 usage error\n";
  }();
  return text;
}

}  // namespace vsk
