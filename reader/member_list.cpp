// The member list's rows, its keys and its sort key.
#include "reader/member_list.h"

#include <algorithm>
#include <numeric>

#include "collection/member_names.h"
#include "console/keyboard.h"
#include "engine/packet_directory.h"
#include "reader/help_window.h"
#include "reader/list_screen.h"
#include "reader/member_actions.h"
#include "readerunit/reader_settings.h"
#include "textutil/cp437_case.h"
#include "textutil/strings.h"

namespace reader {
namespace {

// Shows members as rows of a ListScreen and acts on the operator's keys. The members stay in the
// order they were given; `order` maps screen rows to member indices and the marks go by member
// index, so sorting disturbs neither. RunMemberList draws, offers each key to the list for
// movement, and passes what is left to reading, marking, extracting, printing or sorting. The sort
// order is kept in the run's settings, so a change made here outlasts this list.
constexpr char kMark = '\xFB';  // the check mark of code page 437
constexpr size_t kNumberWidth = 4;

const std::vector<std::string_view> kHelp = {
    "Up/Down     Move",
    "PgUp/PgDn   Page up and down",
    "Home/End    First and last member",
    "Enter       Read the member",
    "Space       Mark or unmark, then move down",
    "E           Extract the marked members",
    "            (or the highlighted one)",
    "P           Print the member",
    "S           Sort by the next key",
    "F1          This help",
    "Esc         Back",
};

struct Columns {
  size_t packet, from, subject;
};

// Both sets of widths put the date at the same offset: 2 + 13 + 6 + 17 + 29 with the packet column
// and 2 + 6 + 21 + 38 without it, 67 either way. Change them together.
Columns ColumnsFor(bool acrossPackets) { return acrossPackets ? Columns{12, 16, 28} : Columns{0, 20, 37}; }

std::string RowText(const ListedMember& listed, bool marked, bool acrossPackets) {
  const Columns c = ColumnsFor(acrossPackets);
  const MemberHeader& h = listed.member.header;
  std::string row = marked ? std::string(1, kMark) : " ";
  row += " ";
  if (acrossPackets) row += textutil::PadRight(FileNameOf(listed.packet), c.packet) + " ";
  row += textutil::PadLeft(std::to_string(listed.member.number), kNumberWidth) + "  ";
  row += textutil::PadRight(h.from.Str(), c.from) + " " + textutil::PadRight(h.subject.Str(), c.subject) + " ";
  return row + collection::DateText(h.date);
}

// Follows RowText gap for gap, so a change to the spacing or the columns there has to be made here
// too.
std::string Heading(bool acrossPackets) {
  const Columns c = ColumnsFor(acrossPackets);
  std::string heading = "  ";
  if (acrossPackets) heading += textutil::PadRight("Packet", c.packet) + " ";
  return heading + textutil::PadLeft("No.", kNumberWidth) + "  " + textutil::PadRight("From", c.from) + " " +
         textutil::PadRight("Subject", c.subject) + " Date";
}

}  // namespace

std::vector<size_t> SortedOrder(const std::vector<ListedMember>& members, int sortOrder) {
  std::vector<size_t> order(members.size());
  // Indices are sorted, not members: if the subjects are C, A, B, sorting by subject gives {1, 2,
  // 0}, and row 0 shows member 1.
  std::iota(order.begin(), order.end(), size_t{0});
  if (sortOrder != SortNone)
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return SortsBefore(members[a].member.header, members[b].member.header, sortOrder);
    });
  return order;
}

void RunMemberList(ReaderRun& run, const std::string& title, std::vector<ListedMember> members,
                   bool acrossPackets) {
  std::vector<bool> marked(members.size(), false);
  std::vector<size_t> order = SortedOrder(members, run.settings.sortOrder);
  ListScreen list(run);
  list.title = title;
  list.heading = Heading(acrossPackets);
  list.hints = "~Enter~ Read ~Space~ Mark ~E~xtract ~P~rint ~S~ort ~F1~ Help ~Esc~ Back";
  list.emptyText = "No members";
  list.count = static_cast<int>(members.size());
  // The callbacks hold `order`, `marked` and `members` by reference, so a new sort or mark shows
  // at the next Draw without setting them again.
  list.rowText = [&](int row) {
    const size_t index = order[static_cast<size_t>(row)];
    return RowText(members[index], marked[index], acrossPackets);
  };
  list.status = [&] {
    return StatusRow{"Keys : ", members[order[static_cast<size_t>(list.current)]].member.header.keys.Str()};
  };
  list.Open();
  for (;;) {
    list.corner = "Sort : " + std::string(readerunit::kSortOrderNames[static_cast<size_t>(run.settings.sortOrder)]);
    list.Draw();
    const console::KeyCode key = console::ReadKey(run.con);
    if (list.Move(key)) continue;
    if (key == console::key::kEsc) return;
    if (key == console::key::kF1) {
      ShowHelp(run, "MEMBERS", kHelp);
      continue;
    }
    // What follows needs a highlighted member, and `order` has no element to look up in an empty
    // list. Esc and F1 are handled above so that they work there too.
    if (members.empty()) continue;
    const size_t here = order[static_cast<size_t>(list.current)];
    // Codes from 128 up become '\0' before the cast; cut to a char, a code such as 0x145 would
    // pass for 0x45, 'E'.
    switch (key < 128 ? textutil::UpCase(static_cast<char>(key)) : '\0') {
      case '\r': ReadMember(run, members[here], list); break;
      case ' ':
        marked[here] = !marked[here];
        list.MoveTo(list.current + 1);
        break;
      case 'E': {
        std::vector<const ListedMember*> chosen;
        // Going through `order` extracts the marked members as they stand on the screen. The
        // pointers hold because `members` is not changed while the list runs.
        for (size_t i : order)
          if (marked[i]) chosen.push_back(&members[i]);
        if (chosen.empty()) chosen.push_back(&members[here]);
        ExtractMembers(run, chosen, list);
        break;
      }
      case 'P': PrintMember(run, members[here], list); break;
      case 'S': {
        run.settings.sortOrder = (run.settings.sortOrder + 1) % static_cast<int>(readerunit::kSortOrderNames.size());
        order = SortedOrder(members, run.settings.sortOrder);
        // `here` is a member index, so looking it up in the new order keeps the highlight on the
        // same member: member 2 in {1, 2, 0} is now on row 1.
        list.MoveTo(static_cast<int>(std::find(order.begin(), order.end(), here) - order.begin()));
        break;
      }
      default: break;
    }
  }
}

}  // namespace reader
