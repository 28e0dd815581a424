// The web engine where the build found no WebKitGTK: no page is ever shown.
#include "core/base/str.h"
#include "platform/web/web_engine.h"

namespace LS50 {
namespace web {

namespace {
// Empty until SetAlertHandler fills it; calling an empty std::function throws, so ShowAlert tests
// it first.
TAlertHandler gAlert;
}

bool Available(std::string* reason) {
  // Limits the log line to the first call; the reason is still filled in on each call that passes
  // a pointer.
  static bool logged = false;
  if (!logged) {
    logged = true;
    Trace("Web engine not started: built without WebKitGTK");
  }
  if (reason) *reason = "built without WebKitGTK";
  return false;
}
void Pump() {}
bool AnyPageShown() { return false; }
void RaiseShownPages() {}
std::string AssetUrl(const std::string& enginePath) { return "qmasset://game/" + enginePath; }
void SetServeHook(const std::string&, TServeHook) {}
// The page calls below ignore their page argument, so this null can be passed on to them.
TPage* CreatePage(TPageListener*) { return nullptr; }
void DestroyPage(TPage*) {}
void LoadHtml(TPage*, const std::string&, const std::string&) {}
void LoadUrl(TPage*, const std::string&) {}
void Stop(TPage*) {}
void Show(TPage*, bool, bool) {}
bool IsShown(TPage*) { return false; }
void AddButton(TPage*, int, const std::string&, int, int, int, int) {}
// Answers before returning, because Pump does nothing here and a deferred answer would never
// arrive.
void Evaluate(TPage*, const std::string&, std::function<void(bool, const std::string&)> done) {
  if (done) done(false, std::string());
}
// Returns at once without using the timeout, and leaves the answer string untouched.
bool EvaluateNow(TPage*, const std::string&, std::string*, int) { return false; }
bool Snapshot(TPage*, int*, int*, std::vector<uint8_t>*) { return false; }
void SimulateKey(TPage*, unsigned) {}
void SimulateClick(TPage*, int, int) {}
// All four pointers are written unchecked, so none may be null.
void GetGameRect(int* x, int* y, int* width, int* height) {
  *x = *y = 0;
  *width = 1024;
  *height = 768;
}
void SetAlertHandler(TAlertHandler handler) { gAlert = std::move(handler); }
void ShowAlert(const std::string& title, const std::string& text) {
  // Logged before the handler runs, so the alert leaves a trace even when none is set.
  Trace(str::Printf("%s: %s", title.c_str(), text.c_str()));
  if (gAlert) gAlert(title, text);
}
bool ShowAboutWindow(const std::string&, const std::string&, const std::string&, const std::vector<uint8_t>&, int,
                     int) {
  return false;
}

}  // namespace web
}  // namespace LS50
