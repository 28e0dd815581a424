#pragma once

#include <string>

// What keeps one running copy of the game sane among others: the terminal's
// quit signals turned into a quit request, and a lock on the player's folder.
namespace LS50 {
namespace host {

// SIGINT and SIGTERM only note their arrival from now on; a second one of
// either ends the program the default way (for a quit path that hangs).
void InstallQuitSignalHandlers();
// Puts back what was installed before.
void RemoveQuitSignalHandlers();
// The quit signal that arrived since the last call, else 0.
int TakeQuitSignal();

// Holds an exclusive lock on that file (made when missing) until the process
// ends; asking again for a file this process holds answers true. False only
// when another process holds it; a file that cannot be opened counts as
// free, since nothing can be told then.
bool LockFileForProcess(const std::string& path);

}  // namespace host
}  // namespace LS50
