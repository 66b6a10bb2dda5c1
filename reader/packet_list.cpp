// The packet list's rows, type-ahead on the names and its keys.
#include "reader/packet_list.h"

#include "collection/packet_files.h"
#include "console/keyboard.h"
#include "console/sound.h"
#include "host/dos_fs.h"
#include "reader/collection_search.h"
#include "reader/help_window.h"
#include "reader/list_screen.h"
#include "reader/member_list.h"
#include "reader/settings_window.h"
#include "textutil/cp437_case.h"
#include "textutil/strings.h"

namespace reader {
namespace {

// Turns the packets of a directory into rows and lets the operator pick one. LoadPackets walks
// each file and SummaryOf reduces the walk to a PacketSummary; the members are not kept, so
// OpenPacket walks the chosen file again before it starts the member list. RunPacketList owns the
// summaries, which the list's callbacks read by reference, and each time they are loaded anew
// `fill` must run to bring the count, corner and row into step. Keys go first to movement, then
// printable ones to the type-ahead, and the rest to the commands.
constexpr size_t kNameWidth = 12, kTitleWidth = 40, kCountWidth = 8, kSizeWidth = 10;

const std::vector<std::string_view> kHelp = {
    "Up/Down     Move",
    "PgUp/PgDn   Page up and down",
    "Home/End    First and last packet",
    "A..Z, 0..9  Go to the packet of that name",
    "Enter       List the packet's members",
    "F2          Settings",
    "F3          Find members by words in",
    "            their keys, subject or author",
    "F4          Find members by their text",
    "F5          Read the directory again",
    "F1          This help",
    "Esc         Quit",
};

// Tests from the outside in: opening, then the walk, then the title record. The last line is
// simply what remains, so call this only for a walk that has something wrong with it.
std::string DamageText(const collection::PacketWalk& walk) {
  using collection::TitleState;
  if (walk.openStatus == status::kNotAPacket) return "** not a packet **";
  if (walk.openStatus != 0) return "** cannot be read **";
  // A walk stopped at position 2048 reads "** damaged at offset 2048 **".
  if (walk.walkStatus != 0) return "** damaged at offset " + std::to_string(walk.stopPos) + " **";
  if (walk.titleState == TitleState::CutShort) return "** damaged: title record cut short **";
  return "** damaged: title record not valid **";
}

// The count is left blank for a file that did not open, to tell it from a packet with 0 members.
std::string RowText(const PacketSummary& packet) {
  return " " + textutil::PadRight(packet.name, kNameWidth) + " " + textutil::PadRight(packet.title, kTitleWidth) +
         " " + textutil::PadLeft(packet.opens ? std::to_string(packet.members) : "", kCountWidth) + " " +
         textutil::PadLeft(std::to_string(packet.size), kSizeWidth);
}

std::string Heading() {
  return " " + textutil::PadRight("Packet", kNameWidth) + " " + textutil::PadRight("Title", kTitleWidth) + " " +
         textutil::PadLeft("Members", kCountWidth) + " " + textutil::PadLeft("Size", kSizeWidth);
}

// Type-ahead: the letters typed so far find the first packet whose name
// starts with them; a letter that finds none starts again from itself.
class TypeAhead {
 public:
  // The packet for the typed letters with `ch` added, or -1 (nothing kept).
  int Find(const std::vector<PacketSummary>& packets, char ch) {
    // With ALPHA.VSK and BETA.VSK listed, A then L finds ALPHA by "AL"; a B after that finds
    // nothing as "ALB", so "B" alone is tried and finds BETA.
    for (const std::string& typed : {typed_ + textutil::UpCase(ch), std::string(1, textutil::UpCase(ch))}) {
      for (size_t i = 0; i < packets.size(); ++i)
        if (textutil::UpperStr(packets[i].name).rfind(typed, 0) == 0) {
          typed_ = typed;
          return static_cast<int>(i);
        }
    }
    typed_.clear();
    return -1;
  }
  void Forget() { typed_.clear(); }

 private:
  std::string typed_;
};

void OpenPacket(ReaderRun& run, const PacketSummary& packet, ListScreen& list) {
  PacketEngine engine;
  // The file may have changed since the list was loaded, so the members come from a fresh walk.
  // The engine is closed before the member list runs, as each use of a member opens the packet
  // again.
  const collection::PacketWalk walk = collection::WalkPacket(engine, packet.file);
  engine.ClosePacket();
  // Only a failed opening stops here. A packet damaged further in still lists the members the walk
  // found, with the damage text as its title.
  if (walk.openStatus != 0) {
    list.Message(packet.name + ": " + DamageText(walk));
    return;
  }
  std::vector<ListedMember> members;
  for (const collection::WalkedMember& member : walk.members) members.push_back({packet.file, member});
  const PacketSummary now = SummaryOf(walk);
  RunMemberList(run, packet.name + " : " + now.title, std::move(members), false);
}

}  // namespace

PacketSummary SummaryOf(const collection::PacketWalk& walk) {
  PacketSummary summary;
  summary.file = walk.fileName;
  summary.name = FileNameOf(walk.fileName);
  summary.members = walk.members.size();
  summary.opens = walk.openStatus == 0;
  summary.size = walk.fileSize;
  // The damage text takes the place of the title, even where a valid one was read.
  if (!walk.ReadsWhole()) summary.title = DamageText(walk);
  else if (walk.titleState == collection::TitleState::Valid) summary.title = walk.title.title.Str();
  else summary.title = "(no title)";
  // A file that did not open has its size asked of the file system instead of taken from the walk.
  if (!summary.opens) host::GetFileSize(walk.fileName, summary.size);
  return summary;
}

std::vector<PacketSummary> LoadPackets(const std::string& directory) {
  std::vector<PacketSummary> packets;
  for (const std::string& file : collection::PacketFilesIn(directory)) {
    // A new engine for each file, so that nothing of one packet's walk carries over to the next.
    PacketEngine engine;
    packets.push_back(SummaryOf(collection::WalkPacket(engine, file)));
  }
  return packets;
}

void RunPacketList(ReaderRun& run) {
  std::vector<PacketSummary> packets = LoadPackets(run.directory);
  ListScreen list(run);
  TypeAhead typeAhead;
  // Call after each change of `packets`. The row is set again through MoveTo because the new list
  // may be shorter than the old row number.
  auto fill = [&] {
    list.title = "VESK Reader : " + ShownPath(run.directory);
    list.count = static_cast<int>(packets.size());
    list.corner = std::to_string(packets.size()) + (packets.size() == 1 ? " packet" : " packets");
    list.MoveTo(list.current);
  };
  list.heading = Heading();
  list.hints = "~Enter~ Open ~F2~ Settings ~F3~ Find ~F4~ Text ~F1~ Help ~Esc~ Quit";
  list.emptyText = "No packets (*.VSK) in this directory";
  list.rowText = [&](int row) { return RowText(packets[static_cast<size_t>(row)]); };
  list.status = [&] { return StatusRow{"Title : ", packets[static_cast<size_t>(list.current)].title}; };
  fill();
  list.Open();
  for (;;) {
    list.Draw();
    const console::KeyCode key = console::ReadKey(run.con);
    // Moving the highlight ends the type-ahead, so the next letter starts a new name.
    if (list.Move(key)) {
      typeAhead.Forget();
      continue;
    }
    // Printable characters above space all belong to the type-ahead, which is why the commands of
    // this list are on function keys, Enter and Esc.
    if (key > ' ' && key < 127) {
      const int found = typeAhead.Find(packets, static_cast<char>(key));
      if (found >= 0) list.MoveTo(found);
      else console::Buzz(run.con);
      continue;
    }
    typeAhead.Forget();
    switch (key) {
      case console::key::kEsc: return;
      case console::key::kEnter:
        if (!packets.empty()) OpenPacket(run, packets[static_cast<size_t>(list.current)], list);
        break;
      case console::key::kF1: ShowHelp(run, "PACKETS", kHelp); break;
      case console::key::kF2:
        // True means that another packet directory was taken. The callback lets the window repaint
        // this list when the colours change.
        if (RunSettingsWindow(run, [&] { list.Draw(); })) {
          packets = LoadPackets(run.directory);
          // The old row means nothing in another directory, so the list starts at the top; this
          // comes before `fill`, which sets the row from `current`.
          list.current = list.first = 0;
          fill();
        }
        break;
      case console::key::kF3: FindByWords(run, list); break;
      case console::key::kF4: FindByText(run, list); break;
      case console::key::kF5:
        // The highlight keeps its row number, not its packet: a file added above it moves another
        // name under it.
        packets = LoadPackets(run.directory);
        fill();
        break;
      default: break;
    }
  }
}

}  // namespace reader
