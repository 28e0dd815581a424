#pragma once
// Between the engine and its web module (libqmweb.so, the only code that
// touches WebKitGTK and GTK). The engine loads the module with dlopen the
// first time a page is needed, so that a player who never meets a page or a
// Flash movie never loads the web engine's libraries. The module links no
// part of the engine: what it needs of it comes through TModuleHost.
// Both sides are built together; kModuleAbi changes with this file.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/web/web_engine.h"

namespace LS50 {
namespace web {

constexpr int kModuleAbi = 2;

// The engine's side, lent to the module for its lifetime.
class TModuleHost {
 public:
  virtual void Trace(const std::string& line) = 0;
  // The bytes (and content type) of an address of the engine's scheme,
  // its path already decoded; false with the reason when there are none.
  virtual bool Serve(const std::string& path, const std::string& query, std::string* bytes, std::string* type,
                     std::string* why) = 0;
  virtual void GetGameRect(int* x, int* y, int* width, int* height) = 0;
  // The game window's X11 window, 0 when it has none.
  virtual unsigned long GetGameWindow() = 0;

 protected:
  ~TModuleHost() = default;
};

// The module's side: web_engine.h's calls that need the web engine. The
// engine checks its own preconditions (a display, not inside a script)
// before calling.
class TModule {
 public:
  virtual ~TModule() = default;
  virtual bool Start(std::string* reason) = 0;
  virtual void Pump() = 0;
  virtual bool AnyPageShown() = 0;
  virtual void RaiseShownPages() = 0;
  virtual TPage* CreatePage(TPageListener* listener) = 0;
  virtual void DestroyPage(TPage* page) = 0;
  virtual void LoadHtml(TPage* page, const std::string& html, const std::string& baseUrl) = 0;
  virtual void LoadUrl(TPage* page, const std::string& url) = 0;
  virtual void Stop(TPage* page) = 0;
  virtual void Show(TPage* page, bool shown, bool inputToPage) = 0;
  virtual bool IsShown(TPage* page) = 0;
  virtual void AddButton(TPage* page, int id, const std::string& label, int x, int y, int w, int h) = 0;
  virtual void Evaluate(TPage* page, const std::string& script,
                        std::function<void(bool, const std::string&)> done) = 0;
  virtual bool EvaluateNow(TPage* page, const std::string& script, std::string* answer, int timeoutMs) = 0;
  virtual bool Snapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba) = 0;
  virtual bool WindowSnapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba) = 0;
  virtual bool FocusInGame() = 0;
  virtual bool TakePageFocusChange() = 0;
  virtual void SimulateKey(TPage* page, unsigned keySymbol) = 0;
  virtual void SimulateClick(TPage* page, int x, int y) = 0;
  // The window only (the engine logs and routes to a test's handler).
  virtual void ShowAlert(const std::string& title, const std::string& text) = 0;
  virtual bool ShowAboutWindow(const std::string& name, const std::string& versionText,
                               const std::string& copyright, const std::vector<uint8_t>& rgba, int width,
                               int height) = 0;
};

}  // namespace web
}  // namespace LS50

// The module's one exported symbol: a new module, or null when its ABI is
// not the engine's.
#define QM_WEB_MODULE_ENTRY "qm_web_module_create"
extern "C" {
typedef LS50::web::TModule* (*TQmWebModuleCreate)(int abi, LS50::web::TModuleHost* host);
}
