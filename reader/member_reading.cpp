// Reading a member: decoded into memory, shown in the text viewer in the
// scheme's colours, the list back as it was after Esc.
#include "reader/member_actions.h"
#include "viewer/view_text_file.h"

namespace reader {

void ReadMember(ReaderRun& run, const ListedMember& listed, ListScreen& list) {
  std::string text, problem;
  const std::string name = listed.member.header.fileName.Str();
  if (!DecodeListed(listed, text, problem)) {
    list.Message(name + ": " + problem);
    return;
  }
  const viewer::ViewerColours colours{run.Colour(role::kBody), run.Colour(role::kBody), run.Colour(role::kTitle),
                                      run.Colour(role::kValue), run.Colour(role::kBody)};
  if (!viewer::ViewText(run.con, std::move(text), name, colours, true)) list.Message(name + ": Not enough memory.");
}

}  // namespace reader
