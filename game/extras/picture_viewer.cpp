/*
 * Shows one set of pictures, described by a TViewerKind table, in a frame that grows out of a
 * thumbnail point and later shrinks back to one. The constructor picks the first picture from a
 * script global and builds the sprites hidden at scale 0. Update then drives mZoom, and PlaceZoom
 * turns it into position, scale, alpha and dimming. A press on close only starts the shrinking;
 * the window closes itself once the zoom falls below 0. The three viewer buttons are enabled only
 * between the two zooms.
 */
#include "extras/picture_viewer.h"

#include <cmath>

#include "widgets/my_button.h"
#include "core/script/window_script.h"
#include "render/renderer.h"
#include "ui/window_manager.h"

using LS50::TVec2;

namespace {
const char* const kSketchKeys[] = {
    "ca_preview_01a", "ca_preview_01b", "ca_preview_02a", "ca_preview_02b", "ca_preview_03a", "ca_preview_03b",
    "ca_preview_04a", "ca_preview_04b", "ca_preview_05a", "ca_preview_05b", "ca_preview_06a", "ca_preview_06b",
    "ca_preview_07a", "ca_preview_07b", "ca_preview_08a", "ca_preview_08b", "ca_preview_09a", "ca_preview_09b"};
const TVec2 kSketchThumbs[] = {TVec2(160, 198), TVec2(421, 206), TVec2(668, 198), TVec2(170, 353), TVec2(421, 356),
                               TVec2(665, 353), TVec2(186, 516), TVec2(423, 516), TVec2(648, 516)};
const char* const kShotKeys[] = {"ob_scr1_1", "ob_scr2_1", "ob_scr3_1", "ob_scr4_1"};
const TVec2 kShotThumbs[] = {TVec2(123, 454), TVec2(503, 457), TVec2(315, 457), TVec2(690, 454)};
const char* const kWallpaperKeys[] = {"wp_preview_01.tex", "wp_preview_02.tex", "wp_preview_03.tex",
                                      "wp_preview_04.tex", "wp_preview_05.tex", "wp_preview_06.tex",
                                      "wp_preview_07.tex", "wp_preview_08.tex"};
const TVec2 kWallpaperThumbs[] = {TVec2(124, 192), TVec2(331, 233), TVec2(532, 233), TVec2(725, 192),
                                  TVec2(131, 402), TVec2(335, 452), TVec2(532, 452), TVec2(724, 402)};

// Two pictures share a thumbnail here: a global of 4 opens picture 2 * 4 = 8, and 8 / 2 leads back
// to thumbnail 4.
const TViewerKind kSketchKind = {"sketch_count", 2, 2, 18, kSketchKeys, kSketchThumbs, 9, false};
const TViewerKind kShotKind = {"ob1_count", 1, 1, 4, kShotKeys, kShotThumbs, 4, true};

// Falls back to 0, the first picture, when there is no window manager or no script.
int ReadStartGlobal(const char* name) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetGlobalString(name).ToInt(0) : 0;
}
}  // namespace

// Stands outside the unnamed namespace because the wallpapers screen reaches it through the extern
// declaration in the header.
const TViewerKind kWallpaperKind = {"wallpaper_count", 1, 1, 8, kWallpaperKeys, kWallpaperThumbs, 8, true};

// The kind is kept by reference, so its table must outlive the viewer.
TPictureViewer::TPictureViewer(const TViewerKind& kind) : TExtrasScreen("ChangeBonusAlpha"), mKind(kind) {
  mCloseButton = AddButton(822, 112, "bh_close_0", "bh_close_1");
  mNextButton = AddButton(807, 584, "b_next_ec_0", "b_next_ec_1");
  mBackButton = AddButton(192, 584, "b_back_ec_0", "b_back_ec_1");
  for (auto& button : mButtons) button->mEnabled = false;

  mRoot = MakeExtrasSprite("", 2, 150, 90);
  mRoot->mSpec.matrix.Scale(0);
  mBorder = MakeExtrasSprite("window_brdr", 10, 0, 0);
  if (kind.borderFirst) mRoot->AddChild(mBorder, false);
  mIndex = kind.startFactor * ReadStartGlobal(kind.global);
  const TVec2 thumb = ThumbPoint(mIndex);
  mThumbPos = LS50::TVec3(thumb.x, thumb.y, 1);
  mRoot->mSpec.matrix.SetPosition(thumb);
  for (int i = 0; i < kind.count; ++i) {
    mPictures.push_back(MakeExtrasSprite(kind.keys[i], 0, 60, 48));
    mRoot->AddChild(mPictures.back(), false);
    mPictures.back()->SetVisible(i == mIndex);
  }
  if (!kind.borderFirst) mRoot->AddChild(mBorder, false);
  // The backdrop dims with the zoom, not with the fade value.
  mBlackOverlay->mSpec.alpha = mDimAlpha;
}

TPictureViewer::~TPictureViewer() = default;

LS50::TVec2 TPictureViewer::ThumbPoint(int index) const {
  if (index < 0 || index >= mKind.count) return TVec2(512, 384);
  // Integer division pairs the sketches: 8 / 2 and 9 / 2 both give 4, so both pages shrink into
  // the same point.
  const int thumb = index / mKind.thumbDivisor;
  return thumb < mKind.thumbCount ? mKind.thumbs[thumb] : TVec2(512, 384);
}

void TPictureViewer::ShowNextPicture() {
  mIndex = mIndex + 1 > mKind.count - 1 ? 0 : mIndex + 1;
  for (int i = 0; i < mKind.count; ++i) mPictures[i]->SetVisible(i == mIndex);
}

void TPictureViewer::ShowPreviousPicture() {
  mIndex = mIndex - 1 < 0 ? mKind.count - 1 : mIndex - 1;
  for (int i = 0; i < mKind.count; ++i) mPictures[i]->SetVisible(i == mIndex);
}

// Blends linearly between the thumbnail, offset by (92, 68), and the full place (150, 90). For the
// thumbnail (421, 356) at zoom 0.5 the root lands at (331.5, 257) with alpha 0.5 and the backdrop
// at 0.25.
void TPictureViewer::PlaceZoom(float zoom) {
  mDimAlpha = zoom * 0.5f;
  mRoot->mSpec.alpha = zoom;
  mRoot->mSpec.matrix(0, 0) = zoom;
  mRoot->mSpec.matrix(1, 1) = zoom;
  mRoot->mSpec.matrix.SetPosition(TVec2((92 + mThumbPos.x) * (1 - zoom) + 150 * zoom,
                                        (68 + mThumbPos.y) * (1 - zoom) + 90 * zoom));
}

void TPictureViewer::Update(float dt) {
  if (bZoomIn) {
    mZoom += 2 * dt;
    // A NaN fails every ordinary comparison, so without the extra test the growth would never end
    // and the buttons would stay disabled.
    if (mZoom > 1 || std::isnan(mZoom)) {
      PlaceZoom(1);
      bZoomIn = false;
      mZoom = 1;
      for (auto* button : {mCloseButton, mNextButton, mBackButton}) button->mEnabled = true;
    } else {
      PlaceZoom(mZoom);
    }
  }
  if (bZoomOut) {
    mZoom -= 2 * dt;
    if (mZoom >= 0) {
      PlaceZoom(mZoom);
    } else {
      mDimAlpha = 0;
      mZoom = 0;
      bZoomOut = false;
      CloseMe();
    }
  }
  mBlackOverlay->mSpec.alpha = mDimAlpha;
}

bool TPictureViewer::OnMouseDown(LS50::TPoint point) {
  if (!ViewerButtonsActive()) return false;
  if (mCloseButton->OnMouseUp(point)) {
    PlayClick();
    // Paging does not touch mThumbPos, which still belongs to the opening picture, so it is set
    // anew before the shrinking starts.
    const TVec2 thumb = ThumbPoint(mIndex);
    mThumbPos = LS50::TVec3(thumb.x, thumb.y, 1);
    bZoomOut = true;
    for (auto* button : {mCloseButton, mNextButton, mBackButton}) button->mEnabled = false;
  }
  if (mNextButton->OnMouseUp(point)) {
    PlayClick();
    ShowNextPicture();
  }
  if (mBackButton->OnMouseUp(point)) {
    PlayClick();
    ShowPreviousPicture();
  }
  return false;
}

bool TPictureViewer::OnMouseUp(LS50::TPoint point) {
  for (TMyButton* button : {mCloseButton, mBackButton, mNextButton}) button->OnMouseMove(point);
  // Counts on the constructor's three buttons standing first in mButtons; those a derived class
  // adds follow from 3 on.
  for (size_t i = 3; i < mButtons.size(); ++i) mButtons[i]->OnMouseMove(point);
  return false;
}

void TPictureViewer::Draw() {
  TExtras2dScope scope;
  DrawExtrasTree(mBlackOverlay);
  DrawExtrasTree(mRoot);
  DrawButtons();
}

TSketches::TSketches() : TPictureViewer(kSketchKind) {}
TOb1::TOb1() : TPictureViewer(kShotKind) {}
