#pragma once

namespace LS50 {
namespace host {

// The desktop libraries the game loads (GIO for the desktop picture, GTK and
// WebKit for pages, SDL's own use of the bus) start a session bus of their
// own where none is named and a display is (dbus-launch), and GTK's
// accessibility bridge then starts the accessibility bus and its registry
// on it: helpers that stay after the game has quit. Called before any
// thread starts: where no session bus is named and the user has none at
// its usual place ($XDG_RUNTIME_DIR/bus), the bus is named as unusable, so
// that every library does without one, and the bridge is turned off. True
// when it did so.
bool DoWithoutPrivateSessionBus();

}  // namespace host
}  // namespace LS50
