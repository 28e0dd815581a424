#include "ui/xsell_window.h"

#include <cctype>

#include <strings.h>

#include "core/services/platform.h"
#include "core/files/xml_document.h"
#include "ui/text_window.h"
#include "ui/window_style.h"

namespace LS50 {

// The script functions' binding (xsell_window_lua.cpp).
void BindXSellFunctions(TXSellWindow* window);
void UnbindXSellFunctions(TXSellWindow* window);

namespace {

str Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? str(value) : str();
}

bool IsWebAddress(const str& link) {
  const char* text = link.c_str();
  return strncasecmp(text, "http://", 7) == 0 || strncasecmp(text, "https://", 8) == 0;
}

}  // namespace

TXSellWindow::TXSellWindow() : mConfig("xsell/xsell.xml") { BindXSellFunctions(this); }

TXSellWindow::~TXSellWindow() { UnbindXSellFunctions(this); }

void TXSellWindow::Init(TWindowStyle& style) {
  TWindow::Init(style);
  mConfig = style.GetString("config", "xsell/xsell.xml");
  mPositionInParent = style.GetBool("autoexpand", false);
}

str TXSellWindow::LinkColor(const str& color) {
  const char* text = color.c_str();
  bool hex = color.ByteLength() == 6;
  for (int i = 0; hex && i < 6; ++i) hex = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
  // Only hexadecimal digits reach the mark-up: the value sits in quotes there.
  return hex ? color : str("003cff");
}

str TXSellWindow::MakeGameText(const str& description, const str& linkText, const str& color, int slot) {
  if (linkText.ByteLength() == 0) return description;
  // The mark-up's link tag: a click on the text presses the named button.
  return description + str::Printf(" <u><font color=\"%s\"><a id='xsellbutton%d'>", LinkColor(color).c_str(), slot) +
         linkText + str("</a></font></u>");
}

int TXSellWindow::SetupXSell() {
  int games = 0;
  TiXmlDocument document;
  const TiXmlElement* root = document.LoadFile(mConfig) ? document.RootElement() : nullptr;
  if (root && str(root->Value()) == str("xsell")) {
    for (const TiXmlElement* game = root->FirstChildElement("gameinfo"); game && games < kGameSlots;
         game = game->NextSiblingElement("gameinfo")) {
      const int slot = ++games;
      if (TText* text = WindowCast<TText>(FindChildWindow(str::Printf("descrip%d", slot), -1))) {
        text->SetText(MakeGameText(Attribute(game, "description"), Attribute(game, "linktext"),
                                   Attribute(game, "color"), slot));
      }
      mGameLinks[slot - 1] = Attribute(game, "link");
    }
    if (const TiXmlElement* site = root->FirstChildElement("sitelink")) {
      mSiteLink = Attribute(site, "link");
    } else if (TWindow* gameSite = FindChildWindow("gamesite", -1)) {
      gameSite->ClearFlags(kWindowVisible);
    }
    if (const TiXmlElement* centre = root->FirstChildElement("centertext")) {
      if (TText* text = WindowCast<TText>(FindChildWindow("centertext1", -1))) text->SetText(Attribute(centre, "text1"));
      if (TText* text = WindowCast<TText>(FindChildWindow("centertext2", -1))) text->SetText(Attribute(centre, "text2"));
    }
  }
  for (int k = games + 1; k <= kGameSlots + 1; ++k) {
    if (TWindow* w = FindChildWindow(str::Printf("descrip%d", k), -1)) w->ClearFlags(kWindowVisible);
    if (TWindow* w = FindChildWindow(str::Printf("xsellbutton%d", k), -1)) w->ClearFlags(kWindowVisible);
  }
  // Layouts give these windows' centres as their positions.
  for (int k = 1; k <= kGameSlots; ++k) CentreWindow(str::Printf("xsellbutton%d", k));
  CentreWindow("sitelogo");
  CentreWindow("quillmarklogo");
  CentreWindow("gamesite");
  return games;
}

void TXSellWindow::CentreWindow(const str& name) {
  TWindow* window = FindChildWindow(name, -1);
  if (!window) return;
  // The top-left corner in the parent's coordinates, with or without the
  // position-in-parent flag: a screen position set as a position would move
  // the window by its parent's offset.
  const TRect& rect = window->GetRect();
  window->SetPosition(rect.left - window->GetWidth() / 2, rect.top - window->GetHeight() / 2);
}

str TXSellWindow::GetLink(int index) const {
  if (index == 0) return mSiteLink;
  return index >= 1 && index <= kGameSlots ? mGameLinks[index - 1] : str();
}

bool TXSellWindow::LaunchGameLink(int index) {
  if (index < 0 || index > kGameSlots) {
    Trace(str::Printf("LaunchGameLink: no link %d", index));
    return false;
  }
  const str link = GetLink(index);
  // A link read from a file opens only as a web page, never as a local file or program.
  if (!IsWebAddress(link)) {
    Trace(str::Printf("LaunchGameLink: \"%s\" is not a web address; not opened", link.c_str()));
    return false;
  }
  TPlatform* platform = TPlatform::GetInstance();
  return platform && platform->OpenURL(link);
}

}  // namespace LS50
