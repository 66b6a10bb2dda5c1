// What the member lists do with members: read one in the viewer, extract
// the highlighted or the marked ones, print one; each tells on the list's
// status row how it went.
#pragma once
#include <string>
#include <vector>

#include "reader/list_screen.h"
#include "reader/listed_member.h"
#include "reader/reader_run.h"

namespace reader {

// The member decoded into memory and shown with every key of the viewer.
void ReadMember(ReaderRun& run, const ListedMember& listed, ListScreen& list);
// Into the extraction directory under the stored name's last part with the
// text extension, by the engine's output rules; an existing file is
// replaced only when the operator says so.
void ExtractMembers(ReaderRun& run, const std::vector<const ListedMember*>& members, ListScreen& list);
// To the printer device; without a printer there, a message says so.
void PrintMember(ReaderRun& run, const ListedMember& listed, ListScreen& list);

// The name an extraction writes: the stored name's last part with the text
// extension in place of its own (none when the extension is empty); "" when
// that cannot name a file in the directory.
std::string ExtractedName(const std::string& storedName, const std::string& textExtension);

}  // namespace reader
