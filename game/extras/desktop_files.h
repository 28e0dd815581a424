#pragma once
// Hands files of the extras folder ("assets/extras/" under the working
// folder) to the player's desktop. The copy answers true when it failed
// (its callers test for the error to show); the desktop picture answers how
// far it got; the web address answers true when it was handed on. A failure
// leaves one log line, since the player's error dialog names no cause.
//
// The desktop picture is set through the desktop's own service: the desktop
// portal's Wallpaper call on the session bus, else GNOME's background
// settings on a desktop that reads them. Main thread only; the calls wait
// for the desktop's answer.

#include "core/base/str.h"

// Working folder + "/assets/extras/" + name; no check that it exists.
LS50::str GetExtrasPath(const LS50::str& name);

// $XDG_DESKTOP_DIR when it is an absolute path, else the desktop folder of
// the user's "user-dirs.dirs", else $HOME + "/Desktop"; empty when there
// is no home.
LS50::str GetDesktopFolder();

// Copies the extras file (a relative name without "..") into the desktop
// folder under the bare file name (no "/" and no ".."). The folder is made
// when missing; an existing file of that name is never overwritten. True
// when nothing was copied.
bool CopyExtraToDesktop(const LS50::str& source, const LS50::str& desktopName);

enum class TDesktopPicture {
  kSet,           // the copy in the desktop folder is the desktop picture
  kInFolderOnly,  // copied, but no desktop service here took it (or the player said no)
  kNotCopied,     // not even copied (a bad name, no folder, no such picture)
};

// Copies the picture into the desktop folder under its own file name
// (replacing an earlier copy) and makes that file the desktop picture.
TDesktopPicture SetExtraAsDesktopPicture(const LS50::str& picture);

// Hands an http(s) address to the desktop's browser; anything else is
// refused with one log line. True when it was handed on.
bool OpenWebAddress(const LS50::str& address);
