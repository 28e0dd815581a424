#pragma once

#include <string>
#include <vector>

namespace LS50 {
namespace host {

// Opens a web page (http or https) or an existing file with the desktop's
// default application through xdg-open, started without a shell, so the
// text is one argument whatever it holds. Anything else is refused (false).
// Does not wait for the application: the opener's answer comes later
// (TakeFailedOpens). Its output is dropped; the caller logs what it needs.
bool OpenUrl(const std::string& text);

// The check alone.
bool IsOpenableUrl(const std::string& text);

// The texts whose opener has ended without opening them (no application
// for them, or no opener at all) since the last call, in the order they
// ended. Never waits.
std::vector<std::string> TakeFailedOpens();
// Whether an opener started by OpenUrl has not ended yet (it is reaped
// here when it has).
bool OpenersRunning();

}  // namespace host
}  // namespace LS50
