#pragma once
// The cross-sell window: presents the studio's other games. The layout comes
// from a window script; an XML file ("xsell/xsell.xml" unless the style key
// "config" names another) lists the games, whose descriptions and link texts
// fill the text windows "descrip1".. and whose pages open on request.
// Scripts reach it through the globals SetupXSell and LaunchGameLink, bound
// to the last cross-sell window made (xsell_window_lua.cpp). Registered as
// the window kind "XSellWindow". Main thread only.

#include "ui/window.h"

namespace LS50 {

class TXSellWindow : public TWindow {
 public:
  enum { kGameSlots = 7 };

  TXSellWindow();
  ~TXSellWindow() override;

  str GetClassName() const override { return "TXSellWindow"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  void Init(TWindowStyle& style) override;

  static void* Create() { return static_cast<TWindow*>(new TXSellWindow); }
  static TClassId ClassId() { return &Create; }

  // Fills the window from the configuration file; answers the number of
  // games taken (at most kGameSlots).
  int SetupXSell();
  // 0 opens the site link, 1 to 7 the link of that game; only web addresses
  // are opened. False when nothing was opened.
  bool LaunchGameLink(int index);
  // "" for an index out of range.
  str GetLink(int index) const;
  const str& GetConfigName() const { return mConfig; }
  bool IsPositionInParent() const { return mPositionInParent; }

  // The text of a game's slot: its description and, with a link text, the
  // mark-up of a link that presses the slot's button.
  static str MakeGameText(const str& description, const str& linkText, const str& color, int slot);
  // Six hexadecimal digits, else the default link colour "003cff".
  static str LinkColor(const str& color);

 private:
  void CentreWindow(const str& name);

  str mGameLinks[kGameSlots];
  str mSiteLink;
  str mConfig;
  // Style "autoexpand"; centring always works in the parent's coordinates.
  bool mPositionInParent = false;
};

}  // namespace LS50
