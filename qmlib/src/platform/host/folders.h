#pragma once

#include <string>
#include <sys/types.h>

// Where the game keeps its files, after the XDG base-directory conventions.
namespace LS50 {
namespace host {

// $HOME, else the password database's home folder, else "/tmp".
std::string GetHomeFolder();
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
std::string GetDataHome();
// The desktop folder: XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs,
// else $HOME/Desktop. Not created.
std::string GetDesktopFolder();

// A publisher or game name may name a folder: not empty, not "." or "..",
// no "/", no "..", no control characters.
bool IsSafeFolderName(const std::string& name);

// Creates the folder and any missing parents with the file-system API:
// parents with 0700, the folder itself with the given mode. True when the
// folder exists afterwards.
bool MakeFolders(const std::string& path, mode_t mode);

}  // namespace host
}  // namespace LS50
