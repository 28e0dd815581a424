/*
 * Runs a two-way choice dialog that fades in, takes a pick and fades out. The constructor builds
 * the picture tree at alpha 0 and aims the fade at 1; timer ticks then move mAlpha towards
 * mTargetAlpha and ApplyAlpha hands it to the parts. Mouse presses keep the two boxes and
 * mRegularSelected in step, and a press on OK goes through StoreChoice, which saves the choice and
 * calls CloseMe. CloseMe turns the fade round and sets mCloseAfterFade, so the window script is
 * asked to close the window when alpha has reached 0.
 */
#include "app/game_mode.h"

#include <algorithm>

#include "widgets/dialog_lua.h"
#include "app/options_window.h"
#include "base/settings.h"
#include "core/base/clock.h"
#include "core/base/task.h"
#include "core/files/string_table.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"
#include "gui/puzzle_buttons.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "ui/text_sprite.h"
#include "ui/window_manager.h"

using LS50::TDrawSpec;
using LS50::TVec2;

namespace {

// The channels are in 256ths: 222/256, 218/256 and 189/256, opaque.
const LS50::TColor kTextColour(0.8671875f, 0.8515625f, 0.73828125f, 1.0f);

// Top-left placement: explicit centre (0, 0).
void PlaceAt(const LS50::TSpritePtr& sprite, TVec2 position) {
  // Replaces the whole spec, so alpha or other spec values must be set after PlaceAt, as Setup
  // does.
  sprite->mSpec = TDrawSpec(position, 1.0f, 1.0f, TDrawSpec::kUseCentre);
  sprite->mSpec.centre = TVec2(0, 0);
}

TDrawSpec DefaultSpec() { return TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0); }

// Without a platform or a string table the label itself becomes the text, so the dialog can still
// be built.
LS50::str StringText(const char* label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : LS50::str(label);
}

void RunMainScript(const char* text) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr) script->DoLuaString(text);
}

// Label, top-left corner, box as left, top, right, bottom, and text size. Build uses just the
// differences of the box edges: gamemode_text gets a sprite 450 wide and 28 high, placed at (95,
// 103).
const struct {
  const char* label;
  float x, y;
  int box[4];
  int size;
} kTexts[] = {
    {"gamemode_title", 198, 21, {0, 0, 155, 26}, 26},
    {"gamemode_text", 95, 103, {0, 0, 450, 28}, 28},
    {"gamemode_regular", 132, 161, {0, 0, 115, 26}, 26},
    {"gamemode_regular_text", 105, 190, {0, 0, 280, 100}, 18},
    {"gamemode_expert", 134, 294, {0, 0, 100, 26}, 26},
    {"gamemode_expert_text", 105, 328, {0, 0, 280, 100}, 18},
};

}  // namespace

void TGameMode::sCheckBox::Setup(TVec2 point) {
  static const char* const kKeys[4] = {"checkbox_0", "checkbox_1", "checkbox_on", "checkbox_on2"};
  position = LS50::TVec3(point.x, point.y, 1);
  for (int i = 0; i < 4; ++i) {
    sprites[i] = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture(kKeys[i]));
    PlaceAt(sprites[i], point);
    // Starts invisible like the rest of the dialog; ApplyAlpha raises the four sprites together,
    // so a change of state during a fade keeps the same opacity.
    sprites[i]->mSpec.alpha = 0;
  }
  checked = false;
  hover = false;
  Show(kOff);
}

void TGameMode::sCheckBox::Show(int sprite) {
  for (int i = 0; i < 4; ++i) sprites[i]->SetVisible(i == sprite);
}

// Tests the size of the given state's texture, since the four pictures may differ. The right and
// bottom edges are outside: a box at x 377 with a width of 30 takes 377 to 406. A sprite without a
// texture is not hit.
bool TGameMode::sCheckBox::HitTest(int sprite, LS50::TPoint point) const {
  const LS50::TTexturePtr& texture = sprites[sprite]->GetTexture();
  if (!texture) return false;
  const int x = int(position.x), y = int(position.y);
  const int w = int(texture->GetWidth()), h = int(texture->GetHeight());
  return x <= point.x && point.x < x + w && y <= point.y && point.y < y + h;
}

// Sets the state from code, without a pointer test. Hover is dropped, so the next mouse move finds
// out afresh whether the lit picture is due.
void TGameMode::sCheckBox::SetChecked(bool on) {
  if (checked == on) return;
  hover = false;
  checked = on;
  Show(on ? kOn : kOff);
}

bool TGameMode::sCheckBox::OnMouseDown(LS50::TPoint point) {
  // A checked box refuses the press, so clicking the chosen mode again cannot leave the pair with
  // neither box checked.
  if (checked || !HitTest(kOffHover, point)) return false;
  hover = false;
  checked = true;
  Show(kOn);
  return true;
}

// Returns whether the pointer is over the box. Entering is tested against the plain picture and
// staying against the lit one, the picture on show at the time; Show is called just on a change.
bool TGameMode::sCheckBox::OnMouseMove(LS50::TPoint point) {
  const int plain = checked ? kOn : kOff;
  const int lit = checked ? kOnHover : kOffHover;
  if (!hover) {
    if (!HitTest(plain, point)) return false;
    hover = true;
    Show(lit);
    return true;
  }
  if (HitTest(lit, point)) return true;
  hover = false;
  Show(plain);
  return false;
}

void TGameMode::sCheckBox::SetAlpha(float alpha) {
  for (auto& sprite : sprites) sprite->mSpec.alpha = alpha;
}

void TGameMode::sCheckBox::Draw() {
  for (auto& sprite : sprites) sprite->Draw(DefaultSpec(), -1);
}

void TGameMode::sHelpText::Build(const LS50::str& label, TVec2 where, const int area[4], int textSize,
                                 const LS50::TColor& textColour, int align, const LS50::str& font) {
  text = label;
  position = where;
  std::copy(area, area + 4, box);
  size = textSize;
  colour = textColour;
  alignment = align;
  const LS50::str file = LS50::str::Printf("fonts/%s.mvec", font.c_str());
  // The shadow shares this size, so both texts are laid out in the same box.
  const int width = box[2] - box[0], height = box[3] - box[1];
  auto front = LS50::TTextSprite::Create(width, height, 0, file, size, colour, 0);
  front->SetText(text);
  auto shadow = LS50::TTextSprite::Create(width, height, 0, file, size, LS50::TColor(0, 0, 0, 1), -1);
  PlaceAt(shadow, TVec2(2, 2));
  shadow->SetAlignment(alignment);
  shadow->SetText(text);
  // As a child the shadow is placed relative to the front text: with the front at (198, 21), its
  // offset (2, 2) puts it at (200, 23).
  front->AddChild(shadow, false);
  PlaceAt(front, position);
  front->SetLayer(2, false);
  sprite = front;
}

TGameMode::TGameMode() {
  mOkButton.reset(new TPuzzle_Button(185, 455, "b_sm1", "b_sm2", "ok", "white", TVec2(39, 6)));
  mOkButton->SetAlpha(0, true, true, true);
  mBackground = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture("menu_1"));
  PlaceAt(mBackground, TVec2(0, 0));
  mRegularBox.reset(new sCheckBox);
  mRegularBox->Setup(TVec2(377, 204));
  // Must agree with mRegularSelected, which is set to true below.
  mRegularBox->SetChecked(true);
  mExpertBox.reset(new sCheckBox);
  mExpertBox->Setup(TVec2(377, 337));
  const TVec2 pictures[2] = {TVec2(89, 125), TVec2(89, 258)};
  for (int i = 0; i < 2; ++i) {
    mModePictures[i] = LS50::TSprite::Create(1, TResourceManager::Instance()->GetTexture("gamemode"));
    PlaceAt(mModePictures[i], pictures[i]);
    // Pictures and texts hang on the background, so Draw reaches them through it and ApplyAlpha
    // sets no alpha on them directly. The boxes and the button stand apart and need both calls.
    mBackground->AddChild(mModePictures[i], false);
  }
  for (const auto& entry : kTexts) {
    mTexts.emplace_back();
    mTexts.back().Build(StringText(entry.label), TVec2(entry.x, entry.y), entry.box, entry.size, kTextColour, 0,
                        "trajanpro");
    mBackground->AddChild(mTexts.back().sprite, false);
  }
  mBackground->mSpec.alpha = 0;
  mAlpha = 0;
  mTargetAlpha = 1;
  mFading = true;
  mCloseAfterFade = false;
  mRegularSelected = true;
  RegisterGameModeLua(this);
  mRefreshTask = new TTextureRefreshTask(this);
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(mRefreshTask);
}

TGameMode::~TGameMode() {
  // Taken off the platform's list before the delete, so the platform keeps no pointer to a dead
  // task.
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
  delete mRefreshTask;
  ReleaseDialogLua(this);
}

void TGameMode::Init(LS50::TWindowStyle& style) {
  SetTimer(13, LS50::TAnimTask::kRelative);
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  // Read before the first tick, so that tick measures the time since Init and not since the
  // clock's zero.
  mLastClock = clock ? uint32_t(clock->GetTime()) : 0;
  LS50::TWindow::Init(style);
}

// Leaves mCloseAfterFade alone: a close already asked for still follows at the end of the new
// fade.
void TGameMode::FadeTo(float alpha) {
  mFading = true;
  mTargetAlpha = alpha;
}

void TGameMode::CloseMe() {
  mFading = true;
  mTargetAlpha = 0;
  mCloseAfterFade = true;
}

void TGameMode::ApplyAlpha(float alpha) {
  mAlpha = alpha;
  mBackground->mSpec.alpha = alpha;
  mRegularBox->SetAlpha(alpha);
  mExpertBox->SetAlpha(alpha);
  mOkButton->SetAlpha(alpha, true, true, true);
}

bool TGameMode::OnTimer() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const uint32_t now = clock ? uint32_t(clock->GetTime()) : mLastClock;
  // Milliseconds to seconds. The unsigned difference stays right when the counter wraps: from
  // 0xFFFFFFF0 to 0x10 is 32 ms, 0.032 s. Without a clock it is 0 and the fade stands still.
  const float elapsed = float(now - mLastClock) / 1000.0f;
  mLastClock = now;
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  StepFade(elapsed);
  return true;
}

void TGameMode::StepFade(float elapsed) {
  if (!mFading) return;
  // Exact comparison works because the steps below clamp to the target. At 2 per second a full
  // fade takes half a second: from 0.98, a step of 0.016 s would give 1.012 and is cut to 1. The
  // next step then ends the fade.
  if (mAlpha == mTargetAlpha) {
    mFading = false;
    if (mCloseAfterFade) {
      // Cleared before the script runs, so one CloseMe leads to one CloseWindow call.
      mCloseAfterFade = false;
      RunMainScript("CloseWindow()");
    }
    ApplyAlpha(mAlpha);
  } else if (mAlpha < mTargetAlpha) {
    ApplyAlpha(std::min(mTargetAlpha, mAlpha + 2 * elapsed));
  } else {
    ApplyAlpha(std::max(mTargetAlpha, mAlpha - 2 * elapsed));
  }
}

void TGameMode::Draw() {
  if (!LS50::TRenderer::GetExisting()) return;
  LS50::T2dScopeIfNeeded scope;  // the window tree draws in 2D already
  mBackground->Draw(DefaultSpec(), -1);
  mOkButton->Draw();
  mRegularBox->Draw();
  mExpertBox->Draw();
}

void TGameMode::StoreChoice() {
  TSoundSystem::Instance()->PlaySoundOnce("coolbutton");
  TSettings* settings = TSettings::Instance();
  // Without preferences nothing is stored, but the dialog still closes.
  if (LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr) {
    const int user = prefs->GetInt("curuser", 0, LS50::TPrefsDB::kGlobal);
    prefs->SetInt("gamemode", mRegularSelected ? 0 : 1, user, true);
    TSettings::SaveAndSign();
  }
  CloseMe();
}

bool TGameMode::OnMouseDown(LS50::TPoint point) {
  if (mRegularBox->OnMouseDown(point)) {
    // One box's press clears the other, which makes the two a radio pair.
    mExpertBox->SetChecked(false);
    mRegularSelected = true;
  } else if (mExpertBox->OnMouseDown(point)) {
    mRegularBox->SetChecked(false);
    mRegularSelected = false;
  }
  if (mOkButton->OnMouseUp(point)) StoreChoice();
  return false;
}

bool TGameMode::OnMouseMove(LS50::TPoint point) {
  mLastPoint = TVec2(float(point.x), float(point.y));
  // Hovering feeds the button its press, so that the real press, passed on as OnMouseUp, can
  // complete the click.
  mOkButton->OnMouseDown(point);
  mRegularBox->OnMouseMove(point);
  mExpertBox->OnMouseMove(point);
  return false;
}

bool TGameMode::OnMouseUp(LS50::TPoint point) {
  mOkButton->OnMouseMove(point);
  return false;
}
