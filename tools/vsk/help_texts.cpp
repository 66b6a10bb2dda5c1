// Usage texts, one per subcommand, and the overview.
#include "tools/vsk/help_texts.h"

#include <map>

namespace vsk {

// Looks a subcommand's name up in one fixed table and returns a copy of its usage text, with the
// empty name as the key of the general text. Nothing is computed from the commands themselves: the
// option names, defaults and exit codes are plain prose here, while the behaviour lives in
// ParseInvocation and the Run functions. A change to an option, to an output format or to kExitOk,
// kExitProblem or kExitUsage therefore has to be repeated in these strings by hand. The lookup is
// exact and case-sensitive, so "List" does not find "list".
std::string HelpText(const std::string& command) {
  // Being a function-local static, the table is built on the first call, under the language's own
  // guard against two threads doing so at once, and kept for later calls. Each value is one string
  // that the compiler joins from adjacent literals, so a comma belongs only after the key and
  // after the last literal, and each line must carry its own \n. The map orders its keys itself,
  // so the order of entries here has no effect; were a key listed twice, the first entry would be
  // kept and the second silently dropped.
  static const std::map<std::string, std::string> texts = {
      {"",
       "usage: vsk COMMAND [OPTIONS] ARGUMENTS\n"
       "Reads packets (.VSK files) of a snippet collection.\n"
       "\n"
       "commands:\n"
       "  list PACKET...                 title and members of each packet\n"
       "  test PACKET...                 check every member, header and title\n"
       "  extract PACKET [MEMBER...]     write members as files\n"
       "  cat PACKET MEMBER              a member's text to standard output\n"
       "  search DIR|PACKET... WORDS...  members whose keys, subject or author hold all words\n"
       "  grep [-i] [-l] TEXT DIR|PACKET...  lines of the members' text that hold TEXT\n"
       "  export PACKET OUT.LZH          the packet as a level-0 LZH archive\n"
       "\n"
       "A MEMBER is a stored name, a member number or a mask with * and ?.\n"
       "`vsk COMMAND --help` describes one command.\n"
       "exit codes: 0 ok, 1 a problem was found, 2 usage error\n"},
      {"list",
       "usage: vsk list [--json] PACKET...\n"
       "Prints each packet's title and member count, then one line per member:\n"
       "number, stored name, unpacked size, date and time, method, author,\n"
       "subject and keywords. --json prints one JSON document per packet, each on\n"
       "a line of its own (JSON Lines). An updater lists the payload it carries.\n"},
      {"test",
       "usage: vsk test PACKET...\n"
       "Decodes every member and checks its CRC-16 and content identifier, the\n"
       "header checksums and the title record. An identifier of the text before\n"
       "one final end mark (byte 26), as the updater stores it, is sound too.\n"
       "Prints one line per problem and a summary; exit code 0 only when every\n"
       "packet is sound.\n"},
      {"extract",
       "usage: vsk extract [-d DIR] [--force] PACKET [MEMBER|NUMBER|MASK...]\n"
       "Writes the selected members (all when none is named) as files into DIR\n"
       "(default: the current directory; made when missing), with their stored\n"
       "dates. Existing files are kept unless --force is given; a member whose CRC\n"
       "fails is kept as NAME.crc-failed.\n"},
      {"cat",
       "usage: vsk cat [--utf8|--raw] PACKET MEMBER|NUMBER\n"
       "Writes one member's text to standard output: converted from code page 437\n"
       "to UTF-8 on a terminal or with --utf8 (control characters shown as glyphs),\n"
       "as stored otherwise or with --raw.\n"},
      {"search",
       "usage: vsk search [--json] DIR|PACKET... [--] WORDS...\n"
       "Lists the members whose keywords, subject or author contain every word\n"
       "(without regard to case). Leading arguments that name a directory or a\n"
       "file are sources (a directory means its *.VSK packets); \"--\" ends the\n"
       "sources explicitly. Only headers are read. Exit code 1 when nothing matched.\n"},
      {"grep",
       "usage: vsk grep [-i] [-l] TEXT DIR|PACKET...\n"
       "Prints the lines of the members' text that hold TEXT (a fixed string), each\n"
       "as PACKET:NUMBER:NAME:LINE, in packet and member order; a directory means\n"
       "its *.VSK packets. -i ignores case (letters compare as the system's capitals),\n"
       "-l prints PACKET:NUMBER:NAME once for each member that holds TEXT. The\n"
       "members are decoded on all cores. Exit code 0 when a line was found, 1 when\n"
       "none, 2 when a packet or member could not be read or for a usage error.\n"},
      {"export",
       "usage: vsk export [--force] PACKET OUT.LZH\n"
       "Writes the packet as an LZH archive with level-0 headers (members as\n"
       "-lh0- or -lh1-, the same data and CRC-16), for any LZH tool to list, test\n"
       "or extract. The descriptive fields are not carried. A member of another\n"
       "method or one that fails its CRC-16 is named and nothing is written\n"
       "(exit code 1).\n"},
  };
  // The map is const, so operator[] is not available, and at() would throw for an unknown name;
  // find lets the unknown case be an ordinary result.
  const auto found = texts.find(command);
  // An unknown command gives an empty string, which a caller can tell from a known one because no
  // text in the table is empty.
  return found == texts.end() ? std::string() : found->second;
}

}  // namespace vsk
