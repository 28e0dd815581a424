#pragma once
// The web view, its page-load delegate and the About box, over the web
// engine (platform/web). A page runs in a window placed over the game's;
// without a display or a web engine a web view hands a web address to the
// desktop's browser, loads nothing else (one log line) and the About box is
// the desktop's message box. Main thread only.

#include "core/base/rect.h"
#include "core/base/str.h"
#include "platform/web/web_engine.h"

namespace LS50 {

struct TEvent;
class HtmlWebFrameDelegate;

// A view in which a page runs over the game. No back-forward list, no
// scrolling of its own, keys kept, drawn black under the page.
class TWebView : private web::TPageListener {
 public:
  explicit TWebView(const TRect& frame) : mFrame(frame) {}
  ~TWebView() override;
  TWebView(const TWebView&) = delete;
  TWebView& operator=(const TWebView&) = delete;

  // False when there is no web engine to run the page.
  bool LoadHTMLString(str html, str baseUrl);
  // Loads a web address; without a web engine it opens in the desktop's
  // browser (TPlatform::OpenURL). Other schemes than http(s) and the
  // engine's own are logged and not loaded. True when it was taken.
  bool LoadURL(str address);
  // Shown over the game (taking the keyboard and mouse), or hidden.
  void Show(bool shown);
  // Page-load reports go to the delegate (not owned; null: none).
  void SetDelegate(HtmlWebFrameDelegate* delegate) { mDelegate = delegate; }
  web::TPage* GetPage() const { return mPage; }
  // Makes the page when there is none yet; false without a web engine.
  bool MakePage();
  // Key events end here, so keys typed while a page has focus never reach
  // the system; mouse presses pass on. True when the event was taken.
  bool HandleEvent(const TEvent& event);

  bool DrawsBackground() const { return false; }
  bool AcceptsFirstResponder() const { return true; }
  bool BecomeFirstResponder() const { return true; }
  // Once it has the keyboard it keeps it until the host gives it back.
  bool ResignFirstResponder() const { return false; }
  bool IsOpaque() const { return true; }
  // The view is drawn black.
  unsigned GetFillColor() const { return 0xFF000000u; }
  TRect GetFrame() const { return mFrame; }

 private:
  void OnLoadStarted() override;
  void OnLoadFinished() override;
  void OnLoadFailed(int code, const std::string& description) override;
  void OnButton(int id) override;

  TRect mFrame;
  web::TPage* mPage = nullptr;
  HtmlWebFrameDelegate* mDelegate = nullptr;
};

// The hosting record of a page.
struct THTMLHostData {
  str text;
  TWebView* webView = nullptr;
  bool flags[2] = {false, false};  // the page host's own
  HtmlWebFrameDelegate* delegate = nullptr;
};

// Watches a page's loading and offers a cancel button; a load error other
// than a cancelled load ends in the cancelled state.
class HtmlWebFrameDelegate {
 public:
  enum { kCancelledLoad = -999 };
  // Alignment flags of the cancel button.
  enum { kAlignLeft = 1, kAlignFarLeft = 2, kAlignDown = 4, kAlignFarDown = 8 };

  HtmlWebFrameDelegate(THTMLHostData* hostData, TWebView* webView) : mHtmlHostData(hostData), mWebView(webView) {
    if (webView) webView->SetDelegate(this);
  }

  // Places the 120 x 40 cancel button at the location moved by the flags.
  void MakeCancelButton(str label, TPoint location, int alignment);
  static TRect CancelButtonRect(TPoint location, int alignment);
  bool HasCancelButton() const { return mCancelButton.made; }
  str GetCancelLabel() const { return mCancelButton.label; }
  TRect GetCancelRect() const { return mCancelButton.rect; }

  void CancelWasPressed() { mCancelWasPressed = true; }
  bool HasUserPressedCancel() const { return mCancelWasPressed; }
  // A failed load: a modal alert (the cursor shown for it), then the
  // cancelled state, unless the load was itself cancelled.
  void DidFailLoad(int code, str description);
  // Loading started or finished. The cancel button is a GTK widget over the
  // page, which redraws itself: only the notice is counted.
  void WebViewLoaded() { ++mLoadNotifications; }
  int GetLoadNotifications() const { return mLoadNotifications; }

 private:
  // The button itself belongs to the page (web::AddButton); the delegate
  // keeps what it was made with.
  struct TCancelButton {
    bool made = false;
    str label;
    TRect rect;
  };

  THTMLHostData* mHtmlHostData;
  bool mCancelWasPressed = false;
  TCancelButton mCancelButton;
  TWebView* mWebView;
  int mLoadNotifications = 0;
};

// The application's About box, filled from the bundle information. There is
// no interface file on Linux to hold an image and a text view: the box keeps
// its title and marked-up text, and the desktop's About dialog shows them.
class TAboutWindow {
 public:
  // Title and text from the display name (else the bundle name), the
  // version ("0.0.0.0" when empty) and the copyright.
  void AwakeFromNib(str displayName, str bundleName, str version, str copyright);
  str GetTitle() const { return mTitle; }
  // The box's marked-up text.
  str GetText() const { return mText; }
  // The text without mark-up, one line per paragraph.
  str GetPlainText() const;

  // Fills the box from the application's information and shows it over the
  // game (logged as well). False when no box could be shown.
  static bool ShowForApplication();

 private:
  str mTitle;
  str mText;
};

}  // namespace LS50
