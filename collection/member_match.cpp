// Word matching over a member's descriptive fields, and the line search
// over its decoded text.
#include "collection/member_match.h"

#include <algorithm>

#include "host/cp437_upper.h"

namespace collection {
namespace {

constexpr char kEndOfFileMark = 26;
// A line longer than this is searched a piece of this size at a time (each
// piece overlapping the last by the text's length less one, so no match is
// lost), and a matching piece is shown for the line: the memory a member
// takes stays bounded whatever its bytes.
constexpr size_t kLongestLine = 64 * 1024;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = host::Cp437Upper(c);
  return upper;
}

}  // namespace

std::vector<std::string> UpperWords(const std::vector<std::string>& words) {
  std::vector<std::string> upper;
  for (const std::string& word : words) upper.push_back(Upper(word));
  return upper;
}

bool HoldsAllWords(const MemberHeader& header, const std::vector<std::string>& upperWords) {
  const std::string fields[] = {Upper(header.keys.Str()), Upper(header.subject.Str()), Upper(header.from.Str())};
  return std::all_of(upperWords.begin(), upperWords.end(), [&](const std::string& word) {
    return std::any_of(std::begin(fields), std::end(fields),
                       [&](const std::string& field) { return field.find(word) != std::string::npos; });
  });
}

LineMatcher::LineMatcher(const TextQuery& query, bool firstOnly)
    : needle_(query.caseBlind ? Upper(query.text) : query.text), caseBlind_(query.caseBlind), firstOnly_(firstOnly) {}

// Whole lines are scanned as they are completed; only the line not yet
// ended is kept.
void LineMatcher::Take(const uint8_t* data, size_t length) {
  if (firstOnly_ && Matched()) return;
  pending_.append(reinterpret_cast<const char*>(data), length);
  const size_t lastEnd = pending_.rfind('\n');
  if (lastEnd != std::string::npos) {
    Scan(std::string_view(pending_).substr(0, lastEnd + 1));
    pending_.erase(0, lastEnd + 1);
  }
  if (pending_.size() > kLongestLine) {
    Scan(pending_);
    const size_t overlap = std::min(pending_.size(), needle_.empty() ? 0 : needle_.size() - 1);
    pending_.erase(0, pending_.size() - overlap);
  }
}

void LineMatcher::Finish() {
  if (!pending_.empty() && pending_.back() == kEndOfFileMark) pending_.pop_back();
  if (!pending_.empty() && !(firstOnly_ && Matched())) Scan(pending_);
  pending_.clear();
}

void LineMatcher::Scan(std::string_view text) {
  if (needle_.empty()) return;
  std::string_view searched = text;
  if (caseBlind_) {
    upper_.assign(text);
    for (char& c : upper_) c = host::Cp437Upper(c);
    searched = upper_;
  }
  for (size_t at = 0; (at = searched.find(needle_, at)) != std::string_view::npos;) {
    const size_t before = searched.rfind('\n', at);
    const size_t start = before == std::string_view::npos ? 0 : before + 1;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const size_t shown = end > start && text[end - 1] == '\r' ? end - 1 : end;
    lines_.emplace_back(text.substr(start, shown - start));
    if (firstOnly_) return;
    at = end + 1;
  }
}

}  // namespace collection
