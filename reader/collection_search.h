// Searching the whole collection from the packet list: by words in the
// members' keys, subject and author, or by text inside them (decoded on all
// cores, with progress and Esc to stop); the members found make a member
// list across packets.
#pragma once
#include "reader/list_screen.h"
#include "reader/reader_run.h"

namespace reader {

void FindByWords(ReaderRun& run, ListScreen& packets);
void FindByText(ReaderRun& run, ListScreen& packets);

}  // namespace reader
