/*
 * Fades a panel of game pictures in and out and opens a game's web page on a click. Init builds
 * the sprites and starts the timer; until then the null panel makes Update and the move and press
 * handlers return at once. After that two flags steer Update: bAppearing raises the opacity from
 * 0, and bClosing, set by the close button, lowers it until the window is finished.
 */
#include "extras/more_games.h"

#include "widgets/my_button.h"
#include "widgets/overlay_cursor.h"
#include "extras/desktop_files.h"
#include "render/draw_spec.h"
#include "render/renderer.h"

namespace {
struct TGame {
  const char* key;
  float x, y;
};
// The key names the picture and, with "_URL" added, the string holding the address: "more_ka"
// leads to "more_ka_URL". The order must match mEntries, as both are read with the same index.
const TGame kGames[8] = {{"more_ka", 224, 134}, {"more_ka_ce", 516, 134}, {"more_kb", 133, 324},
                         {"more_kc", 403, 308}, {"more_kd", 690, 317},    {"more_ob", 121, 488},
                         {"more_ob_2", 397, 488}, {"more_ob_2_ce", 652, 488}};

void ShowCursorText(const char* label) {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ShowCursorText(ExtrasString(label), false);
}
}  // namespace

void sMoreEntry::Init(const LS50::str& key, const LS50::TVec2& pos, const LS50::TSpritePtr& parent) {
  mPos = pos;
  mPicture = MakeExtrasSprite(key, 0, pos.x, pos.y);
  mHighlight = MakeExtrasSprite(key, 1, pos.x, pos.y);
  mHighlight->mSpec.alpha = 0.3f;
  mHighlight->mSpec.blendMode = 2;
  mHighlight->SetVisible(false);
  parent->AddChild(mPicture, false);
  parent->AddChild(mHighlight, false);
}

bool sMoreEntry::HitTest(LS50::TPoint point) {
  const LS50::TSprite* parent = mPicture->GetParent();
  // An entry without a parent counts as missed, which also puts its highlight out.
  const bool hit = parent && mPicture->HitTest(point, parent->mSpec, 200, -1);
  mHighlight->SetVisible(hit);
  return hit;
}

TMore::TMore() : TExtrasScreen(nullptr) {}

TMore::~TMore() = default;

void TMore::Init(LS50::TWindowStyle& style) {
  mCloseButton = AddButton(922, 40, "bh_close_0", "bh_close_1");
  // Stays off until Update has finished the fade in.
  mCloseButton->mEnabled = false;
  mPanel = MakeExtrasSprite("help", 0, 0, 0);
  mPanel->mSpec.alpha = 0;
  mBlackOverlay->mSpec.alpha = 0;
  for (int i = 0; i < 8; ++i) mEntries[i].Init(kGames[i].key, LS50::TVec2(kGames[i].x, kGames[i].y), mPanel);
  mTitle = LS50::TTextSprite::Create(600, 40, 0, "fonts/trajanpro.mvec", 30, LS50::TColor(1, 1, 1, 1), 0);
  mTitle->SetAlignment(5);
  mTitle->SetText(LS50::str("<outline color=\"322107\"size=1>") + ExtrasString("more_title") + "</outline>");
  mTitle->mSpec.matrix.SetPosition(LS50::TVec2(512, 100));
  mPanel->AddChild(mTitle, false);
  bAppearing = true;
  bClosing = false;
  // The frame's own fade is not used here: the panel fades instead.
  bFading = false;
  // Named with its class on purpose: a plain Init(style) would call this function again without
  // end.
  LS50::TWindow::Init(style);
  StartTimer();
}

void TMore::Update(float dt) {
  // Before Init the page is not built: a tick or an event then would reach null sprites.
  if (!mPanel) return;
  if (bAppearing) {
    // The overlay rises at half the panel's speed, so both arrive together: with dt 0.125, four
    // ticks bring the panel to 1 and the overlay to 0.5. A long tick may overshoot, hence the
    // exact values set below.
    if (mPanel->mSpec.alpha < 1) {
      mPanel->mSpec.alpha += 2 * dt;
      mBlackOverlay->mSpec.alpha += dt;
    }
    if (mPanel->mSpec.alpha >= 1) {
      mPanel->mSpec.alpha = 1;
      mBlackOverlay->mSpec.alpha = 0.5f;
      bAppearing = false;
      mCloseButton->mEnabled = true;
    }
  }
  if (bClosing) {
    if (mPanel->mSpec.alpha > 0) {
      mPanel->mSpec.alpha -= 2 * dt;
      // The close button is drawn apart from the panel's tree, so it has to be given the panel's
      // opacity here.
      mCloseButton->SetAlpha(mPanel->mSpec.alpha, true, true, true);
      mBlackOverlay->mSpec.alpha = mPanel->mSpec.alpha / 2;
    }
    if (mPanel->mSpec.alpha <= 0) {
      mPanel->mSpec.alpha = 0;
      mBlackOverlay->mSpec.alpha = 0;
      // Cleared before the call, so that a further tick cannot finish the window twice.
      bClosing = false;
      FinishClose();
    }
  }
}

void TMore::Draw() {
  TExtras2dScope scope;
  DrawExtrasTree(mBlackOverlay);
  DrawExtrasTree(mPanel);
  DrawButtons();
}

bool TMore::OnMouseMove(LS50::TPoint point) {
  if (!mPanel) return false;
  point = WindowPointToScreen(this, point);
  HoverButtons(point);
  for (sMoreEntry& entry : mEntries) {
    if (entry.HitTest(point)) {
      ShowCursorText("more_click_text");
      return true;
    }
    // Runs for each picture missed before the hit: over the third one, "notext" is set twice and
    // the click text last.
    ShowCursorText("notext");
  }
  return false;
}

bool TMore::OnMouseDown(LS50::TPoint point) {
  if (!mPanel) return false;
  point = WindowPointToScreen(this, point);
  if (mCloseButton->OnMouseUp(point)) {
    PlayClick();
    // Only starts the fade out; the window stays until Update has brought the panel to 0.
    bClosing = true;
  }
  for (int i = 0; i < 8; ++i) {
    // The first picture hit in table order wins, and the return below keeps one click from opening
    // two pages.
    if (!mEntries[i].HitTest(point)) continue;
    PlayClick();
    mLastOpened = ExtrasString(LS50::str(kGames[i].key) + "_URL");
    OpenWebAddress(mLastOpened);
    return true;
  }
  return false;
}

bool TMore::OnMouseUp(LS50::TPoint point) {
  ReleaseButtons(WindowPointToScreen(this, point));
  return false;
}
