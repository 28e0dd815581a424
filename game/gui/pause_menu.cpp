/*
 * Drives the pause panel as a chain of timed stages that Step advances on each timer tick. Opening
 * raises mSlide from 0 to its target, which lifts the panel and brings up the background, and then
 * fades the strip in. Closing runs the other way: StartClosing fades the strip out, its end starts
 * the slide down, and the end of the slide resumes the sounds and runs the script's CloseWindow().
 * Slider messages change the volumes live, and SaveVolumes, called from the script, stores them.
 * The script globals bound in the constructor and Init are released in the destructor.
 */
#include "gui/pause_menu.h"

#include "widgets/dialog_lua.h"
#include "widgets/locus_button.h"
#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "base/window_clock.h"
#include "core/base/task.h"
#include "core/script/message.h"
#include "core/script/window_script.h"
#include "core/services/prefs_db.h"
#include "gui/pause_glow.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"
#include "render/renderer.h"
#include "ui/button.h"
#include "ui/draw_scope.h"
#include "ui/image.h"
#include "ui/modal_window.h"
#include "ui/slider.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {

// Paired by index with kLevels: entry 0 is the sound slider, entry 1 the music slider, and
// OnMessage relies on the same order.
const char* const kSliders[2] = {"sfxlevelslider", "musiclevelslider"};
const char* const kLevels[2] = {"soundlevel", "musiclevel"};
const int kDefaultLevel = 750;
const int kEscape = 27;
const int kSoundGroup = 3;

void PlayGameSound(const char* id) {
  if (TSoundSystem* sound = TSoundSystem::Instance()) sound->PlaySound(id, false);
}

LS50::TModalWindow* TopModal() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  return manager ? manager->GetTopModal() : nullptr;
}

}  // namespace

TPauseMenu::TPauseMenu() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) {
    cursor->ForgetClickZone();
    cursor->HideAnyCursorText();
    cursor->ClearHand();
  }
  SetPosition(0, kTop);
  mBadge = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture("MMButton_0"));
  mBadge->mSpec = LS50::TDrawSpec(LS50::TVec2(0, 578), 1.0f, 1.0f, LS50::TDrawSpec::kUseCentre);
  mBadge->mSpec.centre = LS50::TVec2(0, 0);
  BindDialogGlobal(this, "ChangeOptionsAlpha", this, &TPauseMenu::ChangeOptionsAlpha);
  BindDialogGlobal(this, "CloseMe", this, &TPauseMenu::CloseMe);
  BindDialogGlobal(this, "SaveVolumes", this, &TPauseMenu::SaveVolumes);
  if (LS50::TModalWindow* modal = TopModal()) modal->SetDefaultFocus(this);
}

TPauseMenu::~TPauseMenu() {
  // Every global it bound, not only "CloseMe": a script calling one left
  // behind would reach this deleted window. A name another window rebound
  // since stays.
  ReleaseDialogLua(this);
}

void TPauseMenu::Init(LS50::TWindowStyle& style) {
  SetTimer(13, LS50::TAnimTask::kRelative);
  // Makes OnKeyUp eat the first Escape release after opening instead of closing the panel.
  bSwallowEscape = true;
  SetName(style.GetString("name", ""));
  mBackground = LS50::WindowCast<LS50::TImage>(GetParent());
  FindStrip();
  if (mBackground) mBackground->SetAlpha(0);
  SetStripAlpha(0);
  PlayGameSound("pause");
  // Needs the name set above: a window named "x" gets the global "Close_x".
  BindDialogGlobal(this, (LS50::str("Close_") + GetName()).c_str(), this, &TPauseMenu::CloseMe);
  LS50::TWindow::Init(style);
}

void TPauseMenu::FindStrip() {
  LS50::TWindow* parent = GetParent();
  LS50::TWindow* grandparent = parent ? parent->GetParent() : nullptr;
  if (grandparent) mStrip = LS50::WindowCast<LS50::TImage>(grandparent->FindChildWindow("poloska pausi", -1));
}

void TPauseMenu::PostChildrenInit(LS50::TWindowStyle& style) {
  LS50::TWindow::PostChildrenInit(style);
  // Mends: a strip described after the panel, not found yet by Init, stood
  // at full alpha from the start and never faded.
  if (!mStrip) {
    FindStrip();
    SetStripAlpha(mStripAlpha);
  }
  // With the default target of 1 and bSliding true, the first tick starts the rise without any
  // script call.
  mSlide = 0;
  if (mBackground) mBackground->SetAlpha(0);
  mLastTime = WindowClockTime(this);
  ShowProfileToggles(this);
  LS50::TPrefsDB* prefs = ProfilePrefs();
  const int user = prefs ? CurrentProfile(prefs) : -1;
  for (int i = 0; i < 2; ++i) {
    auto* slider = LS50::WindowCast<LS50::TSlider>(FindChildWindow(kSliders[i]));
    if (!slider) continue;
    const int level = prefs ? prefs->GetInt(kLevels[i], kDefaultLevel, user) : kDefaultLevel;
    // Levels are stored in thousandths: 750 puts the slider at 0.75.
    slider->SetValue(float(level) / 1000.0f, true);
  }
  if (auto* music = LS50::WindowCast<LS50::TSlider>(FindChildWindow(kSliders[1]))) mMusic.Reset(music->GetValue());
}

void TPauseMenu::ChangeOptionsAlpha(float target) {
  mSlideTarget = target;
  bSliding = true;
}

void TPauseMenu::SaveVolumes() { SaveSliderLevels(this, kSliders, kLevels, 2); }

void TPauseMenu::StartClosing(bool withGlow) {
  // Once closing, another Escape or click would play "unpause" again and
  // start the finished strip fade-out over.
  if (IsClosing()) return;
  // A fade-in still running would cancel the fade-out, as Step applies both at the same speed.
  bStripIn = false;
  bStripOut = true;
  PlayGameSound("unpause");
  bSwallowEscape = false;
  // CloseMe stops here: the glow binds its own "ClosePauseGlow", so a script can fade it
  // separately.
  if (!withGlow) return;
  LS50::TModalWindow* modal = TopModal();
  if (auto* glow = LS50::WindowCast<TPauseGlow>(modal ? modal->FindChildWindow("pauseglow", -1) : nullptr))
    glow->Close();
}

void TPauseMenu::SetStripAlpha(float alpha) {
  // Recorded even without a strip, because Step runs its fades off this value; closing would
  // otherwise never reach the slide down.
  mStripAlpha = alpha;
  if (!mStrip) return;
  mStrip->SetAlpha(alpha);
  TWindowFader fader(alpha);
  mStrip->ApplySpider(fader);
}

bool TPauseMenu::OnTimer() {
  Step(TakeWindowElapsed(this, &mLastTime));
  return true;
}

void TPauseMenu::Step(float dt) {
  if (bSliding) {
    if (mSlide < mSlideTarget) {
      // The clamp makes mSlide land exactly on the target, which the equality tests below depend
      // on: ticks of 0.1 s give 0.4, 0.8, 1.
      mSlide = std::min(mSlideTarget, mSlide + dt * kSpeed);
      if (mSlide == mSlideTarget) bStripIn = true;
    } else if (mSlide > mSlideTarget) {
      mSlide = std::max(mSlideTarget, mSlide - dt * kSpeed);
    }
    if (mSlide == mSlideTarget) {
      bSliding = false;
      if (bClosing) {
        if (TSoundSystem* sound = TSoundSystem::Instance()) sound->PauseAll(false);
        TAmbientSystem::Instance()->SetPause(false);
        LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
        if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr)
          script->DoLuaString("CloseWindow()");
      }
    }
    // The panel sits 142 pixels down at slide 0, 71 at 0.5 and 0 at 1.
    SetPosition(0, int(kTop - kTop * mSlide));
    if (mBackground) mBackground->SetAlpha(mSlide);
  }
  if (bStripIn) {
    float alpha = mStripAlpha + dt * kSpeed;
    if (alpha >= 1.0f) alpha = 1.0f, bStripIn = false;
    SetStripAlpha(alpha);
  } else if (!bStripOut) {
    // The glide waits while the strip fades; a slider moved meanwhile only sets its target.
    mMusic.Step(dt);
  }
  if (bStripOut) {
    float alpha = mStripAlpha - dt * kSpeed;
    if (alpha <= 0) {
      alpha = 0;
      bStripOut = false;
      bSliding = true;
      mSlideTarget = 0;
      // Set on the tick that clears bStripOut, so IsClosing stays true throughout and the end of
      // the slide knows to close the dialog.
      bClosing = true;
    }
    SetStripAlpha(alpha);
  }
}

bool TPauseMenu::OnMessage(LS50::TMessage* message) {
  if (message->mType != LS50::TMessage::kSliderValChanged) return false;
  auto* slider = LS50::WindowCast<LS50::TSlider>(FindChildWindow(message->mName));
  if (!slider) return false;
  if (message->mName == kSliders[0]) {
    SetSoundGroupVolume(kSoundGroup, slider->GetValue());
    ReapplySoundVolumes();
    return true;
  }
  if (message->mName == kSliders[1]) {
    mMusic.SetTarget(slider->GetValue());
    return true;
  }
  return false;
}

bool TPauseMenu::OnMouseDown(LS50::TPoint point) {
  if (point.x >= 18 && point.x < 321 && point.y >= 12 && point.y < 48) {
    bDragging = true;
    mPress = point;
    if (LS50::TModalWindow* modal = TopModal()) modal->AddMouseOverWindow(this);
    return true;
  }
  StartClosing(true);
  return false;
}

bool TPauseMenu::OnMouseMove(LS50::TPoint point) {
  if (!bDragging) return false;
  const LS50::TRect& r = GetRect();
  // mPress stays the point first grabbed: a press at x 100 moved to 110 shifts the window by 10,
  // which puts the cursor back at 100 in window coordinates.
  SetPosition(r.left + point.x - mPress.x, r.top + point.y - mPress.y);
  return true;
}

bool TPauseMenu::OnMouseUp(LS50::TPoint) {
  // Leaving and releasing end a drag the same way, so the mouse-over registration is undone in one
  // place.
  if (bDragging) OnMouseLeave();
  return true;
}

bool TPauseMenu::OnMouseLeave() {
  if (!bDragging) return false;
  bDragging = false;
  if (LS50::TModalWindow* modal = TopModal()) modal->RemoveMouseOverWindow(this);
  return true;
}

bool TPauseMenu::OnKeyUp(int key) {
  if (key != kEscape) return false;
  if (bSwallowEscape) {
    bSwallowEscape = false;
  } else {
    StartClosing(true);
  }
  return true;
}

void TPauseMenu::Draw() {
  LS50::T2dScopeIfNeeded scope;
  if (!scope.IsActive()) return;
  mBadge->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
