// A directory only its owner may use, for work files kept under a shared
// temporary folder: made with mode 0700 and checked by descriptor.
#pragma once
#include <string>

namespace host {

enum class PrivateDirectoryCheck { kReady, kNotADirectory, kSymbolicLink, kOtherOwner, kCannotCreate };

// Creates the directory (DOS path) with mode 0700 when it is missing; an
// existing one must be a real directory (not a symbolic link) owned by this
// user, and is then closed to everyone else. The checks are made on the
// directory opened without following a link, not on its name.
PrivateDirectoryCheck MakePrivateDirectory(const std::string& dosPath);

// Makes `dosPath`, a directory inside the private directory `place`, private
// as above. `place` is shared by the runs of one user, and one that ends
// removes it when it finds it empty: it is made again, still only as ours,
// as often as that takes a few times over. The run directory's check, or the
// place's when the place itself is unfit.
PrivateDirectoryCheck MakePrivateDirectoryIn(const std::string& place, const std::string& dosPath);

// Makes a new private directory whose name is `dosPrefix` followed by six
// characters nobody has used; its full DOS path, or empty when it cannot.
std::string MakeFreshPrivateDirectory(const std::string& dosPrefix);

// The number of the user this process runs as, as text: part of the names
// of the places private to that user.
std::string UserNumber();

}  // namespace host
