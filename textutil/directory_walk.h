// Collecting a directory tree into a sorted list of full DOS paths.
#pragma once
#include <string>
#include <string_view>

#include "textutil/sorted_list.h"

namespace textutil {

// Adds `root` (expanded, with a trailing "\") and every directory below it,
// each ending in "\", sorted ascending. Symbolic links are not followed, no
// other file system is entered, unreadable directories are left out, and a
// directory whose name contains `skipName` (when not empty) is left out with
// everything below it.
void CollectDirectories(std::string_view root, SortedList<std::string>& list,
                        std::string_view skipName = {});

}  // namespace textutil
