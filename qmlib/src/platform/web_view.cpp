#include "platform/web_view.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/services/platform.h"
#include "platform/application.h"
#include "platform/event.h"
#include "platform/platform_data.h"

namespace LS50 {

bool TWebView::LoadHTMLString(str /*html*/, str baseUrl) {
  Trace(str::Printf("TWebView: page %s not loaded: no web engine on this platform", baseUrl.c_str()));
  return false;
}

bool TWebView::LoadURL(str address) {
  const char* text = address.c_str();
  const bool web = strncasecmp(text, "http://", 7) == 0 || strncasecmp(text, "https://", 8) == 0;
  TPlatform* platform = TPlatform::GetInstance();
  if (web && platform && platform->OpenURL(address)) {
    Trace(str::Printf("TWebView: %s opened in the desktop's browser (no web engine here)", text));
    return true;
  }
  if (!web) Trace(str::Printf("TWebView: page %s not loaded: no web engine on this platform", text));
  return false;
}

bool TWebView::HandleEvent(const TEvent& event) {
  return event.type == kEventKeyDown || event.type == kEventKeyUp || event.type == kEventChar;
}

TRect HtmlWebFrameDelegate::CancelButtonRect(TPoint location, int alignment) {
  if (alignment & kAlignLeft) location.x -= 60;
  else if (alignment & kAlignFarLeft) location.x -= 120;
  if (alignment & kAlignDown) location.y += 20;
  else if (alignment & kAlignFarDown) location.y += 40;
  return TRect(location.x, location.y, location.x + 120, location.y + 40);
}

void HtmlWebFrameDelegate::MakeCancelButton(str label, TPoint location, int alignment) {
  mCancelRect = CancelButtonRect(location, alignment);
  mCancelLabel = label;
  mHasCancelButton = true;
}

void HtmlWebFrameDelegate::DidFailLoad(int code, str description) {
  if (code == kCancelledLoad) return;
  Trace(str::Printf("Web page failed to load (%d): %s", code, description.c_str()));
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
    if (!end) break;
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
  for (char& c : line)
    if (c == '\n') c = ' ';
  Trace(str::Printf("About %s: %s", about.GetTitle().c_str(), line.c_str()));
  return ShowPlayerMessage(about.GetTitle(), text);
}

void TAboutWindow::AwakeFromNib(str displayName, str bundleName, str version, str copyright) {
  mTitle = displayName.ByteLength() != 0 ? displayName : bundleName;
  const str versionText = str("Version ") + (version.ByteLength() != 0 ? version : str("0.0.0.0"));
  mText = str::Printf("<center><h2><b>%s</b></h2><p>%s<p>%s</center>", mTitle.c_str(), versionText.c_str(),
                      copyright.c_str());
}

}  // namespace LS50
