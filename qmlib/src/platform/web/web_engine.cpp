// The engine's side of the web engine: the scheme's addresses and files,
// the alert handler, and the web module (libqmweb.so), loaded the first time
// a page is needed. Until then, and for good when it cannot be loaded,
// nothing of WebKitGTK or GTK is in the process.
#include "platform/web/web_engine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "core/base/str.h"
#include "core/files/file.h"
#include "core/script/fiber.h"
#include "platform/host/host.h"
#include "platform/web/web_module.h"

namespace LS50 {
namespace web {

namespace {

const char kSchemePrefix[] = "qmasset://game/";
const char kModuleName[] = "libqmweb.so";

std::string ContentType(const std::string& path) {
  auto ends = [&](const char* suffix) {
    const size_t n = std::strlen(suffix);
    return path.size() >= n && strcasecmp(path.c_str() + path.size() - n, suffix) == 0;
  };
  if (ends(".wasm")) return "application/wasm";
  if (ends(".js")) return "text/javascript";
  if (ends(".swf")) return "application/x-shockwave-flash";
  if (ends(".html") || ends(".htm")) return "text/html";
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  return "application/octet-stream";
}

// An address names a file of the resource map only: no other prefix, no
// native path and no way up.
bool SafeEnginePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find(':') != std::string::npos || path.find('\\') != std::string::npos)
    return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == ".." || part == ".") return false;
    start = end + 1;
  }
  return true;
}

class TEngineHost final : public TModuleHost {
 public:
  void Trace(const std::string& line) override { LS50::Trace(str(line.c_str())); }
  bool Serve(const std::string& path, const std::string& query, std::string* bytes, std::string* type,
             std::string* why) override;
  void GetGameRect(int* x, int* y, int* width, int* height) override { web::GetGameRect(x, y, width, height); }
  unsigned long GetGameWindow() override {
    host::THost* host = host::GetHost();
    return host ? host->GetX11Window() : 0;
  }
};

struct TEngine {
  bool tried = false;
  bool ok = false;
  std::string reason;
  std::string modulePath;
  TModule* module = nullptr;
  TEngineHost host;
  std::map<std::string, TServeHook> hooks;
  TAlertHandler alert;
};

TEngine& Engine() {
  static TEngine engine;
  return engine;
}

bool TEngineHost::Serve(const std::string& path, const std::string& query, std::string* bytes, std::string* type,
                        std::string* why) {
  if (!SafeEnginePath(path)) {
    *why = "refused: " + path;
    return false;
  }
  *type = ContentType(path);
  for (auto& hook : Engine().hooks)
    if (path.compare(0, hook.first.size(), hook.first) == 0 && hook.second(path, query, bytes, type)) return true;
  if (ReadWholeFile(str(path.c_str()), bytes)) return true;
  *why = "no file " + path;
  return false;
}

#ifdef QM_WEB_MODULE_DIR
// Beside the program first (a copy of the game carries it there), then in
// the build that made the engine.
std::string FindModule() {
  if (!Engine().modulePath.empty()) return Engine().modulePath;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string dir(self, static_cast<size_t>(n));
    dir.resize(dir.rfind('/') + 1);
    if (access((dir + kModuleName).c_str(), R_OK) == 0) return dir + kModuleName;
  }
  return std::string(QM_WEB_MODULE_DIR "/") + kModuleName;
}
#endif

bool Load(std::string* reason) {
#ifndef QM_WEB_MODULE_DIR
  *reason = "built without WebKitGTK";
  return false;
#else
  // Without a display the module would be loaded for nothing.
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    *reason = "no display";
    return false;
  }
  const std::string path = FindModule();
  // Never closed: GLib's types cannot be taken back out of a process.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    *reason = "the web module cannot be loaded (" + std::string(error ? error : path.c_str()) + ")";
    return false;
  }
  auto create = reinterpret_cast<TQmWebModuleCreate>(dlsym(handle, QM_WEB_MODULE_ENTRY));
  TModule* module = create ? create(kModuleAbi, &Engine().host) : nullptr;
  if (!module) {
    *reason = "the web module " + path + " is not this engine's";
    return false;
  }
  if (!module->Start(reason)) return false;
  Engine().module = module;
  return true;
#endif
}

// The module, when it was loaded and its engine started.
TModule* Module() { return Engine().module; }

}  // namespace

void SetModulePath(const std::string& path) {
  TEngine& e = Engine();
  e.modulePath = path;
  // A module that was not loaded is tried again, from there.
  if (!e.module) e.tried = false;
}

bool Available(std::string* reason) {
  TEngine& e = Engine();
  if (!e.tried) {
    e.tried = true;
    e.ok = Load(&e.reason);
    if (!e.ok) Trace(str::Printf("Web engine not started: %s", e.reason.c_str()));
  }
  if (!e.ok && reason) *reason = e.reason;
  return e.ok;
}

void Pump() {
  if (Module() && !TFiber::Current()) Module()->Pump();
}

bool AnyPageShown() { return Module() && Module()->AnyPageShown(); }

void RaiseShownPages() {
  if (Module()) Module()->RaiseShownPages();
}

bool FocusInGame() { return !Module() || !Module()->AnyPageShown() || Module()->FocusInGame(); }

bool TakePageFocusChange() { return Module() && Module()->TakePageFocusChange(); }

std::string AssetUrl(const std::string& enginePath) {
  // Everything but the unreserved characters and "/" is escaped.
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = kSchemePrefix;
  for (unsigned char c : enginePath) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

void SetServeHook(const std::string& pathPrefix, TServeHook hook) {
  if (hook) Engine().hooks[pathPrefix] = std::move(hook);
  else Engine().hooks.erase(pathPrefix);
}

TPage* CreatePage(TPageListener* listener) { return Available() ? Module()->CreatePage(listener) : nullptr; }

void DestroyPage(TPage* page) {
  if (page && Module()) Module()->DestroyPage(page);
}

void LoadHtml(TPage* page, const std::string& html, const std::string& baseUrl) {
  if (page) Module()->LoadHtml(page, html, baseUrl);
}

void LoadUrl(TPage* page, const std::string& url) {
  if (page) Module()->LoadUrl(page, url);
}

void Stop(TPage* page) {
  if (page) Module()->Stop(page);
}

void Show(TPage* page, bool shown, bool inputToPage) {
  if (page) Module()->Show(page, shown, inputToPage);
}

bool IsShown(TPage* page) { return page && Module()->IsShown(page); }

void AddButton(TPage* page, int id, const std::string& label, int x, int y, int w, int h) {
  if (page) Module()->AddButton(page, id, label, x, y, w, h);
}

void Evaluate(TPage* page, const std::string& script, std::function<void(bool, const std::string&)> done) {
  if (page) return Module()->Evaluate(page, script, std::move(done));
  if (done) done(false, std::string());
}

bool EvaluateNow(TPage* page, const std::string& script, std::string* answer, int timeoutMs) {
  if (!page) return false;
  // The loop runs the script engine, which checks that it is on the
  // thread's own stack: on a script's fiber there is no answer.
  if (TFiber::Current()) {
    Trace("Web engine: a page's answer cannot be waited for inside a script");
    return false;
  }
  return Module()->EvaluateNow(page, script, answer, timeoutMs);
}

bool Snapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba) {
  return page && !TFiber::Current() && Module()->Snapshot(page, width, height, rgba);
}

bool WindowSnapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba) {
  return page && Module()->WindowSnapshot(page, width, height, rgba);
}

void SimulateKey(TPage* page, unsigned keySymbol) {
  if (page) Module()->SimulateKey(page, keySymbol);
}

void SimulateClick(TPage* page, int x, int y) {
  if (page) Module()->SimulateClick(page, x, y);
}

void GetGameRect(int* x, int* y, int* width, int* height) {
  host::THost* host = host::GetHost();
  if (host && host->GetWindowScreenRect(x, y, width, height)) return;
  // An offscreen game window: the page takes the screen's top-left corner
  // at the game's size.
  *x = 0;
  *y = 0;
  *width = 1024;
  *height = 768;
}

void SetAlertHandler(TAlertHandler handler) { Engine().alert = std::move(handler); }

void ShowAlert(const std::string& title, const std::string& text) {
  Trace(text.empty() ? str(title.c_str()) : str::Printf("%s: %s", title.c_str(), text.c_str()));
  if (Engine().alert) return Engine().alert(title, text);
  if (Module() && !TFiber::Current()) Module()->ShowAlert(title, text);
}

bool ShowAboutWindow(const std::string& name, const std::string& versionText, const std::string& copyright,
                     const std::vector<uint8_t>& rgba, int width, int height) {
  return Available() && Module()->ShowAboutWindow(name, versionText, copyright, rgba, width, height);
}

}  // namespace web
}  // namespace LS50
