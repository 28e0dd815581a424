#include "platform/web_view.h"

#include "core/services/platform.h"
#include "platform/event.h"

namespace LS50 {

bool TWebView::LoadHTMLString(str /*html*/, str baseUrl) {
  Trace(str::Printf("TWebView: page %s not loaded: no web engine on this platform", baseUrl.c_str()));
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

void TAboutWindow::AwakeFromNib(str displayName, str bundleName, str version, str copyright) {
  mTitle = displayName.ByteLength() != 0 ? displayName : bundleName;
  const str versionText = str("Version ") + (version.ByteLength() != 0 ? version : str("0.0.0.0"));
  mText = str::Printf("<center><h2><b>%s</b></h2><p>%s<p>%s</center>", mTitle.c_str(), versionText.c_str(),
                      copyright.c_str());
}

}  // namespace LS50
