/*
 * Runs a puzzle in which eight wings are swapped among four birds until each bird has its own two,
 * after which a movie plays and the puzzle closes. A wing's mBird selects its place on the screen,
 * and swapping two wings exchanges these numbers. Wings and birds count from 1, so 0 can stand for
 * no wing. CheckBirds runs after a restore, after the bat wing is put in and after a swap, and it
 * starts the finale; from then on OnTimer carries the fade, the movie and the closing.
 */
#include "puzzles/wings_puzzle.h"

#include "base/script_messages.h"
#include "media/video_player.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_touch.h"
#include "render/draw_spec.h"
#include "render/texture.h"

using namespace PuzzleKit;

namespace {

const char kPlaced[] = "wing_puzzle.wing_placed.state";
const char kSolved[] = "g.wing_puzzle.state";
const char kBatWing[] = "item.bat_wing";

LS50::str PlaceKey(int wing) { return LS50::str::Printf("wing_puzzle.wing_%d_place", wing); }

}  // namespace

// Bird k owns wings 2k - 1 and 2k, which CheckBirds relies on. Entry 0 is unused.
const int TWings_Puzzle::kOwnBird[9] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
// Gives each bird one odd and one even wing, for example wings 3 and 2 at bird 1. SwapWings keeps
// to this pairing, so a new default must keep to it too.
const int TWings_Puzzle::kDefaultBird[9] = {0, 2, 1, 1, 3, 3, 4, 4, 2};
// The corner of a wing's picture, by wing and then by bird less one: wing 3 at bird 1 stands at
// (242, 254).
const float TWings_Puzzle::kPositions[9][4][2] = {
    {},
    {{193, 312}, {268, 166}, {589, 204}, {693, 331}},
    {{372, 311}, {459, 166}, {759, 203}, {861, 329}},
    {{242, 254}, {317, 118}, {633, 147}, {741, 269}},
    {{367, 259}, {463, 118}, {764, 150}, {861, 269}},
    {{158, 300}, {226, 157}, {555, 198}, {655, 324}},
    {{366, 302}, {458, 159}, {752, 197}, {862, 324}},
    {{196, 313}, {265, 167}, {592, 203}, {695, 338}},
    {{367, 312}, {461, 168}, {766, 204}, {862, 337}},
};

TWings_Puzzle::TWings_Puzzle() = default;
TWings_Puzzle::~TWings_Puzzle() = default;

// The centre of the wing's resting place at its present bird, even while the wing is lifted and
// its sprite follows the cursor.
LS50::TPoint TWings_Puzzle::WingPoint(int wing) const {
  const sWingPiece& w = mWings[wing];
  const LS50::TVec2 at = w.mPositions[w.mBird - 1];
  return LS50::TPoint(int(at.x) + w.mWidth / 2, int(at.y) + w.mHeight / 2);
}

void TWings_Puzzle::Init() {
  mBatWingPlaced = GetState(kPlaced, "not_placed") != "not_placed";
  SetFrameSettings(mBatWingPlaced ? "wings2" : "", mBatWingPlaced);
  for (int w = 1; w <= 8; ++w) {
    // Mends a damaged bird outside 1..4 indexing past the wing's places: the
    // wing goes back to its first-run bird.
    mWings[w].mBird = GetIndexState(PlaceKey(w), 5, kDefaultBird[w]);
    // Bird 0 is within the limit given above but would index the places at -1.
    if (mWings[w].mBird < 1) mWings[w].mBird = kDefaultBird[w];
    mBirdOfWing[w - 1] = kOwnBird[w];
  }
  const LS50::TSpritePtr& root = GetRoot();
  const float underAt[5][2] = {{}, {312, 421}, {384, 202}, {783, 223}, {856, 355}};
  const float lightAt[5][2] = {{}, {325, 286}, {403, 148}, {733, 184}, {827, 324}};
  for (int b = 1; b <= 4; ++b) {
    mUnderlays[b] = AddSprite(root, 3, LS50::str::Printf("wings.%db.tex", b), {underAt[b][0], underAt[b][1]});
    mHighlights[b] = AddSprite(root, 14, LS50::str::Printf("wings.%de.tex", b), {lightAt[b][0], lightAt[b][1]});
  }
  mMissingWing = 7;
  mSelected = 0;
  mBackground = AddSprite(root, 0, "wings.bg.tex", {0, 0});
  mBirds = AddSprite(root, 10, "wings.birds.tex", {0, 0});
  for (int w = 1; w <= 8; ++w) {
    sWingPiece& wing = mWings[w];
    wing.mKey = LS50::str::Printf("wings.%d.tex", w);
    wing.mSprite = AddSprite(root, 1, wing.mKey, {0, 0});
    const LS50::TTexturePtr& texture = wing.mSprite->GetTexture();
    wing.mWidth = texture ? int(texture->GetWidth()) : 0;
    wing.mHeight = texture ? int(texture->GetHeight()) : 0;
    // Until the bat wing is put in, wing 7 is hidden and cannot be hit, though it already has a
    // bird.
    wing.mActive = mBatWingPlaced || w != mMissingWing;
    wing.mSprite->SetVisible(wing.mActive);
    for (int b = 0; b < 4; ++b) wing.mPositions[b] = LS50::TVec2(kPositions[w][b][0], kPositions[w][b][1]);
    PlaceWing(w, 0);
  }
  mElapsedMs = mPendingMs = 0;
  mFrameCount = 0;
  mVideo.reset(new TVideoPlayer);
  mMovieName = "movies/birds_pzzle.ogv";
  mVideo->Play(mMovieName);
  mVideo->mDropLateFrames = false;
  mVideo->SetAlphaChannel("");
  mVideo->mChromaKey = false;
  mVideo->Update();
  mMovie = AddSprite(root, 20, "", {118, 39});
  mMovie->SetTexture(mVideo->mTexture);
  mMovie->SetVisible(false);
  mMovie->mSpec.alpha = 0;
  mFade = mVideoTime = 0;
  mPlaying = false;
  // Mends a divide by zero in the movie's pace when the movie did not open (no
  // rate) or runs above 1000 frames per second.
  mMsPerFrame = mVideo->mFps > 0 ? unsigned(1000 / mVideo->mFps) : 40;
  if (mMsPerFrame == 0) mMsPerFrame = 1;
  // Has to come last: a board saved complete goes straight into the finale, which needs the
  // highlights, the movie and its sprite.
  CheckBirds();
}

void TWings_Puzzle::Start() { StartFrameClock(); }

void TWings_Puzzle::RefreshTextures() {
  if (!mBackground) return;  // mends a refresh before Init reaching sprites not made yet
  SetSpriteTexture(mBackground, "wings.bg.tex");
  for (int b = 1; b <= 4; ++b) {
    SetSpriteTexture(mUnderlays[b], LS50::str::Printf("wings.%db.tex", b));
    SetSpriteTexture(mHighlights[b], LS50::str::Printf("wings.%de.tex", b));
  }
  for (int w = 1; w <= 8; ++w) SetSpriteTexture(mWings[w].mSprite, mWings[w].mKey);
}

// Leaving during the finale still counts as solved, as the birds were complete before the movie
// began.
void TWings_Puzzle::SaveState() {
  if (!mFinale) return;
  SetState(kSolved, "solved");
  if (mVideo) mVideo->Stop();
}

void TWings_Puzzle::Skip() {
  if (TPuzzle_Frame* frame = GetHost() ? GetHost()->GetFrame() : nullptr) frame->SetActive(false);
  SetState(kSolved, "solved");
  Close();
}

bool TWings_Puzzle::UseBatWing() {
  const TItemUse use = UseHeldItem(kBatWing);
  if (use.held != EHeld::kTaken) return use.held == EHeld::kWrongItem;
  sWingPiece& wing = mWings[mMissingWing];
  wing.mSprite->SetVisible(true);
  wing.mActive = true;
  SetState(kPlaced, "placed");
  // Must be set before CheckBirds, which leaves wing 7 out until then. At its default bird 4 the
  // wing is already right, so that bird's highlight goes from 0 to 0.5 at once.
  mBatWingPlaced = true;
  SetFrameSettings("wings2", true);
  CheckBirds();
  PlayPuzzleSound("wing_place");
  return true;
}

// Tests the whole rectangle of the wing at its resting place, not where a lifted sprite is drawn.
// The right and bottom edges are outside.
bool TWings_Puzzle::HitWing(int w, LS50::TPoint p) const {
  const sWingPiece& wing = mWings[w];
  if (!wing.mActive) return false;
  const LS50::TVec2 at = wing.mPositions[wing.mBird - 1];
  const int x = int(at.x), y = int(at.y);
  return p.x >= x && p.x < x + wing.mWidth && p.y >= y && p.y < y + wing.mHeight;
}

// Any bird outside 1 to 4 keeps the present one, so a call with 0 puts the wing back in its place.
// The layer returns to 1 from the 5 that LiftWing sets.
void TWings_Puzzle::PlaceWing(int w, int bird) {
  sWingPiece& wing = mWings[w];
  if (bird >= 1 && bird <= 4) wing.mBird = bird;
  const LS50::TVec2 at = wing.mPositions[wing.mBird - 1];
  MoveTo(wing.mSprite, at.x, at.y);
  wing.mSprite->SetLayer(1, false);
}

void TWings_Puzzle::LiftWing(int w) {
  mWings[w].mSprite->SetLayer(5, false);
  PlayPuzzleSound("wing_up");
}

void TWings_Puzzle::DropWing(int w) {
  PlaceWing(w, 0);
  PlayPuzzleSound("wing_down");
}

// Wings change places only when both are odd or both even, so a bird keeps one of each kind. From
// the default board, swapping 1 and 3 gives bird 1 its own pair 1 and 2. For a mixed pair nothing
// moves or is saved, and the lifted wing is already back in place.
void TWings_Puzzle::SwapWings(int a, int b) {
  if (a % 2 == b % 2) {
    const int birdA = mWings[a].mBird;
    PlaceWing(a, mWings[b].mBird);
    PlaceWing(b, birdA);
    SetState(PlaceKey(a), LS50::str::Printf("%d", mWings[a].mBird));
    SetState(PlaceKey(b), LS50::str::Printf("%d", mWings[b].mBird));
  }
  CheckBirds();
}

// A bird's highlight is 0, 0.5 or 1 for none, one or both of its own wings. The default board with
// the bat wing in place lights birds 1, 3 and 4 by half and leaves bird 2 dark.
void TWings_Puzzle::CheckBirds() {
  bool complete = true;
  for (int k = 1; k <= 4; ++k) {
    int count = 0;
    for (int w : {2 * k - 1, 2 * k})
      if (mWings[w].mBird == kOwnBird[w] && (mBatWingPlaced || w != mMissingWing)) ++count;
    mHighlights[k]->mSpec.alpha = count == 0 ? 0.0f : count == 1 ? 0.5f : 1.0f;
    complete = complete && count == 2;
  }
  if (!complete || mFinale) return;  // mends a second check restarting the finale
  if (TPuzzle_Frame* frame = GetHost() ? GetHost()->GetFrame() : nullptr) frame->SetActive(false);
  mFinale = true;
  // The movie Init opened plays on: StartVideo on it would only log that it is already playing.
  if (!mVideo->mTexture) mVideo->StartVideo(mMovieName, false);
  mMovie->SetTexture(mVideo->mTexture);
  mMovie->SetVisible(true);
  mPlaying = true;
  PlayPuzzleSound("birds_puzzle_win");
}

bool TWings_Puzzle::OnMouseDown(LS50::TPoint p) {
  if (LeaveToDisplay(p)) return false;
  if (mFinale) return true;
  if (UseBatWing()) {
    PostOverlayMessage("ch1.bg14.message.bat_wing_placed", 6.0);
    return true;
  }
  if (!mBatWingPlaced) {
    PostOverlayMessage("ch1.bg14.message.no_bat_wing", 6.0);
    return true;
  }
  int hit = 0;
  // The lifted wing is tried after the others, so where rectangles overlap the click goes to the
  // wing to swap with. Among the others the lowest number wins.
  for (int w = 1; w <= 8 && !hit; ++w)
    if (w != mSelected && HitWing(w, p)) hit = w;
  if (!hit && mSelected && HitWing(mSelected, p)) hit = mSelected;
  ClickWing(hit);
  return true;
}

void TWings_Puzzle::ClickWing(int hit) {
  if (mFinale || !mBatWingPlaced) return;
  if (mSelected) {
    const int lifted = mSelected;
    // The lifted wing goes back to its own place first, so SwapWings starts from two resting wings
    // and a click beside the wings ends here.
    DropWing(lifted);
    mSelected = 0;
    if (hit && hit != lifted) {
      SwapWings(lifted, hit);
      return;
    }
  }
  if (hit) {
    mSelected = hit;
    LiftWing(hit);
  }
}

// Tries the held item on release as well as on press, without posting a message.
bool TWings_Puzzle::OnMouseUp(LS50::TPoint) {
  UseBatWing();
  return true;
}

// Keeps the lifted wing centred under the cursor. Only the sprite moves; mBird changes when a swap
// is made.
bool TWings_Puzzle::OnMouseMove(LS50::TPoint p) {
  if (mSelected) {
    const sWingPiece& wing = mWings[mSelected];
    MoveTo(wing.mSprite, float(p.x - wing.mWidth / 2), float(p.y - wing.mHeight / 2));
  }
  // Mends the display's controls losing their hover (the skip button's glow
  // and text) under a puzzle that swallowed every move.
  return !PuzzleKit::LeaveToDisplay(p);
}

bool TWings_Puzzle::OnTimer() {
  const float dt = FrameSeconds();
  if (!mFinale) return true;
  if (mPlaying) {
    // The fade to full takes two seconds, and the movie's own time stands still until it is done.
    mFade += 0.5f * dt;
    if (mFade > 1) {
      mFade = 1;
      mVideoTime += dt;
      // A tick of half a second or more is a stall. Its milliseconds are set aside and taken off
      // the pace at the next normal tick, so after a stall of 700 ms the movie does not race to
      // catch up.
      if (dt < 0.5f) {
        mElapsedMs += mPendingMs;
        mPendingMs = 0;
        // Shows at most one frame a tick: at 40 ms a frame, with three counted, the next is due
        // once 120 ms of movie time have passed, stalls left out.
        if ((1000 * mVideoTime - float(mElapsedMs)) / float(mMsPerFrame) >= float(mFrameCount)) {
          ++mFrameCount;
          mVideo->mTime = mVideoTime;
          if (!mVideo->Update()) {
            mPlaying = false;
            // This tick keeps the clock reading where it was, so its time
            // counts toward the second before the puzzle closes.
            mCloseTimer += dt;
            return true;
          }
          mMovie->SetTexture(mVideo->mTexture);
        }
      } else {
        mPendingMs += unsigned(dt * 1000);
      }
    }
    mMovie->mSpec.alpha = mFade;
    return true;
  }
  // Reached after the movie has ended; its last picture stays up for a second before the puzzle
  // closes.
  mCloseTimer += dt;
  if (mCloseTimer >= 1.0f) {
    SetState(kSolved, "solved");
    Close();
    return false;
  }
  return true;
}
