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
// True while a quit signal waits to be taken: long work during start-up
// stops early for it. Any thread.
bool QuitSignalPending();

enum class TFileLock {
  kHeld,            // this process holds it (again, when asked again)
  kTaken,           // another process holds it
  kNotLockable,     // it cannot be opened or locked: nothing can be told
  kFolderReadOnly,  // it is missing and its folder takes no new file
  kNoFolder,        // its folder is missing, or is no folder (a file)
};

// Holds an exclusive lock on that file (made when missing) until the process
// ends. A file that exists but cannot be opened for writing is opened for
// reading, which is enough to lock it. On kNotLockable and kNoFolder the
// reason is given.
TFileLock LockFileForProcess(const std::string& path, std::string* reason = nullptr);

}  // namespace host
}  // namespace LS50
