#pragma once
// The extras hub ("Bonus"): a paper page with three tabs. Wallpapers and
// concept art show thumbnails that open their picture viewers by script;
// the soundtrack tab plays six tracks as the game's music, copies a track
// to the desktop after a Yes/no question and runs two slideshows. Its
// opening and closing fades show through the frame's black overlay.

#include "extras/extras_screen.h"
#include "render/animated_sprite.h"

class TBonus : public TExtrasScreen {
 public:
  TBonus();
  ~TBonus() override;

  EXTRAS_WINDOW_IDENTITY(TBonus)

  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;

  void SelectTab(int tab);
  void PlayTrackMusic(int track);
  // True when the track's file could not be copied; false outside the six
  // tracks, which copy nothing.
  bool SaveTrackToDesktop(int track);
  int GetTab() const { return mTab; }
  int GetPlayingTrack() const { return mPlayingTrack; }
  bool IsDialogOpen() const { return bDialogOpen; }
  // Closing the hub starts the main menu's music again.
  bool RestoresMenuMusic() const { return !bMenuMusic; }
  // The alpha a slide of a slideshow (0 or 1) is drawn with.
  float GetSlideAlpha(int show, int slide) const { return Slides(show)[slide]->mSpec.alpha; }
  // The slideshows and the thumbnails' lift over elapsed seconds, after the fade step.
  void Update(float dt) override;
  bool UpdatesAfterFade() const override { return true; }

 private:
  bool InTrackSquare(int track, LS50::TPoint point) const;
  void StepSlideshow(int show, float dt);
  // Slideshow 0 is A, 1 is B.
  LS50::TSpritePtr* Slides(int show) { return show == 0 ? mSlidesA : mSlidesB; }
  const LS50::TSpritePtr* Slides(int show) const { return show == 0 ? mSlidesA : mSlidesB; }
  void CloseQuestion();
  void ClickTrack(int track);
  // The viewer's script global holds the thumbnail's number before it opens.
  void OpenViewer(TMyButton* thumb, LS50::TPoint point, const char* global, int index, const char* line);

  LS50::TSpritePtr mRoot;
  LS50::TSpritePtr mTabPages[3];
  LS50::TSpritePtr mCover, mSoundtrackPicture;
  LS50::TSpritePtr mSlidesA[5], mSlidesB[5];
  LS50::TSpritePtr mPaper, mDialogPanel;
  int mTab = 0;
  TMyButton* mCloseButton;
  TMyButton* mTabButtons[3];
  TMyButton* mWallpaperButtons[8];
  TMyButton* mSketchButtons[9];
  TMyButton* mSaveButtons[6];
  TMyButton* mYesButton;
  TMyButton* mNoButton;
  LS50::TVec2 mWallpaperBase[8];
  LS50::TVec2 mSketchBase[9];
  bool bWallpaperHover[8] = {};
  bool bSketchHover[9] = {};
  LS50::TSpritePtr mTrackIdle[6], mTrackHover[6];
  LS50::TAnimatedSpritePtr mTrackAnim[6];
  bool bCursorNormal = false;
  float mSlideFade[2] = {1, 1};
  int mSlideIndex[2] = {0, 0};
  float mSlideTime[2] = {1.5f, 0};
  bool bSlideCrossfade[2] = {false, false};
  bool bDialogOpen = false;
  int mPlayingTrack = -1;
  int mSaveTrack = 0;
  // The main menu's music plays: false after a track other than the menu's
  // own started, and the hub's close then restarts it.
  bool bMenuMusic = true;
  sHelpText mTexts[8];
};
