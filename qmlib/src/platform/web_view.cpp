/*
 * Runs web pages in a window over the game and fills the About box. TWebView makes its page on
 * first need, hands it HTML or an address, and passes the page's load and button reports on to its
 * delegate. HtmlWebFrameDelegate turns those reports into state that its owner polls: a notice
 * count and a cancelled flag, which a failed load sets as well. TAboutWindow builds marked-up
 * text, strips it again for plain output, and falls back to a message box when the About dialog is
 * not shown.
 */
#include "platform/web_view.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/services/platform.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/event.h"
#include "platform/host/host.h"
#include "platform/platform_data.h"

namespace LS50 {

namespace {
enum { kCancelButtonId = 1 };
}

TWebView::~TWebView() { web::DestroyPage(mPage); }

bool TWebView::MakePage() {
  // Every caller may ask again: an existing page is kept, and a failed attempt leaves mPage null,
  // so the next call tries once more.
  if (mPage) return true;
  std::string reason;
  if (!web::Available(&reason)) return false;
  mPage = web::CreatePage(this);
  return mPage != nullptr;
}

bool TWebView::LoadHTMLString(str html, str baseUrl) {
  if (!MakePage()) {
    Trace(str::Printf("TWebView: page %s not loaded: no web engine here", baseUrl.c_str()));
    return false;
  }
  web::LoadHtml(mPage, html.c_str(), baseUrl.c_str());
  return true;
}

bool TWebView::LoadURL(str address) {
  const char* text = address.c_str();
  const bool internet = strncasecmp(text, "http://", 7) == 0 || strncasecmp(text, "https://", 8) == 0;
  const bool own = strncasecmp(text, "qmasset://game/", 15) == 0;
  if (!internet && !own) {
    Trace(str::Printf("TWebView: page %s not loaded: not a web address", text));
    return false;
  }
  if (MakePage()) {
    web::LoadUrl(mPage, text);
    return true;
  }
  TPlatform* platform = TPlatform::GetInstance();
  // Only http(s) addresses are handed over; a qmasset address means something to the page engine
  // alone, so without one it falls through to the failure below.
  if (internet && platform && platform->OpenURL(address)) {
    Trace(str::Printf("TWebView: %s opened in the desktop's browser (no web engine here)", text));
    return true;
  }
  Trace(str::Printf("TWebView: page %s not loaded: no web engine here", text));
  return false;
}

void TWebView::Show(bool shown) {
  if (MakePage()) web::Show(mPage, shown, true);
}

void TWebView::OnLoadStarted() {
  if (mDelegate) mDelegate->WebViewLoaded();
}
// Start and finish both land in the same counter, so one load that succeeds adds 2.
void TWebView::OnLoadFinished() {
  if (mDelegate) mDelegate->WebViewLoaded();
}
void TWebView::OnLoadFailed(int code, const std::string& description) {
  if (mDelegate) mDelegate->DidFailLoad(code, str(description.c_str()));
}
void TWebView::OnButton(int id) {
  if (mDelegate && id == kCancelButtonId) mDelegate->CancelWasPressed();
}

bool TWebView::HandleEvent(const TEvent& event) {
  return event.type == kEventKeyDown || event.type == kEventKeyUp || event.type == kEventChar;
}

TRect HtmlWebFrameDelegate::CancelButtonRect(TPoint location, int alignment) {
  // Left wins over far left, and down over far down, when both are set. Location (300, 200) with
  // kAlignLeft | kAlignDown moves to (240, 220) and gives the rectangle 240, 220, 360, 260.
  if (alignment & kAlignLeft) location.x -= 60;
  else if (alignment & kAlignFarLeft) location.x -= 120;
  if (alignment & kAlignDown) location.y += 20;
  else if (alignment & kAlignFarDown) location.y += 40;
  return TRect(location.x, location.y, location.x + 120, location.y + 40);
}

void HtmlWebFrameDelegate::MakeCancelButton(str label, TPoint location, int alignment) {
  const TRect rect = CancelButtonRect(location, alignment);
  mCancelButton.rect = rect;
  mCancelButton.label = label;
  mCancelButton.made = true;
  // The record above is filled first and stays even when no page can be made, so HasCancelButton
  // tells that a button was asked for, not that one is on screen.
  if (mWebView && mWebView->MakePage())
    web::AddButton(mWebView->GetPage(), kCancelButtonId, label.c_str(), rect.left, rect.top, rect.Width(),
                   rect.bottom - rect.top);
}

void HtmlWebFrameDelegate::DidFailLoad(int code, str description) {
  if (code == kCancelledLoad) return;
  Trace(str::Printf("Web page failed to load (%d): %s", code, description.c_str()));
  // The player needs the pointer to answer the alert.
  TDisplay* display = host::GetHost() ? TDisplay::GetInstance() : nullptr;
  // Read before the cursor is shown, or the restore after the alert would always find it visible.
  // Without a host, display is null and the cursor is left alone.
  const bool visible = display && display->IsCursorVisible();
  if (display) display->ShowCursor(true);
  web::ShowAlert(description.c_str(), "");
  // Put back as it was, not hidden: a movie that showed the pointer would lose it.
  if (display) display->ShowCursor(visible);
  // From here HasUserPressedCancel answers true, so code that polls it leaves a failed page the
  // same way as a cancelled one.
  mCancelWasPressed = true;
}

str TAboutWindow::GetPlainText() const {
  std::string plain;
  const char* p = mText.c_str();
  while (*p) {
    if (*p != '<') {
      plain += *p++;
      continue;
    }
    const char* end = std::strchr(p, '>');
    // A "<" that is never closed ends the text; what follows it is dropped.
    if (!end) break;
    // No line break is written before the first text. "<h2>Game</h2><p>Version 1.2<p>Owner"
    // becomes "Game", "Version 1.2" and "Owner" on three lines.
    if (std::strncmp(p, "<p>", 3) == 0 && !plain.empty()) plain += '\n';
    p = end + 1;
  }
  return str(plain.c_str());
}

bool TAboutWindow::ShowForApplication() {
  TAboutWindow about;
  about.AwakeFromNib(GetBundleDisplayName(), GetBundleName(), GetBundleVersion(), GetBundleCopyright());
  const str text = about.GetPlainText();
  std::string line = text.c_str();
  // Line breaks become spaces so that the log entry stays on one line.
  for (char& c : line)
    if (c == '\n') c = ' ';
  Trace(str::Printf("About %s: %s", about.GetTitle().c_str(), line.c_str()));
  const str version = GetBundleVersion();
  const std::string versionText = std::string("Version ") + (version.ByteLength() != 0 ? version.c_str() : "0.0.0.0");
  // GTK's About dialog centres name, version and copyright itself and takes
  // no marked-up text; a Linux program has no icon of its own, so the
  // desktop's picture for games stands for it.
  if (web::ShowAboutWindow(about.GetTitle().c_str(), versionText, GetBundleCopyright().c_str(), {}, 0, 0))
    return true;
  return ShowPlayerMessage(about.GetTitle(), text);
}

void TAboutWindow::AwakeFromNib(str displayName, str bundleName, str version, str copyright) {
  mTitle = displayName.ByteLength() != 0 ? displayName : bundleName;
  const str versionText = str("Version ") + (version.ByteLength() != 0 ? version : str("0.0.0.0"));
  mText = str::Printf("<center><h2><b>%s</b></h2><p>%s<p>%s</center>", mTitle.c_str(), versionText.c_str(),
                      copyright.c_str());
}

}  // namespace LS50
