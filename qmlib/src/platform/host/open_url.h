#pragma once

#include <string>

namespace LS50 {
namespace host {

// Opens a web page (http or https) or an existing file with the desktop's
// default application through xdg-open, started without a shell, so the
// text is one argument whatever it holds. Anything else is refused (false).
// Does not wait for the application.
bool OpenUrl(const std::string& text);

// The check alone.
bool IsOpenableUrl(const std::string& text);

}  // namespace host
}  // namespace LS50
