// The web module: the web engine on WebKitGTK, loaded by the engine on
// first use. Each page is a borderless window over the game's window;
// GLib's loop runs from the frame loop (Pump). Nothing of the engine is
// linked here: files, the log and the game window's place come through the
// host the engine lends.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/web/web_module.h"

// Last: X11's macros (None, Status, True) would meet the engine's names.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace LS50 {
namespace web {

namespace {

const char kScheme[] = "qmasset";
const char kSchemePrefix[] = "qmasset://game/";

struct TEngine {
  TModuleHost* host = nullptr;
  WebKitWebContext* context = nullptr;
  int shownPages = 0;
  std::vector<TPage*> pages;
  // A shown page took or lost the keyboard focus.
  bool focusChanged = false;
};

TEngine& Engine() {
  static TEngine engine;
  return engine;
}

// The player throws on a language tag it cannot read ("C.UTF-8" is none):
// the locale's language as a tag, else English.
std::string PreferredLanguage() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string tag;
    for (const char* p = value; *p && *p != '.' && *p != '@'; ++p) tag += *p == '_' ? '-' : *p;
    const bool letters = tag.size() >= 2 && g_ascii_isalpha(tag[0]) && g_ascii_isalpha(tag[1]) &&
                         (tag.size() == 2 || tag[2] == '-');
    if (letters && tag != "C" && tag != "POSIX") return tag;
    break;
  }
  return "en-US";
}

void Fail(WebKitURISchemeRequest* request, const std::string& why) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void Serve(WebKitURISchemeRequest* request, gpointer) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  if (uri.compare(0, sizeof kSchemePrefix - 1, kSchemePrefix) != 0) return Fail(request, "not a game address");
  std::string rest = uri.substr(sizeof kSchemePrefix - 1);
  std::string query;
  const size_t q = rest.find_first_of("?#");
  if (q != std::string::npos) {
    if (rest[q] == '?') query = rest.substr(q + 1, rest.find('#', q) == std::string::npos ? std::string::npos
                                                                                     : rest.find('#', q) - q - 1);
    rest.resize(q);
  }
  gchar* decoded = g_uri_unescape_string(rest.c_str(), nullptr);
  if (!decoded) return Fail(request, "bad address");
  const std::string path = decoded;
  g_free(decoded);

  std::string bytes, type, why;
  if (!Engine().host->Serve(path, query, &bytes, &type, &why)) return Fail(request, why);

  const gsize size = bytes.size();
  GBytes* data = g_bytes_new(bytes.data(), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  g_bytes_unref(data);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // From file addresses the player can load neither itself nor a movie:
  // it wants a status between 200 and 599.
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

bool StartEngine(std::string* reason) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    *reason = "no display";
    return false;
  }
  // Pages are placed over the game's window by screen position: X11 (also
  // through XWayland) allows that.
  gdk_set_allowed_backends("x11");
  // GTK sets the C library's locale from the environment; the engine's
  // number formatting and parsing assume the "C" one.
  gtk_disable_setlocale();
  if (!gtk_init_check(nullptr, nullptr)) {
    *reason = std::string("the display ") + display + " cannot be opened";
    return false;
  }
  TEngine& e = Engine();
  e.context = webkit_web_context_new();
  const std::string language = PreferredLanguage();
  const gchar* languages[] = {language.c_str(), nullptr};
  webkit_web_context_set_preferred_languages(e.context, languages);
  webkit_web_context_set_cache_model(e.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(e.context, kScheme, Serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(e.context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  return true;
}

}  // namespace

struct TPage {
  GtkWidget* window = nullptr;
  GtkWidget* overlay = nullptr;
  WebKitWebView* view = nullptr;
  TPageListener* listener = nullptr;
  bool shown = false;
  bool inputToPage = false;
  // Drawn at least once since it was last shown.
  bool drawn = false;
  // Where it was last placed (the game window's rectangle then).
  int placed[4] = {0, 0, 0, 0};
  // The game's window it stays above.
  unsigned long transientFor = 0;
  // Answers still to come hold a reference on this record.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

namespace {

class TGtkModule final : public TModule {
 public:
  bool Start(std::string* reason) override;
  void Pump() override;
  bool AnyPageShown() override;
  void RaiseShownPages() override;
  TPage* CreatePage(TPageListener* listener) override;
  void DestroyPage(TPage* page) override;
  void LoadHtml(TPage* page, const std::string& html, const std::string& baseUrl) override;
  void LoadUrl(TPage* page, const std::string& url) override;
  void Stop(TPage* page) override;
  void Show(TPage* page, bool shown, bool inputToPage) override;
  bool IsShown(TPage* page) override;
  void AddButton(TPage* page, int id, const std::string& label, int x, int y, int w, int h) override;
  void Evaluate(TPage* page, const std::string& script, std::function<void(bool, const std::string&)> done) override;
  bool EvaluateNow(TPage* page, const std::string& script, std::string* answer, int timeoutMs) override;
  bool Snapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba) override;
  bool WindowSnapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba) override;
  bool FocusInGame() override;
  bool TakePageFocusChange() override;
  void SimulateKey(TPage* page, unsigned keySymbol) override;
  void SimulateClick(TPage* page, int x, int y) override;
  void ShowAlert(const std::string& title, const std::string& text) override;
  bool ShowAboutWindow(const std::string& name, const std::string& versionText, const std::string& copyright,
                       const std::vector<uint8_t>& rgba, int width, int height) override;
};

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  TPage* page = static_cast<TPage*>(data);
  if (!page->listener) return;
  if (event == WEBKIT_LOAD_STARTED) page->listener->OnLoadStarted();
  if (event == WEBKIT_LOAD_FINISHED) page->listener->OnLoadFinished();
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
  TPage* page = static_cast<TPage*>(data);
  // A load stopped on purpose is the cancelled one.
  const bool cancelled = g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
  if (page->listener) page->listener->OnLoadFailed(cancelled ? -999 : error->code, error->message);
  return TRUE;
}

// A page that does not take input lets the pointer through to the game.
void ApplyInput(TPage* page) {
  GdkWindow* gdk = gtk_widget_get_window(page->window);
  if (!gdk) return;
  if (page->inputToPage) {
    gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
  } else {
    cairo_region_t* none = cairo_region_create();
    gdk_window_input_shape_combine_region(gdk, none, 0, 0);
    cairo_region_destroy(none);
  }
}

// Mends a fault: the page was kept above every window, so that it stayed
// over other applications. It now stays above the game's window only.
void KeepAboveGame(TPage* page) {
  GdkWindow* gdk = gtk_widget_get_window(page->window);
  const unsigned long game = Engine().host->GetGameWindow();
  if (!gdk || !game || game == page->transientFor || !GDK_IS_X11_WINDOW(gdk)) return;
  GdkWindow* parent = gdk_x11_window_foreign_new_for_display(gdk_window_get_display(gdk), game);
  if (!parent) return;
  gdk_window_set_transient_for(gdk, parent);
  g_object_unref(parent);
  page->transientFor = game;
}

void OnRealize(GtkWidget*, gpointer data) {
  TPage* page = static_cast<TPage*>(data);
  ApplyInput(page);
  KeepAboveGame(page);
}

gboolean OnDrawn(GtkWidget*, cairo_t*, gpointer data) {
  static_cast<TPage*>(data)->drawn = true;
  return FALSE;
}

gboolean OnFocusChange(GtkWidget*, GdkEvent*, gpointer data) {
  if (static_cast<TPage*>(data)->shown) Engine().focusChanged = true;
  return FALSE;
}

// Keys reach the page only when it has the keyboard; the game keeps them
// otherwise.
gboolean OnKey(GtkWidget*, GdkEvent*, gpointer data) { return !static_cast<TPage*>(data)->inputToPage; }

// Over the game's window; unless forced, only when that has moved.
void Place(TPage* page, bool force) {
  int x, y, w, h;
  Engine().host->GetGameRect(&x, &y, &w, &h);
  if (!force && x == page->placed[0] && y == page->placed[1] && w == page->placed[2] && h == page->placed[3]) return;
  page->placed[0] = x;
  page->placed[1] = y;
  page->placed[2] = w;
  page->placed[3] = h;
  gtk_window_move(GTK_WINDOW(page->window), x, y);
  gtk_window_resize(GTK_WINDOW(page->window), w, h);
  gtk_widget_set_size_request(GTK_WIDGET(page->view), w, h);
}

// The page's window itself is black: it shows until the web view's first
// picture arrives.
void PaintBlack(GtkWidget* widget) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "* { background-color: #000000; background-image: none; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

}  // namespace

void TGtkModule::Pump() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  // Mends a fault: a page stayed where it was shown while the player moved
  // the game's window under it.
  for (TPage* page : Engine().pages)
    if (page->shown) Place(page, false);
}

bool TGtkModule::AnyPageShown() { return Engine().shownPages > 0; }

void TGtkModule::RaiseShownPages() {
  for (TPage* page : Engine().pages)
    if (page->shown && gtk_widget_get_window(page->window)) gdk_window_raise(gtk_widget_get_window(page->window));
}

TPage* TGtkModule::CreatePage(TPageListener* listener) {
  TPage* page = new TPage;
  page->listener = listener;
  // A toplevel window without decoration: it can take the keyboard (a
  // popup cannot), and it stays over the game's window.
  page->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(page->window), FALSE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(page->window), TRUE);
  gtk_window_set_skip_pager_hint(GTK_WINDOW(page->window), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(page->window), FALSE);
  gtk_window_set_title(GTK_WINDOW(page->window), "");
  page->overlay = gtk_overlay_new();
  // Mends a fault: until the web view drew, the window showed the desktop
  // theme's light background before every movie.
  PaintBlack(page->window);
  PaintBlack(page->overlay);
  page->view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(Engine().context));
  WebKitSettings* settings = webkit_web_view_get_settings(page->view);
  webkit_settings_set_enable_javascript(settings, TRUE);
  // WebKitGTK keeps a back-forward list whatever one asks; only its gestures can be turned off.
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_smooth_scrolling(settings, FALSE);
  // The view does not scroll, whatever the page asks.
  WebKitUserStyleSheet* noScrolling =
      webkit_user_style_sheet_new("html, body { overflow: hidden !important; }", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(webkit_web_view_get_user_content_manager(page->view), noScrolling);
  webkit_user_style_sheet_unref(noScrolling);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
  // The view draws no background of its own: black shows through.
  GdkRGBA black = {0, 0, 0, 1};
  webkit_web_view_set_background_color(page->view, &black);
  gtk_container_add(GTK_CONTAINER(page->overlay), GTK_WIDGET(page->view));
  gtk_container_add(GTK_CONTAINER(page->window), page->overlay);
  g_signal_connect(page->view, "load-changed", G_CALLBACK(OnLoadChanged), page);
  g_signal_connect(page->view, "load-failed", G_CALLBACK(OnLoadFailed), page);
  g_signal_connect(page->window, "realize", G_CALLBACK(OnRealize), page);
  g_signal_connect(page->window, "key-press-event", G_CALLBACK(OnKey), page);
  g_signal_connect(page->window, "key-release-event", G_CALLBACK(OnKey), page);
  g_signal_connect_after(page->window, "draw", G_CALLBACK(OnDrawn), page);
  g_signal_connect(page->window, "focus-in-event", G_CALLBACK(OnFocusChange), page);
  g_signal_connect(page->window, "focus-out-event", G_CALLBACK(OnFocusChange), page);
  Place(page, true);
  gtk_widget_show_all(page->overlay);
  Engine().pages.push_back(page);
  return page;
}

void TGtkModule::DestroyPage(TPage* page) {
  if (!page) return;
  if (page->shown) --Engine().shownPages;
  auto& pages = Engine().pages;
  pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
  *page->alive = false;
  gtk_widget_destroy(page->window);
  delete page;
}

void TGtkModule::LoadHtml(TPage* page, const std::string& html, const std::string& baseUrl) {
  if (page) webkit_web_view_load_html(page->view, html.c_str(), baseUrl.c_str());
}

void TGtkModule::LoadUrl(TPage* page, const std::string& url) {
  if (page) webkit_web_view_load_uri(page->view, url.c_str());
}

void TGtkModule::Stop(TPage* page) {
  if (page) webkit_web_view_stop_loading(page->view);
}

void TGtkModule::Show(TPage* page, bool shown, bool inputToPage) {
  if (!page) return;
  page->inputToPage = inputToPage;
  gtk_window_set_accept_focus(GTK_WINDOW(page->window), inputToPage);
  if (shown) {
    Place(page, true);
    if (!page->shown) page->drawn = false;
    gtk_widget_show(page->window);
    KeepAboveGame(page);
    ApplyInput(page);
    if (inputToPage) {
      gtk_window_present(GTK_WINDOW(page->window));
      gtk_widget_grab_focus(GTK_WIDGET(page->view));
    }
  } else {
    gtk_widget_hide(page->window);
  }
  if (shown != page->shown) Engine().shownPages += shown ? 1 : -1;
  page->shown = shown;
}

bool TGtkModule::IsShown(TPage* page) { return page && page->shown; }

namespace {
struct TButtonData {
  TPage* page;
  int id;
};
void OnClicked(GtkButton*, gpointer data) {
  TButtonData* b = static_cast<TButtonData*>(data);
  if (b->page->listener) b->page->listener->OnButton(b->id);
}
}  // namespace

void TGtkModule::AddButton(TPage* page, int id, const std::string& label, int x, int y, int w, int h) {
  if (!page) return;
  GtkWidget* button = gtk_button_new_with_label(label.c_str());
  gtk_widget_set_halign(button, GTK_ALIGN_START);
  gtk_widget_set_valign(button, GTK_ALIGN_START);
  gtk_widget_set_margin_start(button, x < 0 ? 0 : x);
  gtk_widget_set_margin_top(button, y < 0 ? 0 : y);
  gtk_widget_set_size_request(button, w, h);
  g_signal_connect_data(button, "clicked", G_CALLBACK(OnClicked), new TButtonData{page, id},
                        [](gpointer data, GClosure*) { delete static_cast<TButtonData*>(data); }, GConnectFlags(0));
  gtk_overlay_add_overlay(GTK_OVERLAY(page->overlay), button);
  gtk_widget_show(button);
}

namespace {
struct TEvaluation {
  std::shared_ptr<bool> alive;
  std::function<void(bool, const std::string&)> done;
};

void OnEvaluated(GObject* object, GAsyncResult* result, gpointer data) {
  std::unique_ptr<TEvaluation> evaluation(static_cast<TEvaluation*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
  bool defined = false;
  std::string text;
  if (value) {
    defined = !jsc_value_is_undefined(value) && !jsc_value_is_null(value);
    if (defined) {
      gchar* s = jsc_value_to_string(value);
      text = s ? s : "";
      g_free(s);
    }
    g_object_unref(value);
  } else if (error) {
    g_error_free(error);
  }
  if (*evaluation->alive && evaluation->done) evaluation->done(defined, text);
}
}  // namespace

void TGtkModule::Evaluate(TPage* page, const std::string& script, std::function<void(bool, const std::string&)> done) {
  if (!page) {
    if (done) done(false, std::string());
    return;
  }
  webkit_web_view_evaluate_javascript(page->view, script.c_str(), -1, nullptr, nullptr, nullptr, OnEvaluated,
                                      new TEvaluation{page->alive, std::move(done)});
}

bool TGtkModule::EvaluateNow(TPage* page, const std::string& script, std::string* answer, int timeoutMs) {
  if (!page) return false;
  auto state = std::make_shared<std::pair<int, std::string>>(0, std::string());
  Evaluate(page, script, [state](bool defined, const std::string& text) {
    state->first = defined ? 1 : 2;
    state->second = text;
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (state->first == 0 && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
  if (state->first != 1) return false;
  if (answer) *answer = state->second;
  return true;
}

bool TGtkModule::Snapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba) {
  if (!page) return false;
  struct TShot {
    bool done = false;
    cairo_surface_t* surface = nullptr;
  };
  auto shot = std::make_shared<TShot>();
  auto* holder = new std::shared_ptr<TShot>(shot);
  webkit_web_view_get_snapshot(
      page->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* object, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<TShot>> s(static_cast<std::shared_ptr<TShot>*>(data));
        (*s)->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(object), result, nullptr);
        (*s)->done = true;
      },
      holder);
  // Only test runs read the page's pixels; a loaded machine may take long.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!shot->done && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
  if (!shot->surface) return false;
  cairo_surface_t* s = shot->surface;
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  if (!data || w <= 0 || h <= 0) {
    cairo_surface_destroy(s);
    return false;
  }
  rgba->resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];  // premultiplied ARGB; the page is opaque
      uint8_t* out = rgba->data() + (static_cast<size_t>(y) * w + x) * 4;
      out[0] = (p >> 16) & 0xFF;
      out[1] = (p >> 8) & 0xFF;
      out[2] = p & 0xFF;
      out[3] = (p >> 24) & 0xFF;
    }
  }
  cairo_surface_destroy(s);
  *width = w;
  *height = h;
  return true;
}

bool TGtkModule::WindowSnapshot(TPage* page, int* width, int* height, std::vector<uint8_t>* rgba) {
  GdkWindow* gdk = page ? gtk_widget_get_window(page->window) : nullptr;
  if (!gdk || !page->shown || !page->drawn) return false;
  const int w = gdk_window_get_width(gdk), h = gdk_window_get_height(gdk);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk, 0, 0, w, h);
  if (!shot) return false;
  const int channels = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  rgba->resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const guchar* p = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
      uint8_t* out = rgba->data() + (static_cast<size_t>(y) * w + x) * 4;
      out[0] = p[0];
      out[1] = p[1];
      out[2] = p[2];
      out[3] = 255;
    }
  g_object_unref(shot);
  *width = w;
  *height = h;
  return true;
}

// Mends a fault: while a page was shown, the game never learned that the
// player had gone to another application. The focus is the game's while
// it sits in the game's window or a shown page.
bool TGtkModule::FocusInGame() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return true;
  Display* x = gdk_x11_display_get_xdisplay(display);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  const Window game = Engine().host->GetGameWindow();
  const Window root = DefaultRootWindow(x);
  // The focus may sit in a window inside one of them.
  for (int depth = 0; focus != 0 && focus != PointerRoot && focus != root && depth < 16; ++depth) {
    if (focus == game) return true;
    for (TPage* page : Engine().pages) {
      GdkWindow* gdk = gtk_widget_get_window(page->window);
      if (page->shown && gdk && GDK_IS_X11_WINDOW(gdk) && gdk_x11_window_get_xid(gdk) == focus) return true;
    }
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, focus, &rootReturn, &parent, &children, &count)) break;
    if (children) XFree(children);
    focus = parent;
  }
  return false;
}

bool TGtkModule::TakePageFocusChange() {
  const bool changed = Engine().focusChanged;
  Engine().focusChanged = false;
  return changed;
}

// Through the X server's test extension, as a keyboard and mouse would:
// the window system decides which window gets them.
void TGtkModule::SimulateKey(TPage* page, unsigned keySymbol) {
  if (!page) return;
  GdkDisplay* display = gtk_widget_get_display(page->window);
  if (!GDK_IS_X11_DISPLAY(display)) return;
  Display* x = gdk_x11_display_get_xdisplay(display);
  const KeyCode code = XKeysymToKeycode(x, keySymbol);
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  XFlush(x);
}

void TGtkModule::SimulateClick(TPage* page, int px, int py) {
  if (!page) return;
  GdkDisplay* display = gtk_widget_get_display(page->window);
  if (!GDK_IS_X11_DISPLAY(display)) return;
  Display* x = gdk_x11_display_get_xdisplay(display);
  int left = 0, top = 0;
  gtk_window_get_position(GTK_WINDOW(page->window), &left, &top);
  XTestFakeMotionEvent(x, -1, left + px, top + py, CurrentTime);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XFlush(x);
}

void TGtkModule::ShowAlert(const std::string& title, const std::string& text) {
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s", title.c_str());
  if (!text.empty()) gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", text.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  Pump();
}

bool TGtkModule::ShowAboutWindow(const std::string& name, const std::string& versionText,
                                 const std::string& copyright, const std::vector<uint8_t>& rgba, int width,
                                 int height) {
  GtkWidget* about = gtk_about_dialog_new();
  GtkAboutDialog* a = GTK_ABOUT_DIALOG(about);
  gtk_window_set_title(GTK_WINDOW(about), name.c_str());
  gtk_about_dialog_set_program_name(a, name.c_str());
  gtk_about_dialog_set_version(a, versionText.c_str());
  if (!copyright.empty()) gtk_about_dialog_set_copyright(a, copyright.c_str());
  if (!rgba.empty() && width > 0 && height > 0) {
    GBytes* bytes = g_bytes_new(rgba.data(), rgba.size());
    GdkPixbuf* picture = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, width, height, width * 4);
    g_bytes_unref(bytes);
    gtk_about_dialog_set_logo(a, picture);
    g_object_unref(picture);
  } else {
    gtk_about_dialog_set_logo_icon_name(a, "applications-games");
  }
  gtk_window_set_keep_above(GTK_WINDOW(about), TRUE);
  gtk_window_set_position(GTK_WINDOW(about), GTK_WIN_POS_CENTER);
  g_signal_connect(about, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(about);
  return true;
}

bool TGtkModule::Start(std::string* reason) { return StartEngine(reason); }

}  // namespace web
}  // namespace LS50

extern "C" __attribute__((visibility("default"))) LS50::web::TModule* qm_web_module_create(
    int abi, LS50::web::TModuleHost* host) {
  if (abi != LS50::web::kModuleAbi || !host) return nullptr;
  static LS50::web::TGtkModule module;
  LS50::web::Engine().host = host;
  return &module;
}
