/*
 * Shows the bonus screen: five pictures that fade into each other behind a text panel, and buttons
 * that run scripts opening dialogs. The constructor builds everything and reads the player's
 * progress once, which decides whether the open or the locked button of each pair responds. Update
 * drives the fade, OnMouseDown starts the actions, and Draw paints the root's tree, the buttons
 * and the lock pictures in that order.
 */
#include "extras/bonus_menu.h"

#include "widgets/my_button.h"
#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "render/renderer.h"

namespace {
// One row for each text on the panel; the values go straight to sHelpText, while the label is
// first looked up through ExtrasString.
struct TMenuText {
  const char* label;
  float x, y;
  int right, bottom, size;
  float r, g, b;
  int align;
};
const TMenuText kTexts[] = {
    {"bonus_text1", 535, 261, 360, 100, 24, 1, 1, 1, 4},
    {"bonus_text2", 135, 560, 360, 160, 22, 1, 1, 1, 4},
    {"bonus_text3", 535, 560, 360, 160, 22, 1, 1, 1, 4},
    {"bonus_level", 700, 165, 400, 100, 32, 0.8f, 0.8f, 1, 5},
    {"bonus_guide", 300, 480, 300, 60, 32, 0.8f, 0.8f, 1, 5},
    {"extras_title_text", 700, 480, 300, 60, 32, 0.8f, 0.8f, 1, 5},
};
}  // namespace

TBonusMenu::TBonusMenu() : TExtrasScreen("ChangeHelpAlpha") {
  mCloseButton = AddButton(922, 40, "bh_close_0", "bh_close_1");
  // The open and locked buttons share one place, so exactly one of them may be enabled at a time;
  // ReadUnlocks sees to that.
  mBonusButton = AddButton(630, 320, "b_sm1", "b_sm2", "bonus_start", "white", LS50::TVec2(-5, 4));
  mBonusLockedButton = AddButton(630, 320, "b_sm0", "b_sm0", "bonus_start", "white", LS50::TVec2(-5, 4));
  mGuideButton = AddButton(240, 620, "b_sm1", "b_sm2", "game_guide", "white", LS50::TVec2(20, 4));
  mExtrasButton = AddButton(630, 620, "b_sm1", "b_sm2", "extras_button", "white", LS50::TVec2(20, 4));
  mExtrasLockedButton = AddButton(630, 620, "b_sm0", "b_sm0", "extras_button", "white", LS50::TVec2(20, 4));
  mRoot = MakeExtrasSprite("help", 0, 0, 0);
  mPanel = MakeExtrasSprite("extras_scr2.tex", 0, 92, 68);
  for (int i = 0; i < 5; ++i) {
    mCaseSprites[i] = MakeExtrasSprite(LS50::str::Printf("ext_case_%d.tex", i + 1).c_str(), 2, 119, 115);
    mCaseSprites[i]->mSpec.alpha = 0;
    mRoot->AddChild(mCaseSprites[i], false);
  }
  mCaseSprites[0]->mSpec.alpha = 1;
  mRoot->AddChild(mPanel, false);
  // Slots 5 and 6 hold the lock pictures. They take no part in the fade and are not children of
  // the root, so Draw paints them separately.
  mCaseSprites[5] = MakeExtrasSprite("b_locked", 5, 680, 302);
  mCaseSprites[6] = MakeExtrasSprite("b_locked", 5, 680, 602);
  for (const TMenuText& line : kTexts) {
    sHelpText text(ExtrasString(line.label), LS50::TVec2(line.x, line.y), 0, 0, line.right, line.bottom, line.size,
                   line.r, line.g, line.b, 1, line.align, false, "fonts/trajanpro.mvec", true);
    mPanel->AddChild(text.mTextSprite, false);
    mHelpTexts.push_back(text);
  }
  // Must come last: it uses the buttons and the lock pictures made above.
  ReadUnlocks();
}

TBonusMenu::~TBonusMenu() = default;

void TBonusMenu::ReadUnlocks() {
  // Without settings or a preferences store both answers stay "no" and both locks stay on.
  LS50::str finished("no"), finished2("no");
  TSettings* settings = TSettings::Instance();
  if (LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr) {
    // The current user's number is read from the global section and then selects whose progress is
    // read.
    const int user = prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal);
    finished = prefs->GetStr("isgamefinished", "no", user);
    finished2 = prefs->GetStr("isgamefinished2", "no", user);
  }
  const bool bonus = finished == LS50::str("yes"), extras = finished2 == LS50::str("yes");
  mBonusButton->mEnabled = bonus;
  mBonusLockedButton->mEnabled = !bonus;
  mCaseSprites[5]->SetVisible(!bonus);
  mExtrasButton->mEnabled = extras;
  mExtrasLockedButton->mEnabled = !extras;
  mCaseSprites[6]->SetVisible(!extras);
}

bool TBonusMenu::IsBonusOpen() const { return mBonusButton->mEnabled; }
bool TBonusMenu::AreExtrasOpen() const { return mExtrasButton->mEnabled; }

void TBonusMenu::Update(float dt) {
  // The counter restarts when a fade begins and keeps running through it. With dt in seconds, a
  // fade of 1 s leaves about 2 s of rest before the next, so pictures change about every 3 s.
  mCrossfadeTime += dt;
  if (!bCrossfading) {
    if (mCrossfadeTime > 3.0f) {
      bCrossfading = true;
      mCrossfadeTime = 0;
    }
    return;
  }
  mCrossfadeLeft -= dt;
  // Wraps after index 4, which keeps the lock pictures out of the cycle.
  const int next = mCurrentPicture == 4 ? 0 : mCurrentPicture + 1;
  if (mCrossfadeLeft >= 0) {
    // The two alphas add up to 1: with 0.3 left, the old picture has 0.3 and the new one 0.7.
    mCaseSprites[mCurrentPicture]->mSpec.alpha = mCrossfadeLeft;
    mCaseSprites[next]->mSpec.alpha = 1 - mCrossfadeLeft;
  } else {
    // A step rarely lands on zero, so the end values are set outright before the next round.
    mCaseSprites[mCurrentPicture]->mSpec.alpha = 0;
    mCaseSprites[next]->mSpec.alpha = 1;
    mCrossfadeLeft = 1.0f;
    bCrossfading = false;
    mCurrentPicture = next;
  }
}

bool TBonusMenu::OnMouseDown(LS50::TPoint point) {
  // The buttons' release test is called on the press, so actions start when the mouse goes down.
  // The tests do not stop at a hit: after CloseMe the other buttons are still asked, so this
  // object must outlive the call.
  if (mCloseButton->OnMouseUp(point)) {
    PlayClick();
    CloseMe();
  }
  if (mBonusButton->OnMouseUp(point)) {
    mBonusButton->OnMouseMove(point);
    PlayClick();
    RunScript("DoModal('scripts/mm_play_bonus_press.lua');");
  }
  if (mBonusLockedButton->OnMouseUp(point)) {
    PlayClick();
    RunScript("DoModal('scripts/bonus_error.lua');");
  }
  if (mExtrasButton->OnMouseUp(point)) {
    PlayClick();
    RunScript("DoModal('scripts/bonus.lua');");
    mExtrasButton->OnMouseMove(point);
  }
  if (mExtrasLockedButton->OnMouseUp(point)) {
    PlayClick();
    RunScript("DoModal('scripts/bonus_error.lua');");
  }
  if (mGuideButton->OnMouseUp(point)) {
    PlayClick();
    RunScript("DoModal('scripts/game_guide.lua');");
  }
  return false;
}

std::vector<TMyButton*> TBonusMenu::DrawOrder() const {
  return {mCloseButton, mBonusButton, mGuideButton, mExtrasButton, mExtrasLockedButton, mBonusLockedButton};
}

bool TBonusMenu::OnMouseUp(LS50::TPoint point) {
  // A release triggers no action here; it only passes the pointer's place to the buttons.
  for (TMyButton* button : DrawOrder()) button->OnMouseMove(point);
  return false;
}

void TBonusMenu::Draw() {
  // Declared first so that it lasts until the final sprite is drawn.
  TExtras2dScope scope;
  DrawExtrasTree(mRoot);
  for (TMyButton* button : DrawOrder()) button->Draw();
  // Drawn after the buttons so that the locks lie on top of them.
  DrawExtrasTree(mCaseSprites[5]);
  DrawExtrasTree(mCaseSprites[6]);
}

