// The per-user drive C: used when no folder is given for it.
#pragma once
#include <string>

#include "pc/config.h"

namespace host {

// $XDG_DATA_HOME/stopmo/C, else $HOME/.local/share/stopmo/C; empty when
// neither variable is set.
std::string default_c_folder();

// Makes folder with the shipped files in it unless it exists already. The
// files are written beside it first and the folder appears whole, so a start
// that breaks off half way leaves nothing half seeded behind.
bool seed_folder(const std::string& folder, std::string* error);

// Maps C: to the per-user folder (seeding it on first start) unless the
// configuration maps C: already.
bool ensure_drive_c(pc::Config* config, std::string* error);

}  // namespace host
