// OverlayCursor: the 13 ms tick (idle motions, tooltip fades, cross-fades,
// the flight back to the inventory), the misclick penalty and drawing.
#include <algorithm>
#include <cmath>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "media/sound_system.h"
#include "base/lua_table_wrapper.h"
#include "render/renderer.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

using LS50::TVec2;
using LS50::TVec3;

namespace {

LS50::TDrawSpec DefaultSpec() { return LS50::TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0); }

// Replaces the linear part by a uniform scale; the position stays.
void SetScale(LS50::TSprite& sprite, float s) {
  LS50::TMat3& m = sprite.mSpec.matrix;
  m.row[0] = TVec3(s, 0, 0);
  m.row[1] = TVec3(0, s, 0);
}

void SetColour(LS50::TSprite& sprite, float f) { sprite.mSpec.color = LS50::TColor(f, f, f, 1); }

// Null while no settings object exists, so every caller tests the result before reading.
LS50::TPrefsDB* Prefs() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->GetPrefs() : nullptr;
}

}  // namespace

// The time difference is taken in unsigned milliseconds, so it stays right when the clock wraps
// past its top value.
bool OverlayCursor::Animate() {
  const unsigned now = GetTime();
  const float dt = float(now - mLastTickTime) / 1000.0f;
  mLastTickTime = now;
  Tick(dt);
  return true;
}

void OverlayCursor::Tick(float dt) {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();

  // The penalty clock runs here, but DrawPenalty moves the visual state on; this code only feeds
  // its timer. State 5, set there once the pointer has faded back in, is what lets
  // RestoreAfterPenalty run. SetPunished(false) must follow it, because the restore shows the soft
  // sprite and only that call hides it again.
  mPenaltyTimeLeft -= dt;
  if (mPenaltyVisualState != 0) mPenaltyVisualTimer += dt;
  if (mPenaltyTimeLeft <= 0) {
    mPenaltyTimeLeft = 0;
    if (mPenaltyVisualState > 4) {
      mPenaltyVisualState = 0;
      mPenaltyVisualTimer = 0;
      RestoreAfterPenalty();
    }
    SetPunished(false);
  }

  // The replay flag starts true, so the first tick in this kind plays at once; after that the
  // animation restarts each time more than 0.8 s have gathered. An item in hand stops both the
  // timer and the replay.
  if (mChangesEnabled && mKind == kKindTake && !mItemInHand) {
    mTakeRepeatTimer += dt;
    if (mTakeRepeatTimer > 0.8f) {
      mTakeRepeatTimer = 0;
      mTakeReplayDue = true;
    }
    if (mTakeReplayDue) {
      mTakeReplayDue = false;
      PlayOn(kKindTake, "Anim");
    }
  }

  AnimateKind(dt);
  // Holding the time at zero while changes are disabled keeps the idle motion at the start of its
  // cycle.
  if (!mChangesEnabled) mKindAnimTime = 0;

  if (mTakeClickRunning) {
    mTakeClickTimer += dt;
    if (mTakeClickTimer > 2.0f) {
      mTakeClickTimer = 0;
      mTakeClickRunning = false;
      PlayOn(kKindTake, "DoNormal");
    }
  }

  if (mTooltipActive && mChangesEnabled) AnimateTooltip(dt);
  if (mCrossFadeRunning) AnimateCrossFade(dt);

  // The root fades in and out over a quarter second.
  const float target = mVisible ? 1.0f : 0.0f;
  // The min and max stop the step exactly at the target. A 13 ms tick moves alpha by 0.052.
  mRootAlpha = mRootAlpha < target ? std::min(target, mRootAlpha + dt * 4) : std::max(target, mRootAlpha - dt * 4);

  if (mClearHandDue) {
    mClearHandDue = false;
    ClearHand();
  }

  // One misclick is forgiven per full decay period: with 3 s, a count of 5 is down to 3 after 6 s
  // without new ones. The timer stands still while the count is zero.
  if (mMisclickCount > 0) {
    mDecayTimer += dt;
    if (mDecayTimer >= mDecayPeriod) {
      mDecayTimer = 0;
      mMisclickCount = std::max(0, mMisclickCount - 1);
    }
  }

  if (mItemFlying) AnimateFlight(dt);
}

void OverlayCursor::AnimateKind(float dt) {
  LS50::TAnimatedSprite& sprite = *mKindSprites[mKind];
  float& t = mKindAnimTime;
  switch (mKind) {
    case 1:
      // The angle passed grows from 0 to about 0.03 in the first 0.15 s, then from 0 to about
      // -0.03 in the second, and the cycle starts over.
      if (t < 0.15f) {
        t += dt;
        sprite.mSpec.matrix.Rotate(t * 0.03f / 0.15f);
      } else if (t < 0.3f) {
        t += dt;
        sprite.mSpec.matrix.Rotate(-(t - 0.15f) * 0.03f / 0.15f);
      } else {
        t = 0;
      }
      break;
    case 4:
    case 15:
      t += dt;
      // Shrinks from 1 to 0.9 in 0.3 s and grows back in the next 0.3 s; at 0.15 s and at 0.45 s
      // the scale is 0.95.
      if (t < 0.3f)
        SetScale(sprite, 1 - t * 0.1f / 0.3f);
      else if (t < 0.6f)
        SetScale(sprite, 0.9f + (t - 0.3f) * 0.1f / 0.3f);
      else {
        SetScale(sprite, 1);
        t = 0;
      }
      break;
    case 2: case 6: case 8: case 9: case 10: case 11: case 12: case 13: {
      // Maps the kind to its entry in mMoveDirections. The -1 entries belong to kinds that have no
      // case label here, so they are never used as an index; a new label needs a real slot.
      static const int kSlot[14] = {-1, -1, 0, -1, -1, -1, 1, -1, 2, 3, 4, 5, 6, 7};
      const TVec2 d = mMoveDirections[kSlot[mKind]];
      LS50::TMat3& m = sprite.mSpec.matrix;
      t += dt;
      if (t < 0.3f) {
        // The position is moved by steps that add up to about one whole d in 0.3 s and is taken
        // back the same way, while the scale is set outright from t. SetScale leaves the position
        // alone, so the two can be combined.
        m.SetPosition(m.GetPosition() + d * (dt / 0.3f));
        SetScale(sprite, 1 - t * 0.1f / 0.3f);
      } else if (t <= 0.6f) {
        m.SetPosition(m.GetPosition() - d * (dt / 0.3f));
        SetScale(sprite, 0.9f + (t - 0.3f) * 0.1f / 0.3f);
      } else {
        SetScale(sprite, 1);
        t = 0;
      }
      break;
    }
    default:
      break;
  }
}

void OverlayCursor::AnimateTooltip(float dt) {
  if (mFadingIn) {
    // The exact comparison works because min clamps the timer to the very value of mTooltipDelay.
    // With the default values the text waits 0.5 s and then needs 0.25 s to reach full alpha.
    if (mTooltipDelayTimer != mTooltipDelay) {
      mTooltipDelayTimer = std::min(mTooltipDelay, mTooltipDelayTimer + dt);
    } else {
      mTooltipAlpha += dt * mTooltipFadeSpeed;
      if (mTooltipAlpha >= 1) {
        mTooltipAlpha = 1;
        mFadingIn = false;
        mTooltipDelayTimer = 0;
      }
    }
  } else if (mFadingOut) {
    mTooltipAlpha -= dt * mTooltipFadeSpeed;
    if (mTooltipAlpha <= 0) {
      mTooltipAlpha = 0;
      mFadingOut = false;
      // A waiting text is swapped in only at zero alpha, so the change is not seen. It then goes
      // through the delay and the fade-in again; with nothing waiting the tooltip ends.
      if (mPendingTooltipText.ByteLength() != 0) {
        mTooltipText = mPendingTooltipText;
        mPendingTooltipText = "";
        SetTooltipTexts(mTooltipText);
        mFadingIn = true;
      } else {
        mTooltipActive = false;
      }
      mTooltipDelayTimer = 0;
    }
  }
}

// Brings the current kind up and all others down at 15 per second, so a full change takes about
// 0.07 s. At a fade of 0.5 the incoming sprite has scale 0.25 and an outgoing one 0.75. The
// current sprite is not made visible here; that must have happened before, or the count below
// cannot reach one.
void OverlayCursor::AnimateCrossFade(float dt) {
  const float step = 15.0f * dt;
  int visible = 0;
  for (int i = 0; i < kKindCount; ++i) {
    LS50::TAnimatedSprite& sprite = *mKindSprites[i];
    float& f = mKindFade[i];
    if (i == mKind) {
      f = std::min(1.0f, f + step);
      sprite.mSpec.alpha = f;
      SetScale(sprite, f * f);
    } else {
      f -= step;
      if (f < 0) {
        f = 0;
        sprite.SetVisible(false);
      }
      sprite.mSpec.alpha = f;
      SetScale(sprite, (2 - f) * f);
    }
    if (sprite.IsVisible()) ++visible;
  }
  // Comparing with 1.0f is exact because min caps the fade at that value.
  if (visible == 1 && mKindFade[mKind] == 1.0f) mCrossFadeRunning = false;
}

void OverlayCursor::AnimateFlight(float dt) {
  mFlightTime += dt;
  if (mFlightTime >= mFlightDuration) {
    mItemFlying = false;
    mFlightTime = 0;
    mFlyingSprite->SetVisible(false);
    if (mInventory) {
      // The inventory needs the item's name, so it is told before the name is cleared.
      mInventory->SetInHand(mItemName, false);
      mInventory->SetBusy(false);
    }
    mItemName = "";
    return;
  }
  // Mends: a flight from the item's own cell (length 0) divided by zero.
  const float left = mFlightDuration > 0 ? (mFlightDuration - mFlightTime) / mFlightDuration : 0;
  // Measured back from the target: with a duration of 2 s and 0.5 s flown, left is 0.75 and the
  // item is a quarter of the way along.
  mFlightPosition = mFlightTarget - (mFlightTarget - mFlightStart) * left;
  mFlyingSprite->mSpec.matrix.SetPosition(TVec2(mFlightPosition.x, mFlightPosition.y));
}

// ---- penalty ----

void OverlayCursor::AddMisclicks(int n) {
  if (mPunished) return;
  mMisclickCount += n;
  // With the limit of 8 the ninth misclick triggers the penalty. The count is reset before the
  // game mode is read, so mode 0 also starts again from zero, but without a penalty.
  if (mMisclickCount <= mMisclickLimit) return;
  mMisclickCount = 0;
  int mode = -1;
  if (LS50::TPrefsDB* prefs = Prefs()) {
    const int user = prefs->GetInt("curuser", 0, LS50::TPrefsDB::kGlobal);
    mode = prefs->GetInt("gamemode", -1, user);
  }
  if (mode == 0) return;
  Punish(4.0f);
  TSoundSystem::Instance()->PlaySound("system_punish", false);
}

void OverlayCursor::Punish(float seconds) {
  if (LS50::TPrefsDB* prefs = Prefs()) {
    int user = prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal);
    // Mends: without a current player the mark was written into the global section.
    if (user < 0) user = LS50::TPrefsDB::kCurrentUser;
    // Both values are read before the mark is written below, so the tutorial message is posted
    // only while "punished" is still "no". Missing entries read as "yes" and post nothing.
    const LS50::str punished = prefs->GetStr("punished", "yes", user);
    const LS50::str finished = prefs->GetStr("isgamefinished", "yes", user);
    if (punished == "no" && finished == "no") {
      auto* parameters = new TLuaTableWrapper;
      parameters->SetStr("text", "chapter0_level0_scene0_pop_up_message_8");
      PostDefaultScript("PopUpTutorial2", parameters);
    }
    prefs->SetStr("punished", "yes", user, true);
    TSettings::SaveAndSign();
  }
  SetPunished(true);
  // Replaces the remaining time and does not add to it.
  mPenaltyTimeLeft = seconds;
}

void OverlayCursor::SetPunished(bool on) {
  mPunished = on;
  mSoftCursorSprite->SetVisible(on);
  if (!on) {
    // Tick calls this with false on every tick without penalty time, so any scale or rotation
    // given to the root is dropped then; only its position is kept.
    const TVec2 position = mRootSprite->mSpec.matrix.GetPosition();
    mRootSprite->mSpec.matrix = LS50::TMat3();
    mRootSprite->mSpec.matrix.SetPosition(position);
  }
}

void OverlayCursor::RestoreAfterPenalty() {
  if (mSystemCursorMode) {
    SetCursorVisible(true);
    return;
  }
  for (LS50::TSprite* sprite : {static_cast<LS50::TSprite*>(mKindSprites[kKindNormal].get()),
                                static_cast<LS50::TSprite*>(mKindSprites[kKindTiny].get()), mSoftCursorSprite.get()}) {
    sprite->mSpec.alpha = 1;
    SetColour(*sprite, 1);
    sprite->mSpec.blendMode = 0;
    sprite->SetVisible(true);
  }
  mSoftCursorSprite->mSpec.centre = TVec2(0, 0);
  mSoftCursorSprite->mSpec.matrix.SetPosition(TVec2(0, 0));
}

// Steps the penalty effect by one frame. The soft sprite brightens, then swells and fades while
// the pointer darkens, then the pointer fades out, each in about 0.5 s. State 4 holds until the
// penalty ends, and the pointer fades back in. The states also advance in system cursor mode,
// where no sprite is touched, so that state 5 is reached and the system cursor returns.
void OverlayCursor::DrawPenalty() {
  const bool normal = !mSystemCursorMode;
  LS50::TSprite& soft = *mSoftCursorSprite;
  LS50::TSprite* pointers[2] = {mKindSprites[kKindNormal].get(), mKindSprites[kKindTiny].get()};
  float& t = mPenaltyVisualTimer;
  if (mPunished) {
    switch (mPenaltyVisualState) {
      case 0:
        if (normal) {
          soft.mSpec.blendMode = 2;
          soft.mSpec.centre = TVec2(10, 8);
          soft.mSpec.matrix.SetPosition(TVec2(10, 8));
        } else {
          SetCursorVisible(false);
        }
        mPenaltyVisualState = 1;
        break;
      case 1:
        if (t <= 0.5f) {
          if (normal) soft.mSpec.color = LS50::TColor(2 * t, 2 * t, 2 * t, 1);
        } else {
          mPenaltyVisualState = 2;
          t = 0;
        }
        break;
      case 2:
        if (t <= 0.5f) {
          const float f = 1 - 2 * t;
          if (normal) {
            soft.mSpec.alpha = std::sqrt(f);
            SetScale(soft, 1 + t);
            for (LS50::TSprite* p : pointers) SetColour(*p, f);
          }
        } else {
          t = 0;
          mPenaltyVisualState = 3;
          // Frames rarely land on exactly 0.5 s, so the end values are set outright.
          if (normal) {
            soft.mSpec.alpha = 0;
            SetScale(soft, 1);
            for (LS50::TSprite* p : pointers) SetColour(*p, 0);
            SetColour(soft, 0);
          }
        }
        break;
      case 3:
        if (t <= 0.5f) {
          if (normal)
            for (LS50::TSprite* p : pointers) p->mSpec.alpha = 1 - 2 * t;
        } else {
          t = 0;
          mPenaltyVisualState = 4;
          if (normal) {
            for (LS50::TSprite* p : pointers) p->mSpec.alpha = 0;
            soft.mSpec.alpha = 0;
          }
        }
        break;
      default:
        if (normal) {
          for (LS50::TSprite* p : pointers) p->mSpec.alpha = 0;
          soft.mSpec.alpha = 0;
          soft.mSpec.blendMode = 0;
        }
        // Kept at zero during the hold so that the fade back starts from its beginning.
        t = 0;
        break;
    }
  } else if (mPenaltyVisualState == 4) {
    if (t <= 0.5f) {
      const float f = 2 * t;
      if (normal) {
        soft.mSpec.alpha = std::sqrt(f);
        SetColour(soft, f);
        for (LS50::TSprite* p : pointers) {
          SetColour(*p, f);
          p->mSpec.alpha = f;
        }
      }
    } else {
      mPenaltyVisualState = 5;
      t = 0;
    }
  }
}

// ---- drawing ----

void OverlayCursor::TooltipPlacement(int x, int y, int w, int h, int* dx, int* dy, int* flags) {
  // The tooltip flips near the right and bottom edges by its own size. For a text of 100 by 20, x
  // from 892 puts it to the left and y from 716 puts it above; at (900, 100) the offset is -200,
  // 32.
  const bool right = x >= 992 - w && x <= 1023;
  if (right && y >= 0 && y < 736 - h) {
    *dx = -200, *dy = 32, *flags = LS50::kTextRight;
  } else if (right && y >= 736 - h && y <= 767) {
    *dx = -200, *dy = -32, *flags = LS50::kTextRight;
  } else if (x >= 0 && x <= 1023 && y >= 736 - h && y <= 767) {
    *dx = 32, *dy = -32, *flags = 0;
  } else {
    *dx = 32, *dy = 32, *flags = 0;
  }
}

void OverlayCursor::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!renderer) return;
  // The window tree draws inside the 2D state; alone the cursor enters it.
  if (!renderer->Is2d()) {
    LS50::T2dDrawGuard guard;
    if (guard.IsActive()) DrawContents();
    return;
  }
  DrawContents();
}

void OverlayCursor::DrawContents() {
  // Runs first so that the colours and alphas it sets apply to the root drawn in this same frame.
  DrawPenalty();
  // The pointer's place is unknown until its first move. Mends: the
  // pointer showed at the top-left corner until the mouse moved.
  if (mVisible && !mFirstMovePending) {
    mRootSprite->mSpec.matrix.SetPosition(TVec2(float(mX), float(mY)));
    mRootSprite->mSpec.alpha = mRootAlpha;
    mRootSprite->Draw(DefaultSpec(), -1);
  }
  if (mTooltipActive && mTextGraphic && mShadowGraphic) {
    const LS50::TRect r = mTextGraphic->GetTextRect(1.0f);
    int dx, dy, flags;
    TooltipPlacement(mX, mY, r.right - r.left, r.bottom - r.top, &dx, &dy, &flags);
    mTextGraphic->SetFlags(flags);
    mShadowGraphic->SetFlags(flags);
    // Clipped to the layout box's height. Mends: at a height of 20 the
    // first line of the 20-point font (taller with its gap) was cut away
    // and no tooltip showed.
    const boost::shared_ptr<LS50::TTexture> screen;
    // The shadow goes first, one pixel right and down, so the white text covers it.
    mShadowGraphic->Draw(TVec2(float(mX + dx + 1), float(mY + dy + 1)), 50, 1, mTooltipAlpha, screen);
    mTextGraphic->Draw(TVec2(float(mX + dx), float(mY + dy)), 50, 1, mTooltipAlpha, screen);
  }
  mFlyingSprite->Draw(DefaultSpec(), -1);
}
