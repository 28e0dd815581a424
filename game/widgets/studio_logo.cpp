/*
 * Builds the logo scene under one root sprite and plays it as a chain of phases. Start loads the
 * pictures and sets phase 1; Update applies the current phase to the sprites and, when it ends,
 * calls NextPhase, which sets up the duration and progress that Advance works with. The phases pan
 * the picture, play the stars, brighten and dim the light and fade in the title. Update uses the
 * sprites unchecked, so Start has to come first.
 */
#include "widgets/studio_logo.h"

#include <algorithm>
#include <cmath>

#include "render/draw_spec.h"
#include "widgets/loading_card_art.h"

void PlaceTopLeft(const LS50::TSpritePtr& sprite, float x, float y, float alpha) {
  sprite->mSpec.matrix.SetPosition(LS50::TVec2(x, y));
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.alpha = alpha;
}

LS50::TSpritePtr TStudioLogoAnimation::AddPicture(const char* name, float x, float y, float alpha) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(0, LS50::TTexture::Get(mPrefix + name));
  PlaceTopLeft(sprite, x, y, alpha);
  mRoot->AddChild(sprite, true);
  return sprite;
}

void TStudioLogoAnimation::Start() {
  mPrefix = "logo/logo2/";
  mPanDuration = 5.0f;
  mLightInDuration = 0.5f;
  mLightOutDuration = 1.5f;
  mTitleInDuration = 1.5f;
  mWidth = 1024.0f;
  mHeight = 2048.0f;
  mRunning = true;
  mPhase = 1;
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  // This y of 1024 holds until the first update of phase 2, which starts the pan near 768 - 2048 =
  // -1280.
  mRoot->mSpec.matrix.SetPosition(LS50::TVec2(0, mHeight - 1024));
  static const struct {
    const char* name;
    float x, y;
  } kBackdrop[] = {{"back1", 0, 1024},    {"back2", 0, 0},        {"line", 0, 983},        {"grass", -1, 1850},
                   {"grass_0", -12, 1891}, {"leaves1", 661, 1324}, {"leaves2", 616, 1595}, {"leaves3", 652, 1437},
                   {"leaves4", 441, 1321}, {"fernhill", 15, 1377}};
  // The count of 10 has to match both the table and mBackdrop.
  for (int i = 0; i < 10; ++i) mBackdrop[i] = AddPicture(kBackdrop[i].name, kBackdrop[i].x, kBackdrop[i].y, 1);
  mStars.Init(mRoot);
  mLogo = AddPicture("logo", 422, 224, 0);
  mLight = AddPicture("light", 402, 177, 0);
  mTitle = AddPicture("title", 356, 428, 0);
  if (!HasPicture("logo/logo2/title_text")) {
    // The studio's name on its plate, from the string table.
    LS50::TSpritePtr name = CaptionSprite(StringText("studio_name"), 24, 0, 240, 48, true);
    PlaceTopLeft(name, 160, 31, 1);
    mTitle->AddChild(name, false);
  }
}

// Progress is a fraction of mDuration: with 5 seconds, a dt of 0.05 adds 0.01. It is held at 1 so
// the last frame shows the exact end state; time left over is dropped, not carried into the next
// phase.
bool TStudioLogoAnimation::Advance(float dt) {
  mProgress += dt / mDuration;
  if (mProgress >= 1) {
    mProgress = 1;
    return true;
  }
  return false;
}

bool TStudioLogoAnimation::Update(float dt) {
  bool finished = false;
  switch (mPhase) {
    case 1:
      finished = true;
      break;
    case 2: {
      finished = Advance(dt);
      const float p = mProgress;
      // ApplyEasing (mode 1, power 5) lives in tasks, a folder above this
      // one: its steps here, so the result is the same to the last bit.
      const float p4 = p * p * p * p;
      // At p = 0.5 this is 0.3125 - 0.125 = 0.1875, so y is -1280 + 240 = -1040; at p = 1 it is 1
      // and y is 0.
      const float eased = p4 * 5 + p * p4 * -4.0f;
      mRoot->mSpec.matrix.row[2].y = (768 - mHeight) + (mHeight - 768) * eased;
      break;
    }
    case 3:
      finished = !mStars.Update(dt);
      break;
    case 4:
      finished = Advance(dt);
      mLight->mSpec.alpha = mProgress;
      mStars.SetAlpha(1 - mProgress);
      break;
    case 5:
      finished = Advance(dt);
      mLight->mSpec.alpha = 1 - mProgress;
      break;
    case 6:
      finished = Advance(dt);
      mTitle->mSpec.alpha = mProgress;
      break;
    default:
      break;
  }
  // Comes after the sprites were set, as NextPhase clears mProgress and the end value of 1 would
  // otherwise never show.
  if (finished) NextPhase();
  return mRunning;
}

void TStudioLogoAnimation::NextPhase() {
  ++mPhase;
  switch (mPhase) {
    case 2:
      mDuration = mPanDuration;
      mProgress = 0;
      break;
    case 3:
      mProgress = 0;
      break;
    case 4:
      mDuration = mLightInDuration;
      mProgress = 0;
      break;
    case 5:
      // The light is at full alpha here, which covers the logo's sudden appearance.
      mLogo->mSpec.alpha = 1;
      mDuration = mLightOutDuration;
      mProgress = 0;
      break;
    case 6:
      mDuration = mTitleInDuration;
      mProgress = 0;
      break;
    case 7:
      mRunning = false;
      break;
    default:
      break;
  }
}

void TStudioLogoAnimation::Draw() {
  if (mRoot) mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
