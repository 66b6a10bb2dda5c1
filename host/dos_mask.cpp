// DOS wildcard matching of 8.3 names, the way the directory search does it.
#include "host/dos_path.h"

#include "host/cp437_upper.h"

namespace host {
namespace {

// The fixed-width form of a name part (8 or 3 cells, blank-padded). For a
// mask, "*" fills the rest of its part with "?" and anything after it in
// that part is ignored; the name "." and ".." keep their dots.
std::string PartCells(const std::string& part, size_t width, bool isMask) {
  std::string cells;
  for (char c : part) {
    if (cells.size() == width) break;
    if (isMask && c == '*') {
      cells.append(width - cells.size(), '?');
      break;
    }
    cells += Cp437Upper(c);
  }
  cells.append(width - cells.size(), ' ');
  return cells;
}

// Name and extension cells (11 in all). "." and ".." are whole names.
std::string NameCells(const std::string& name, bool isMask) {
  if (!isMask && (name == "." || name == "..")) return PartCells(name, 8, false) + "   ";
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  return PartCells(base, 8, isMask) + PartCells(extension, 3, isMask);
}

}  // namespace

// Name and extension are matched cell by cell: "?" matches any character or
// the blank after the end of its part, so "A?.PAS" matches "A.PAS"; a mask
// without a dot has a blank extension and matches only names without one,
// while "*.*" matches every name.
bool MatchesDosMask(const std::string& name, const std::string& mask) {
  std::string nameCells = NameCells(name, false);
  std::string maskCells = NameCells(mask, true);
  for (size_t i = 0; i < nameCells.size(); ++i)
    if (maskCells[i] != '?' && maskCells[i] != nameCells[i]) return false;
  return true;
}

}  // namespace host
