// The DOS wildcard directory search: only valid 8.3 host names are seen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/dos_error.h"

namespace host {

struct SearchRec {
  uint8_t attributes = 0;
  uint32_t packedTime = 0;  // DOS date << 16 | DOS time
  int64_t size = 0;
  std::string name;  // 8.3 name, upper case
};

// FindFirst/FindNext: a mask such as "SRC\*.PAS"; `attributeMask` adds
// hidden, system and directory entries to the normal files as DOS does.
// Ends with 18 (no more files); a missing directory gives 3.
class DirectorySearch {
 public:
  DosError First(const std::string& dosMask, uint8_t attributeMask, SearchRec& found);
  DosError Next(SearchRec& found);

 private:
  std::vector<SearchRec> matches_;
  size_t next_ = 0;
};

}  // namespace host
