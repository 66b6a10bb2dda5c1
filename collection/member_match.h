// Which members a search finds: every word in the keywords, subject or
// author, or a fixed string inside the text, line by line, case-blind by
// the system's upper-casing when asked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "collection/ordered_decoder.h"
#include "engine/packet_format.h"

namespace collection {

// The words in the system's capitals.
std::vector<std::string> UpperWords(const std::vector<std::string>& words);
// Every word (in capitals) occurs in the keywords, the subject or the author.
bool HoldsAllWords(const MemberHeader& header, const std::vector<std::string>& upperWords);

struct TextQuery {
  std::string text;
  bool caseBlind = false;
};

// Finds the lines of a member's text that hold the query's text, as the
// text is decoded. Lines end at a line feed (a carriage return before it
// is not part of the line); a DOS end-of-file mark closing the text is not
// text; a line of more than 64 KiB is taken 64 KiB at a time. With
// `firstOnly` only the first such line is kept.
class LineMatcher final : public MemberReader {
 public:
  LineMatcher(const TextQuery& query, bool firstOnly);
  void Take(const uint8_t* data, size_t length) override;
  // The last line, which has no line end.
  void Finish() override;
  bool Matched() const { return !lines_.empty(); }
  // The matching lines, without their line ends, in text order.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void Scan(std::string_view text);

  std::string needle_;  // in capitals when case-blind
  bool caseBlind_;
  bool firstOnly_;
  std::string pending_;  // the line not yet ended
  std::string upper_;    // work space for a case-blind scan
  std::vector<std::string> lines_;
};

}  // namespace collection
