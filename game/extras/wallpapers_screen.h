#pragma once
// The wallpapers screen ("Wallpaper"): the picture viewer of the eight
// wallpapers with two actions under the picture, make it the desktop
// picture or copy it to the desktop, each after a Yes/no question, in the
// one of four sizes that suits the main screen: the desktop picture is the
// bitmap of that size, the copy its JPEG.

#include "extras/desktop_files.h"
#include "extras/picture_viewer.h"

class TWallpapers : public TPictureViewer {
 public:
  TWallpapers();
  EXTRAS_WINDOW_IDENTITY(TWallpapers)

  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;

  // How far setting the desktop picture got; kNotCopied for an index
  // outside 0 to 7.
  TDesktopPicture SetWallpaper(int index);
  // True when the copy failed, also for an index outside 0 to 7.
  bool CopyWallpaper(int index);
  bool IsConfirmOpen() const { return bConfirmOpen; }

  // "1280x800", "800x600", "1024x768" or "1280x960" for a screen size.
  static const char* SizeFor(int width, int height);

 protected:
  bool ViewerButtonsActive() const override { return !bConfirmOpen; }

 private:
  bool InArea(LS50::TPoint point, const LS50::TSpritePtr& area) const;
  void OpenConfirm(bool set);
  void CloseConfirm();

  LS50::TSpritePtr mSetArea, mSetAreaLit, mCopyArea, mCopyAreaLit, mPanel;
  TMyButton* mYesButton;
  TMyButton* mNoButton;
  sHelpText mSetLabel, mCopyLabel, mSetTitle, mSetBody, mCopyTitle, mCopyBody;
  bool bConfirmOpen = false;
  bool bConfirmSet = true;
  int mDesktopWidth = 1024, mDesktopHeight = 768;
};
