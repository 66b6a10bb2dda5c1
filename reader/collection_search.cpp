// The two searches: the question, the visit over the directory's packets,
// the progress window of the text search, and the list of what was found.
#include "reader/collection_search.h"

#include <chrono>
#include <memory>
#include <sstream>

#include "collection/collection_visit.h"
#include "collection/member_match.h"
#include "collection/packet_files.h"
#include "console/input_box.h"
#include "console/keyboard.h"
#include "console/panels.h"
#include "console/progress_bar.h"
#include "console/screen_write.h"
#include "console/window_stack.h"
#include "reader/member_list.h"
#include "textutil/strings.h"

namespace reader {
namespace {

using Clock = std::chrono::steady_clock;
// The progress is drawn, and Esc looked for, this often at most.
constexpr auto kProgressEvery = std::chrono::milliseconds(50);
// The text starts at left + 2 and is kProgressWidth - 4 = 64 columns wide, so the frame and one
// blank column stay free on each side.
constexpr int kProgressHeight = 5, kProgressWidth = 68;

// The operator's answer in an input box; false when it was left without Enter or empty.
bool Ask(ReaderRun& run, std::string_view title, std::string_view prompt, std::string& answer) {
  // Both callers pass a static string, so the answer to one search is handed to the box again at
  // the next one.
  const console::KeyCode key = console::InputBox(run.con, answer, title, prompt, run.Colour(role::kBody),
                                                 run.Colour(role::kEntry), run.Colour(role::kTitle), 0);
  // A blank answer counts as leaving the box: splitting it would give FindByWords no words to look
  // for.
  return key == console::key::kEnter && !textutil::IsBlank(answer);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Both searches end here. With nothing found the packet list stays and only its status row
// changes; otherwise a member list runs over it. After a stopped search the wording tells the
// operator that the result covers only part of the collection.
void ShowFound(ReaderRun& run, ListScreen& packets, std::vector<ListedMember> found, const std::string& what,
               bool stopped) {
  if (found.empty()) {
    packets.Message((stopped ? "Stopped: no member found holding " : "No member holds ") + what);
    return;
  }
  // The title takes the count before `found` is moved into the list. Three members from a stopped
  // search give "Found before Esc 3 : " and then the text.
  const std::string title =
      (stopped ? "Found before Esc " : "Found ") + std::to_string(found.size()) + " : " + what;
  RunMemberList(run, title, std::move(found), true);
}

// The text search's window: the packet being searched, the members found so
// far and a bar over the packets.
class SearchProgress {
 public:
  // The window is open for as long as the object lives.
  SearchProgress(ReaderRun& run, const std::string& text, size_t packets) : run_(run), packets_(packets) {
    console::Console& con = run.con;
    // Centred on the screen: 25 rows by 80 columns give top 10 and left 7, so the window covers
    // columns 7 to 74 with six free on each side.
    top_ = (con.screen.Rows() - kProgressHeight) / 2;
    left_ = (con.screen.Cols() - kProgressWidth) / 2 + 1;
    console::OpenPanelWindow(con,
                             {.top = top_, .left = left_, .height = kProgressHeight, .width = kProgressWidth,
                              .innerAttr = run.Colour(role::kBody), .frameAttr = run.Colour(role::kBody),
                              .frameStyle = console::kFrameSingle, .shadowStyle = console::kShadowTintRight},
                             console::kPanelRaised);
    // At most 40 characters of the text are shown, so the title is 54 columns at its longest and
    // fits the 68-column window.
    console::WindowTitle(con, console::kTitleTopEdge, console::kTitleCentred, run.Colour(role::kTitle),
                         " Searching : " + text.substr(0, 40) + " ");
    console::WindowTitle(con, console::kTitleBottomEdge, console::kTitleCentred, run.Colour(role::kValue),
                         " Esc Stops ");
  }
  // CloseWindow is not told which window to close, so this object has to go before another window
  // is opened over it.
  ~SearchProgress() { console::CloseWindow(run_.con); }
  // A copy would close the window a second time.
  SearchProgress(const SearchProgress&) = delete;
  SearchProgress& operator=(const SearchProgress&) = delete;

  // Shows where the search is, now and then; false once Esc was pressed.
  bool Show(const std::string& packet, size_t packetsDone, size_t found) {
    // Calls that come too soon cost only a clock reading and report that the search goes on, so
    // callers may call as often as they like. An Esc pressed in between is seen by the first call
    // after the interval.
    if (Clock::now() - shown_ < kProgressEvery) return true;
    shown_ = Clock::now();
    const std::string line = textutil::PadRight(FileNameOf(packet), 14) + "found : " + std::to_string(found);
    console::WriteAt(run_.con, top_ + 1, left_ + 2, run_.Colour(role::kHighlight),
                     textutil::PadRight(line, kProgressWidth - 4));
    console::DrawBar(run_.con, top_ + 2, left_ + 2, kProgressWidth - 4, run_.Colour(role::kHighlight),
                     static_cast<long>(packetsDone), static_cast<long>(packets_));
    // With no key waiting the search goes on, so drawing the progress never holds it up.
    if (!console::KeyWaiting(run_.con)) return true;
    return !console::EatKeyIf(run_.con, console::key::kEsc);
  }

 private:
  ReaderRun& run_;
  size_t packets_;
  int top_ = 1, left_ = 1;
  Clock::time_point shown_{};
};

}  // namespace

// Only the member headers are compared and nothing is decoded, so this search has no progress
// window and cannot be stopped; ShowFound is therefore given false.
void FindByWords(ReaderRun& run, ListScreen& packets) {
  static std::string answer;
  if (!Ask(run, " FIND WORDS ", "Keys, subject or author: ", answer)) return;
  // White space separates the words: "smith sort" becomes two words, and a member must hold both,
  // in whatever order they were typed.
  std::vector<std::string> words;
  std::istringstream split(answer);
  for (std::string word; split >> word;) words.push_back(word);
  // Upper-cased once here, before the loop, rather than for each member compared.
  words = collection::UpperWords(words);
  std::vector<ListedMember> found;
  for (const std::string& file : collection::PacketFilesIn(run.directory)) {
    PacketEngine engine;
    const collection::PacketWalk walk = collection::WalkPacket(engine, file);
    for (const collection::WalkedMember& member : walk.members)
      if (collection::HoldsAllWords(member.header, words)) found.push_back({file, member});
  }
  // The blanks around the answer played no part in the splitting, so they are left out of the
  // quoted text too.
  ShowFound(run, packets, std::move(found), Quoted(textutil::Trim(answer)), false);
}

// The visit drives this search through callbacks, which share `found`, `current`, `packetsDone`
// and `stopped` by reference. No lock guards these or the screen, so `member`, `packetDone` and
// `waiting` have to be called one at a time.
void FindByText(ReaderRun& run, ListScreen& packets) {
  static std::string answer;
  if (!Ask(run, " FIND TEXT ", "Text in the snippets: ", answer)) return;
  const collection::TextQuery query{answer, true};
  const std::vector<std::string> files = collection::PacketFilesIn(run.directory);
  std::vector<ListedMember> found;
  size_t packetsDone = 0;
  // Gives the window a packet name to show before the first member is reported.
  std::string current = files.empty() ? "" : files.front();
  bool stopped = false;
  {
    // The block ends the progress window's life before ShowFound draws on the packet list or opens
    // the member list.
    SearchProgress progress(run, answer, files.size());
    // `stopped` stays set once Esc was seen. Show is not asked again after that, as it would
    // answer true at its next call and the search would seem to go on.
    auto goOn = [&] {
      if (!stopped && !progress.Show(current, packetsDone, found.size())) stopped = true;
      return !stopped;
    };
    collection::CollectionVisit visit;
    // Each member gets a matcher of its own, so no match carries over from one member to another.
    visit.makeReader = [&](const collection::PacketWalk&, const collection::WalkedMember&) {
      return std::make_unique<collection::LineMatcher>(query, true);
    };
    // The cast relies on `makeReader` making nothing but LineMatchers.
    visit.member = [&](const collection::PacketWalk& walk, const collection::WalkedMember& member, uint16_t result,
                       collection::MemberReader* reader) {
      current = walk.fileName;
      auto* matcher = static_cast<collection::LineMatcher*>(reader);
      // A match counts only when the member's result is 0, so one seen in a member that failed is
      // not listed. A member without a reader is passed over.
      if (matcher != nullptr && result == 0 && matcher->Matched()) found.push_back({walk.fileName, member});
      return goOn();
    };
    // A member whose data run past the packet's end is not decoded; OpenListed refuses such a
    // member as well.
    visit.decodes = [](const collection::PacketWalk& walk, const collection::WalkedMember& member) {
      return !walk.DataRunsPastEnd(member);
    };
    // Moves the bar on, which is full when the count reaches files.size().
    visit.packetDone = [&](const collection::PacketWalk&) {
      ++packetsDone;
      return goOn();
    };
    // The same check again, so that the window and Esc do not depend on a member or packet being
    // finished.
    visit.waiting = goOn;
    collection::VisitCollection(files, visit);
  }
  // What was found before Esc is still listed.
  ShowFound(run, packets, std::move(found), Quoted(answer), stopped);
}

}  // namespace reader
