/*
 * Runs the loading screen as a small state machine driven by OnTimer. The constructor builds the
 * sprites of the chosen mode under one root; groups are then added, and Start totals their files
 * and sets the timer. From there flags pass control along: fading in, working, fading out,
 * hand-over, with mode 2 waiting for a click between the work and the fade-out. Ticks change the
 * sprites' alphas and positions, and Draw paints what they left.
 */
#include "play/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "widgets/loading_card_art.h"
#include "widgets/studio_logo.h"
#include "core/base/time_source.h"
#include "media/sound_system.h"
#include "play/game_manager.h"
#include "media/resource_manager.h"
#include "render/texture.h"
#include "ui/draw_scope.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace {

// A full fade takes 1 / 1.5, about 0.67 seconds; the prompt of mode 2 rises at the same rate.
const float kFadeSpeed = 1.5f;  // per second, in and out
const float kLetterStep = 0.25f;  // seconds between the letters of mode 2

// The pictures are resource keys, as every picture of the game is.
LS50::TSpritePtr Picture(const char* name, int layer, float x, float y) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(name));
  PlaceTopLeft(sprite, x, y, 1);
  return sprite;
}

// Whether the resource groups name a picture for the key.
bool HasKey(const char* name) { return TResourceManager::Instance()->GetFileForKey(name).ByteLength() > 0; }

// The picture when the assets have it, else the string table's text,
// centred on (x, y).
LS50::TSpritePtr PictureOrCaption(const char* name, const LS50::str& text, int size, int layer, float x, float y) {
  if (HasKey(name)) return Picture(name, layer, x, y);
  LS50::TSpritePtr caption = CaptionSprite(text, size, layer, 600, size * 2, true);
  PlaceTopLeft(caption, x, y, 1);
  return caption;
}

// The string table's "loading", centred above the bar's place.
LS50::TSpritePtr LoadingCaption() {
  LS50::TSpritePtr caption = CaptionSprite(StringText("loading"), 28, 2, 600, 56, true);
  PlaceTopLeft(caption, 512, 630, 1);
  return caption;
}

}  // namespace

TLoadingScreen::TLoadingScreen(int mode) : mMode(mode) {
  SetName("Loading Screen");
  SetSize(1024, 768);
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  if (mode == 2)
    BuildAnimated();
  else
    BuildPlain(mode);
  // Layer 100 puts the fader above the pictures, which use layers 0 to 3. mFade starts at 1, so
  // the screen begins black.
  mFader = Picture("images/bgs/blackbg", 100, 0, 0);
  mFader->mSpec.alpha = mFade;
  mRoot->AddChild(mFader, false);
}

TLoadingScreen::~TLoadingScreen() = default;

void TLoadingScreen::BuildPlain(int mode) {
  if (mode == 1) {
    // No progress here. Pictures made at build time carry no lettering, so
    // the string table's caption stands in for it.
    mRoot->AddChild(Picture("images/loading/loading_bg_new", 0, 0, 0), false);
    if (!HasPicture("images/loading/loading_bg_new_text")) mRoot->AddChild(LoadingCaption(), false);
    return;
  }
  mProgressBar = Picture("images/loading/loading_ind", 3, 212, 664);
  // The bar is cropped to sourceRect, which Draw sets from GetBarWidth before each painting.
  mProgressBar->mSpec.flags |= LS50::TDrawSpec::kUseSourceRect;
  mRoot->AddChild(Picture("images/loading/loading_bg", 0, 0, 0), false);
  LS50::TSpritePtr title = Picture("images/loading/title", 1, 182, 40);
  if (!HasPicture("images/loading/title_text")) {
    // The game's title on the plate: build-time pictures carry no lettering.
    LS50::TSpritePtr text = CaptionSprite(StringText("app_title"), 34, 2, 660, 120, true);
    PlaceTopLeft(text, 330, 60, 1);
    title->AddChild(text, false);
  }
  mRoot->AddChild(title, false);
  mRoot->AddChild(LoadingCaption(), false);
  mRoot->AddChild(mProgressBar, false);
}

void TLoadingScreen::BuildAnimated() {
  mRoot->AddChild(Picture("images/loading/bg", 0, 0, 0), false);
  // The figures and their light, where the assets have them.
  static const struct {
    const char* name;
    float x, y;
  } kFigures[] = {{"images/loading/fog1", 0, 420},       {"images/loading/clair", 300, 80},
                  {"images/loading/violet_siluet", 120, 200}, {"images/loading/violet", 120, 200},
                  {"images/loading/butcher_siluet", 400, 180}, {"images/loading/butcher", 400, 180},
                  {"images/loading/undertaker_siluet", 680, 200}, {"images/loading/undertaker", 680, 200},
                  {"images/loading/hair1", 160, 220},    {"images/loading/hair2", 190, 230},
                  {"images/loading/hair3", 440, 200},    {"images/loading/hair4", 700, 220},
                  {"images/loading/hair5", 730, 230},    {"images/loading/light", 250, 0},
                  {"images/loading/light", 650, 0},      {"images/loading/fl_big_glow", 312, 560},
                  {"images/loading/wide_scr_top", 0, 0}, {"images/loading/wide_scr_bttm", 0, 688}};
  for (const auto& figure : kFigures) {
    // Art without a key is left out, so mFigures can be shorter than the table; Animate goes by
    // its size.
    if (!HasKey(figure.name)) continue;
    mFigures.push_back(Picture(figure.name, 1, figure.x, figure.y));
    mRoot->AddChild(mFigures.back(), false);
  }
  static const char* const kLetterNames[7] = {"images/loading/l", "images/loading/o", "images/loading/a",
                                              "images/loading/d", "images/loading/i", "images/loading/n",
                                              "images/loading/g"};
  const LS50::str word = StringText("loading_text");
  for (int i = 0; i < 7; ++i) {
    // The word has seven places: a five-letter word leaves the last two captions empty, and
    // letters past the seventh are dropped. The places run from x 392 to 632 in steps of 40,
    // evenly about 512, the middle of the screen.
    const LS50::str letter = i < word.Length() ? LS50::str(word.GetChar(i)) : LS50::str();
    mLetters[i] = PictureOrCaption(kLetterNames[i], letter, 40, 2, 392.0f + 40 * i, 700);
    mLetters[i]->mSpec.alpha = 0;
    mRoot->AddChild(mLetters[i], false);
  }
  mPrompt = PictureOrCaption("images/loading/click", StringText("click_to_continue_text"), 28, 2, 512, 640);
  mPrompt->mSpec.alpha = 0;
  mRoot->AddChild(mPrompt, false);
}

TLoadingScreen* TLoadingScreen::Show(int mode) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) return nullptr;
  auto* modal = new LS50::TModalWindow;
  modal->SetName("Loading Modal");
  modal->SetSize(1024, 768);
  auto* screen = new TLoadingScreen(mode);
  modal->AddChild(screen, false);
  manager->PushModal(modal);
  return screen;
}

// Groups are held by plain pointer and not deleted here, so they must outlive the loading. Add
// them before Start, which fixes the total: a later one would be stepped through without being
// counted in mTotal.
void TLoadingScreen::AddResGroup(ResGroup* group) {
  if (group) mGroups.push_back(group);
}

// Needs at least one group: with none it returns before setting the timer, on which the fades and
// the hand-over depend. Groups of 12 and 30 files give a total of 42.
void TLoadingScreen::Start() {
  if (mGroups.empty()) return;
  mProgress = 0;
  mTotal = 0;
  for (const ResGroup* group : mGroups) mTotal += static_cast<int>(group->mFiles.size());
  // GetBarWidth divides by mTotal, so groups without files still count as 1.
  if (mTotal == 0) mTotal = 1;
  bWorking = bGroupDone = bStarted = bFadingIn = false;
  mEntry = mGroups.front()->mFiles.begin();
  SetTimer(13, true);
}

unsigned TLoadingScreen::GetBarWidth() const {
  if (!mProgressBar || !mProgressBar->GetTexture()) return 0;
  // Multiplied before dividing, since integer division would otherwise give 0 for unfinished work:
  // a 600 wide texture at 3 of 40 gives 1800 / 40 = 45.
  return mProgressBar->GetTexture()->GetWidth() * static_cast<unsigned>(mProgress) / static_cast<unsigned>(mTotal);
}

// Does one step per tick. mEntry must point into the front group's mFiles, so it is set again
// whenever the front group is popped. The last group stays in the list, which keeps front() valid.
void TLoadingScreen::StepWork(unsigned now) {
  if (bGroupDone) {
    if (mGroups.size() == 1) {
      bWorking = false;
      // Mode 2 only reports the end of the work, and Animate then brings up the prompt; the other
      // modes fade out at once.
      if (mMode == 2)
        bWorkFinished = true;
      else
        bFadingOut = true;
      mLastTime = now;
      return;
    }
    mGroups.pop_front();
    mEntry = mGroups.front()->mFiles.begin();
    bGroupDone = false;
  }
  ResGroup* group = mGroups.front();
  // A group loaded earlier is counted whole in one call: 25 files move mProgress on by 25.
  if (group->mLoaded) {
    mProgress += static_cast<int>(group->mFiles.size());
    bGroupDone = true;
    return;
  }
  ++mProgress;
  // A group without entries starts at its end: stepping past it is undefined.
  if (mEntry != group->mFiles.end()) ++mEntry;
  group->mLoaded = true;
  if (mEntry == group->mFiles.end()) bGroupDone = true;
}

void TLoadingScreen::Animate(float dt) {
  if (mMode != 2) return;
  mAnimTime += dt;
  // The word fades as the prompt comes up: the two never stand together.
  const float wordShown = 1.0f - mPromptAlpha;
  for (int i = 0; i < 7; ++i) {
    // Each letter starts 0.25 seconds after the one before and takes 0.25 seconds to appear.
    // Letter 3 starts at 0.75, is at 0.5 when mAnimTime is 0.875 and is full at 1.0; the last is
    // full at 1.75.
    const float a = (mAnimTime - kLetterStep * i) / kLetterStep;
    mLetters[i]->mSpec.alpha = std::min(wordShown, a < 0 ? 0 : a > 1 ? 1 : a);
  }
  if (!bFlashPlayed && mAnimTime >= kLetterStep * 7) {
    // Once, as the last letter stands.
    bFlashPlayed = true;
    TSoundSystem::Instance()->PlaySound("loading_flash", false);
  }
  // Adds a speed, not a position: each figure swings around its place, about 9.2 units from end to
  // end (2 * 6 / 1.3). The index shifts the phase, so the figures do not move in step.
  for (size_t i = 0; i < mFigures.size(); ++i)
    mFigures[i]->mSpec.matrix.row[2].x += std::sin(mAnimTime * 1.3f + static_cast<float>(i)) * 6.0f * dt;
  if (bWorkFinished) {
    mPromptAlpha += dt * kFadeSpeed;
    if (mPromptAlpha >= 1.0f) {
      mPromptAlpha = 1.0f;
      // Clicks count only from here on, once the prompt is fully up.
      bClickArmed = true;
    }
  }
  // The prompt glows once it is up.
  mPrompt->mSpec.alpha = mPromptAlpha * (bClickArmed ? 0.8f + 0.2f * std::sin(mAnimTime * 4) : 1.0f);
}

// The letters exist only in mode 2; in the other modes the pointers are null and the answer is 0.
float TLoadingScreen::GetWordAlpha() const {
  float alpha = 0;
  for (const LS50::TSpritePtr& letter : mLetters)
    if (letter) alpha = std::max(alpha, letter->mSpec.alpha);
  return alpha;
}

bool TLoadingScreen::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  // A screen outside a modal layer has no window clock: the fades would never move.
  const unsigned now = clock ? static_cast<unsigned>(clock->GetTime()) : LS50::GetEngineTimer();
  // The first tick only takes the time, so whatever passed between Start and this tick does not
  // count towards the fade.
  if (!bStarted) {
    bStarted = bFadingIn = true;
    mLastTime = now;
    return true;
  }
  float dt = (now - mLastTime) / 1000.0f;
  // Limits a jump after a stall: a 2 second gap moves the fade by 0.15 instead of 3.0, so it still
  // takes at least seven ticks.
  if (dt > 0.1f) dt = 0.1f;
  mLastTime = now;
  if (bFadingIn) {
    mFade -= kFadeSpeed * dt;
    if (mFade <= 0) {
      mFade = 0;
      bFadingIn = false;
      bWorking = true;
    }
    mFader->mSpec.alpha = mFade;
  }
  Animate(dt);
  if (bWorking) {
    StepWork(now);
    // The tick that ends the work stops here, so a fade-out begins on the next one.
    if (!bWorking) return true;
  }
  if (bFadingOut) {
    mFade += kFadeSpeed * dt;
    if (mFade >= 1) {
      mFade = 1;
      bHandOver = true;
      bFadingOut = bWorkFinished = false;
    }
    mFader->mSpec.alpha = mFade;
  }
  if (bHandOver && !bFadingOut) {
    // Cleared before the layer is popped, and no member is used after the pop. The loading layer
    // goes first, then the element's window is started.
    bHandOver = false;
    LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
    if (LS50::TModalWindow* modal = GetParentModal())
      if (manager) manager->DoPopModal(modal->GetHexId());
    TGameManager::Instance()->StartElementWindow();
    return false;
  }
  return true;
}

bool TLoadingScreen::OnMouseDown(LS50::TPoint) {
  // Only Animate in mode 2 arms the click, so the other modes ignore it. Repeated clicks during
  // the fade-out change nothing.
  if (bClickArmed) bFadingOut = true;
  return false;
}

void TLoadingScreen::Draw() {
  if (mProgressBar && mProgressBar->GetTexture()) {
    mProgressBar->mSpec.sourceRect[0] = 0;
    mProgressBar->mSpec.sourceRect[1] = 0;
    mProgressBar->mSpec.sourceRect[2] = static_cast<int>(GetBarWidth());
    mProgressBar->mSpec.sourceRect[3] = static_cast<int>(mProgressBar->GetTexture()->GetHeight());
  }
  LS50::T2dScopeIfNeeded scope;
  mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
