/*
 * Runs the player selection dialog together with Lua: C++ builds a script call that carries the
 * user names, and the script's side shows them. The player picked is read back from the toggle
 * state of the child buttons, whose numbers double as user indexes. The Lua globals are tied to
 * this object from its constructor until its destructor. Fading goes through a spider that passes
 * the alpha to the child windows.
 */
#include "app/choose_player.h"

#include <string>

#include "widgets/dialog_lua.h"
#include "app/main_menu.h"
#include "app/options_window.h"
#include "base/settings.h"
#include "base/lua_literal.h"
#include "media/resource_manager.h"
#include "render/screen.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {

// Sets the text of the text windows it visits.
class TTextLabelSpider : public LS50::TWindowSpider {
 public:
  explicit TTextLabelSpider(const LS50::str& text) : mText(text) {}
  bool Visit(LS50::TWindow* window) override {
    if (LS50::TText* text = LS50::WindowCast<LS50::TText>(window)) text->SetText(mText);
    return true;
  }

 private:
  LS50::str mText;
};

}  // namespace

bool SetAlphaSpider::Visit(LS50::TWindow* window) {
  if (LS50::TText* text = LS50::WindowCast<LS50::TText>(window)) text->SetAlpha(mAlpha);
  if (LS50::TImage* image = LS50::WindowCast<LS50::TImage>(window)) image->SetAlpha(mAlpha);
  // A button gets a second spider with the same alpha, so that the texts and images inside it fade
  // along with the rest.
  if (LS50::WindowCast<LS50::TButton>(window)) {
    SetAlphaSpider children(mAlpha);
    window->ApplySpider(children);
  }
  return true;
}

TChoosePlayer::TChoosePlayer() : TFadingDialog(TResourceManager::Instance()->GetTexture("menu_1")) {
  RegisterChoosePlayerLua(this);
}

// Mends a crash: a script calling one of the globals after the dialog closed reached a deleted window.
TChoosePlayer::~TChoosePlayer() { ReleaseDialogLua(this); }

void TChoosePlayer::Init(LS50::TWindowStyle& style) {
  SetName(style.GetString("name", ""));
  RegisterChoosePlayerCloseLua(this);
  TFadingDialog::Init(style);
}

void TChoosePlayer::PostChildrenInit(LS50::TWindowStyle& style) {
  TFadingDialog::PostChildrenInit(style);
  // Comes after the base class has finished its own step, and before the clock restarts, so the
  // time this script takes is not counted in the fade.
  UpdatePlayerChoices();
  // The fade counts from the end of the set-up, not from Init.
  RestartClock();
}

bool TChoosePlayer::OnTimer() { return StepFade(TakeElapsed()); }

void TChoosePlayer::Draw() {
  SetAlpha(GetAlpha());
  TFadingDialog::Draw();
}

// For two users with the second one current, the call starts with 1, 2 and a table of both names.
// The count is the full number of users, while the table stops at kListedPlayers. Without settings
// it is -1, 0 and an empty table.
LS50::str TChoosePlayer::PlayerChoicesText() {
  TSettings* settings = TSettings::Instance();
  const int count = settings ? settings->GetNumUsers() : 0;
  std::string list = "{";
  // Mends: a name spliced in between bare quotes broke the Lua text, or ran
  // as Lua; each name goes in as a quoted literal.
  for (int i = 0; i < count && i < kListedPlayers; ++i)
    list += LuaStringLiteral(settings->GetUserName(i).c_str()) + ",";
  // The comma left after the last name is legal in a Lua table.
  list += "}";
  const int current = settings ? settings->GetCurrentUserIndex() : -1;
  return LS50::str::Printf("UpdatePlayerChoices( %d, %d, %s )", current, count, list.c_str());
}

void TChoosePlayer::FadeChildren(float alpha) {
  SetAlphaSpider spider(alpha);
  ApplySpider(spider);
}

void TChoosePlayer::UpdatePlayerChoices() { RunMainScript(PlayerChoicesText().c_str()); }

// Looks for children named button0, button1 and so on, and skips a missing one. The answer is 0
// both when the first is toggled and when none is.
int TChoosePlayer::GetCurrentSelectedUser() {
  for (int i = 0; i < kListedPlayers; ++i) {
    LS50::TWindow* window = FindChildWindow(LS50::str::Printf("button%d", i), -1);
    TMainMenu_Button* button = LS50::WindowCast<TMainMenu_Button>(window);
    if (button && button->GetToggleState()) return i;
  }
  return 0;
}

LS50::str TChoosePlayer::GetSelectedPlayerName() {
  TSettings* settings = TSettings::Instance();
  // The button number is used directly as a user index, which holds because PlayerChoicesText
  // lists the users from 0 in order.
  return settings ? settings->GetUserName(GetCurrentSelectedUser()) : LS50::str();
}

void TChoosePlayer::SetLabel2(LS50::str window, LS50::str text) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindow* screen = manager ? manager->GetScreen() : nullptr;
  // The search starts at the screen, not at this dialog, so a script can name a window outside it.
  // An unknown name changes nothing.
  LS50::TWindow* target = screen ? screen->FindChildWindow(window, -1) : nullptr;
  if (!target) return;
  TTextLabelSpider spider(text);
  target->ApplySpider(spider);
}
