#pragma once
// The web engine under the web view and the Flash movie host: WebKitGTK
// pages in borderless windows placed over the game's window, their GLib
// loop driven from the frame loop, and the engine's own URI scheme
// ("qmasset://game/<engine path>") that serves pages, the Flash player and
// movies from the engine's file layer (so packed assets work).
//
// WebKitGTK lives in the web module (libqmweb.so, web_module.h), loaded the
// first time a page is needed: the program that never shows one never loads
// it. Without a display, without the module or without WebKitGTK (a build
// that did not find it), Available() answers false and says why once;
// nothing else is done. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace LS50 {
namespace web {

class TPage;

// What a page reports while it loads.
struct TPageListener {
  virtual ~TPageListener() = default;
  virtual void OnLoadStarted() {}
  virtual void OnLoadFinished() {}
  // A failed load; code -999 is a cancelled one.
  virtual void OnLoadFailed(int /*code*/, const std::string& /*description*/) {}
  virtual void OnButton(int /*id*/) {}
};

// Whether pages can be shown; the first call loads the module and starts
// the engine. When it cannot, why goes to *reason (and to the log, once).
bool Available(std::string* reason = nullptr);
// The module file to load instead of the one beside the program or in the
// build (tests); while none is loaded, the next Available tries it.
void SetModulePath(const std::string& path);
// Runs the GLib loop until nothing is pending (each frame).
void Pump();
// Whether a page is shown over the game (the frame loop then keeps pace
// with the wall clock in a virtual-clock run).
bool AnyPageShown();
// Puts the shown pages over the game's window again (after it was raised).
void RaiseShownPages();
// Whether the keyboard focus is in the game's window or a shown page (true
// when no page is shown or the window system does not say): a page that
// takes the keys does not make the game lose its focus.
bool FocusInGame();
// Whether a shown page took or lost the focus since the last call.
bool TakePageFocusChange();

// The scheme's address of an engine file.
std::string AssetUrl(const std::string& enginePath);
// Served bytes of this address are made by the function instead of read
// from the file layer ("" path prefix matches nothing). The function
// answers false when it has nothing for the address.
typedef std::function<bool(const std::string& path, const std::string& query, std::string* bytes,
                           std::string* type)>
    TServeHook;
void SetServeHook(const std::string& pathPrefix, TServeHook hook);

// A page in its own window, hidden until shown. Position and size are the
// game window's content rectangle (GetGameRect).
TPage* CreatePage(TPageListener* listener = nullptr);
void DestroyPage(TPage* page);
void LoadHtml(TPage* page, const std::string& html, const std::string& baseUrl);
void LoadUrl(TPage* page, const std::string& url);
void Stop(TPage* page);
// Shown over the game window, or hidden. Keys to the page: the page takes
// the keyboard and mouse; otherwise it lets both through to the game.
void Show(TPage* page, bool shown, bool inputToPage);
bool IsShown(TPage* page);
// A push button over the page at (x, y, w, h) in page pixels; OnButton(id).
void AddButton(TPage* page, int id, const std::string& label, int x, int y, int w, int h);

// Runs a script; the answer (its text, or false when it was undefined or
// failed) comes to the callback from a later Pump.
void Evaluate(TPage* page, const std::string& script, std::function<void(bool, const std::string&)> done);
// Runs a script and waits for the answer (pumping the loop), at most
// timeoutMs of wall-clock time.
bool EvaluateNow(TPage* page, const std::string& script, std::string* answer, int timeoutMs = 3000);
// The page's pixels, rows of RGBA top first; false when none could be had.
bool Snapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba);

// The page's window as the screen shows it (tests); false until the window
// has been drawn once.
bool WindowSnapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba);

// Input as the window system delivers it to the page's window, for tests:
// a key (an X key symbol, pressed and released) and a left click at a
// place of the page.
void SimulateKey(TPage* page, unsigned keySymbol);
void SimulateClick(TPage* page, int x, int y);

// The game window's content rectangle on the screen.
void GetGameRect(int* x, int* y, int* width, int* height);

// A modal alert over the game: the title, and the text under it when not
// empty. Tests replace it (nullptr: the real one).
typedef std::function<void(const std::string& title, const std::string& text)> TAlertHandler;
void SetAlertHandler(TAlertHandler handler);
void ShowAlert(const std::string& title, const std::string& text);

// The application's About window: name, version text, copyright and the
// picture (RGBA rows, may be empty). False when none can be shown.
bool ShowAboutWindow(const std::string& name, const std::string& versionText, const std::string& copyright,
                     const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace web
}  // namespace LS50
