// Host side of the drive mapping: folders, links and names as DOS sees them.
#pragma once
#include <map>
#include <string>
#include <sys/stat.h>

namespace pc {

// The real path of a drive's folder, empty when it is missing or unreadable
// (the drive is not ready).
std::string host_real_root(const std::string& folder);
// A folder that cannot be written (a write-protected drive); `mode` is the
// folder's own, as a stat of it has just given it.
bool host_write_protected(const std::string& root, mode_t mode);
// The entry at host path `path` when it lies inside `root`: symbolic links
// are followed only when they end inside the drive.
bool host_resolve(const std::string& root, const std::string& path, std::string* real,
                  struct stat* st);
// The names of a host folder that DOS can show: upper-case DOS name -> host name.
// `clashes`, when given, tells whether some DOS name has more than one host spelling.
std::map<std::string, std::string> host_dos_names(const std::string& dir, bool* clashes = nullptr);
// Adds host name `name` to such a map; true when its DOS name was there already.
bool host_add_dos_name(std::map<std::string, std::string>& names, const std::string& name);

}  // namespace pc
