// Fuzz target: keyword lists, text dates, pictures and the path helpers on
// arbitrary bytes; the input splits at its first NUL into two texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/keywords.h"
#include "host/dos_path.h"
#include "textutil/cp437_case.h"
#include "textutil/dates.h"
#include "textutil/numbers.h"
#include "textutil/paths.h"

namespace {

// Splits the input into two texts and checks properties of the text helpers' results, trapping
// through Require when one fails. Each Check function takes raw, unfiltered text, so the helpers
// must cope with empty strings and odd bytes. The path check runs twice with the texts swapped, so
// both serve as directory and as name.
void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckKeywords(const std::string& text) {
  std::string list = engine::NormalizeKeywords(text);
  Require(list.size() < engine::kKeywordListLimit - 1);
  if (list.empty()) return;
  Require(list.front() != ',' && list.back() != ',' && list.find(",,") == std::string::npos);
  for (unsigned char c : list) Require(c == ',' || c >= 64);
  // The normal form is a fixed point.
  Require(engine::NormalizeKeywords(list) == list);
}

void CheckDateTime(const std::string& date, const std::string& time) {
  uint32_t packed = textutil::ParseDateTime(date, time, 2026);
  // The date sits in the high 16 bits and the time in the low 16, with seconds stored halved:
  // 23:59:58 packs to 23, 59 and 29, a low half of 0xBF7D. Zero passes for day and month.
  uint32_t day = packed >> 16 & 31, month = packed >> 21 & 15;
  uint32_t seconds = packed & 31, minutes = packed >> 5 & 63, hours = packed >> 11 & 31;
  Require(month <= 12 && day <= 31 && hours <= 23 && minutes <= 59 && seconds <= 29);
  Require(textutil::DateToPacked(date) == textutil::ParseDateTime(date, "000000") >> 16);
}

std::string WithoutCommas(const std::string& s) {
  std::string kept;
  for (char c : s)
    if (c != ',') kept += c;
  return kept;
}

void CheckPicture(const std::string& value, const std::string& picture) {
  std::string formatted = textutil::FormatPicture(value, picture);
  // Without a comma the result has exactly the picture's width. With one, commas may come and go
  // but nothing else: "1234567" and "1,234,567" compare equal once stripped.
  if (picture.find(',') == std::string::npos)
    Require(formatted.size() == picture.size());
  else
    Require(WithoutCommas(formatted) == WithoutCommas(value));
}

void CheckPaths(const std::string& dir, const std::string& name) {
  std::string file = textutil::JustFilename(name);
  Require(file.size() <= 64 && file.find_first_of("\\/:") == std::string::npos);
  std::string directory = textutil::JustDirectory(name);
  Require(name.compare(0, directory.size(), directory) == 0);
  std::string added = textutil::AddBackslash(dir);
  Require(added.empty() || added.back() == '\\' || added.back() == '/' || added.back() == ':');
  // At most one character may be taken off.
  Require(textutil::RemoveBackslash(dir).size() + 1 >= dir.size());
  textutil::DirectoryOf(dir);
  textutil::DriveRoot(dir);
  textutil::IsRootOf(dir);
  size_t dot = 0;
  if (textutil::HasExtension(name, dot)) Require(dot < name.size() && name[dot] == '.');
  textutil::DefaultExtension(name, dir);
  textutil::ForceExtension(name, dir);

  // A joined name never leads out of its directory: the result is the
  // expanded directory followed by one name without separators.
  std::string base = textutil::AddBackslash(textutil::UpperStr(textutil::DirectoryOf(dir)));
  if (host::HasDriveLetter(base)) return;
  // An empty base stands for the current directory, so it is expanded as ".\" to give a prefix to
  // compare with.
  std::string expanded = host::FullPath(base.empty() ? std::string(".\\") : base);
  std::string joined = textutil::JoinPath(dir, name);
  if (joined + "\\" == expanded) return;  // no name part: the directory itself
  Require(joined.compare(0, expanded.size(), expanded) == 0);
  // What follows the prefix must be one plain name; "." and ".." are refused because they would
  // name the directory itself or its parent.
  std::string rest = joined.substr(expanded.size());
  Require(rest.find_first_of("\\/") == std::string::npos && rest != "." && rest != "..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string first = input.substr(0, split);
  std::string second = split == std::string::npos ? std::string() : input.substr(split + 1);
  // Takes the whole input, so the NUL and what follows it reach the keyword code too.
  CheckKeywords(input);
  CheckDateTime(first, second);
  CheckPicture(first, second);
  CheckPaths(first, second);
  CheckPaths(second, first);
  return 0;
}
