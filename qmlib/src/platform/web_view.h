#pragma once
// The web view, its page-load delegate and the About box. This platform has
// no web engine: a web view hands a web address to the desktop's browser,
// loads nothing else (one log line) and shows black; what does not need the
// engine (key swallowing, the cancel button's place, load-failure handling,
// the About text) works as it would with one. The About box is the
// desktop's message box. Main thread only.

#include "core/base/rect.h"
#include "core/base/str.h"

namespace LS50 {

struct TEvent;

// A view in which a page would run over the game.
class TWebView {
 public:
  explicit TWebView(const TRect& frame) : mFrame(frame) {}

  // False: there is no web engine to run the page.
  bool LoadHTMLString(str html, str baseUrl);
  // A web address opens in the desktop's browser (TPlatform::OpenURL);
  // anything else is logged and not loaded. True when it was handed over.
  bool LoadURL(str address);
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
  TRect mFrame;
};

class HtmlWebFrameDelegate;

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

  HtmlWebFrameDelegate(THTMLHostData* hostData, TWebView* webView) : mHtmlHostData(hostData), mWebView(webView) {}

  // Places the 120 x 40 cancel button at the location moved by the flags.
  void MakeCancelButton(str label, TPoint location, int alignment);
  static TRect CancelButtonRect(TPoint location, int alignment);
  bool HasCancelButton() const { return mHasCancelButton; }
  str GetCancelLabel() const { return mCancelLabel; }
  TRect GetCancelRect() const { return mCancelRect; }

  void CancelWasPressed() { mCancelWasPressed = true; }
  bool HasUserPressedCancel() const { return mCancelWasPressed; }
  // A failed load: logged (in place of an alert) and cancelled, unless the
  // load was itself cancelled.
  void DidFailLoad(int code, str description);

 private:
  THTMLHostData* mHtmlHostData;
  bool mCancelWasPressed = false;
  bool mHasCancelButton = false;
  str mCancelLabel;
  TRect mCancelRect;
  TWebView* mWebView;
};

// The application's About box, filled from the bundle information.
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
