#include "extras/wallpapers_screen.h"

#include "widgets/my_button.h"
#include "extras/desktop_size.h"

namespace {
const float kPanelWidth = 552;

sHelpText Caption(const char* label, float x, float y, int right, int bottom) {
  return sHelpText(ExtrasString(label), LS50::TVec2(x, y), 0, 0, right, bottom, 20, 1, 1, 1, 1, 5, false,
                   "fonts/georgia.mvec", true);
}
}  // namespace

TWallpapers::TWallpapers() : TPictureViewer(kWallpaperKind) {
  mSetArea = MakeExtrasSprite("b_sm1", 0, 217, 493);
  mSetAreaLit = MakeExtrasSprite("b_sm2", 0, 217, 493);
  mCopyArea = MakeExtrasSprite("b_sm1", 0, 417, 493);
  mCopyAreaLit = MakeExtrasSprite("b_sm2", 0, 417, 493);
  mPanel = MakeExtrasSprite("menu_2", 0, 122, 99);
  // The confirmation is laid out for a panel 552 wide, centred between Yes
  // and No. But "menu_2" is one key for the whole game (the first group that
  // holds a key wins it), and the pick-up page draws the same picture, which
  // its layout wants narrower: standing at 122 it would put the question
  // off-centre, so it stands, and carries its texts, about the layout's middle.
  const LS50::TTexturePtr& panel = mPanel->GetTexture();
  const float shift = panel ? (float(panel->GetWidth()) - kPanelWidth) / 2 : 0;
  mPanel->mSpec.matrix.SetPosition(LS50::TVec2(122 - shift, 99));
  mSetAreaLit->SetVisible(false);
  mCopyAreaLit->SetVisible(false);
  mPanel->SetVisible(false);
  for (const auto& sprite : {mSetArea, mSetAreaLit, mCopyArea, mCopyAreaLit, mPanel}) mRoot->AddChild(sprite, false);
  mYesButton = AddButton(368, 405, "b_sm1", "b_sm2", "Yes", "white", LS50::TVec2(30, 3));
  mNoButton = AddButton(568, 405, "b_sm1", "b_sm2", "no", "white", LS50::TVec2(35, 3));
  mYesButton->mEnabled = false;
  mNoButton->mEnabled = false;
  mSetLabel = Caption("set_wallpaper", 386, 576, 160, 100);
  mCopyLabel = Caption("copy_wallpaper", 586, 576, 160, 100);
  mSetTitle = Caption("set_wallpaper_dialog_title", 363 + shift, 107, 140, 30);
  mSetBody = Caption("set_wallpaper_dialog_body", 375 + shift, 200, 240, 100);
  mCopyTitle = Caption("copy_wallpaper_dialog_title", 363 + shift, 107, 140, 30);
  mCopyBody = Caption("copy_wallpaper_dialog_body", 375 + shift, 200, 240, 100);
  for (sHelpText* text : {&mSetLabel, &mCopyLabel}) {
    mRoot->AddChild(text->mTextSprite, false);
    mHelpTexts.push_back(*text);
  }
  for (sHelpText* text : {&mSetTitle, &mSetBody, &mCopyTitle, &mCopyBody}) {
    text->mTextSprite->SetVisible(false);
    mPanel->AddChild(text->mTextSprite, false);
    mHelpTexts.push_back(*text);
  }
  GetDesktopSize(&mDesktopWidth, &mDesktopHeight);
}

const char* TWallpapers::SizeFor(int width, int height) {
  // A height of 0 (no size known) would divide by zero.
  if (height > 0 && double(width) / double(height) > 1.4) return "1280x800";
  if (width == 800 && height == 600) return "800x600";
  if (width == 1024 && height == 768) return "1024x768";
  return "1280x960";
}

TDesktopPicture TWallpapers::SetWallpaper(int index) {
  // An index that names no wallpaper sets nothing: told as a failure, not as
  // a success the player would look for in vain.
  if (index < 0 || index > 7) return TDesktopPicture::kNotCopied;
  const char* size = SizeFor(mDesktopWidth, mDesktopHeight);
  return SetExtraAsDesktopPicture(LS50::str::Printf("wallpapers/wallpapers%02d_%s.bmp", index + 1, size));
}

bool TWallpapers::CopyWallpaper(int index) {
  // Mends: an index that names no wallpaper was told to the player as a
  // copy done; it is a failure, as the copy itself answers one (true).
  if (index < 0 || index > 7) return true;
  const char* size = SizeFor(mDesktopWidth, mDesktopHeight);
  return CopyExtraToDesktop(LS50::str::Printf("wallpapers/wallpapers%02d_%s.jpg", index + 1, size),
                            LS50::str::Printf("ombrelune_3_%02d_%s.jpg", index + 1, size));
}

bool TWallpapers::InArea(LS50::TPoint point, const LS50::TSpritePtr& area) const {
  const LS50::TVec2 corner = area->mSpec.matrix.GetPosition();
  const float left = 150 + corner.x, top = 90 + corner.y;
  return point.x > left && point.x < left + 152 && point.y > top && point.y < top + 28;
}

void TWallpapers::OpenConfirm(bool set) {
  mPanel->SetVisible(true);
  mYesButton->mEnabled = true;
  mNoButton->mEnabled = true;
  mSetTitle.mTextSprite->SetVisible(set);
  mSetBody.mTextSprite->SetVisible(set);
  mCopyTitle.mTextSprite->SetVisible(!set);
  mCopyBody.mTextSprite->SetVisible(!set);
  bConfirmOpen = true;
  bConfirmSet = set;
}

void TWallpapers::CloseConfirm() {
  mPanel->SetVisible(false);
  mYesButton->mEnabled = false;
  mNoButton->mEnabled = false;
  bConfirmOpen = false;
}

bool TWallpapers::OnMouseDown(LS50::TPoint point) {
  TPictureViewer::OnMouseDown(point);
  if (!bConfirmOpen && InArea(point, mSetArea)) OpenConfirm(true);
  if (mYesButton->OnMouseUp(point)) {
    CloseConfirm();
    const char* message = "scripts/extras_error.lua";
    if (bConfirmSet) {
      const TDesktopPicture result = SetWallpaper(mIndex);
      if (result == TDesktopPicture::kSet) message = "scripts/extras_ok.lua";
      // Mends: a picture that reached the desktop folder but did not become
      // the desktop picture was reported as done.
      if (result == TDesktopPicture::kInFolderOnly) message = "scripts/extras_not_set.lua";
    } else if (!CopyWallpaper(mIndex)) {
      message = "scripts/extras_ok.lua";
    }
    RunScript(LS50::str::Printf("DoModal('%s');", message));
  }
  if (mNoButton->OnMouseUp(point)) CloseConfirm();
  if (!bConfirmOpen && InArea(point, mCopyArea)) OpenConfirm(false);
  return false;
}

bool TWallpapers::OnMouseMove(LS50::TPoint point) {
  for (TMyButton* button : {mCloseButton, mNextButton, mBackButton}) button->OnMouseDown(point);
  const bool onSet = InArea(point, mSetArea), onCopy = InArea(point, mCopyArea);
  mSetArea->SetVisible(!onSet);
  mSetAreaLit->SetVisible(onSet);
  mCopyArea->SetVisible(!onCopy);
  mCopyAreaLit->SetVisible(onCopy);
  mYesButton->OnMouseDown(point);
  mNoButton->OnMouseDown(point);
  return false;
}
