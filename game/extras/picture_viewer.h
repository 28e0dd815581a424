#pragma once
// The picture viewers (concept art "Sketches", screenshots "Ob1", and the
// wallpapers screen built on them): the chosen picture grows out of its
// thumbnail in the extras hub while the screen behind darkens to half,
// next and back page through the pictures with wrap-around, and close
// shrinks the picture shown into its own thumbnail before the window
// closes. The hub names the picture in a script global read once here.

#include "extras/extras_screen.h"

struct TViewerKind {
  const char* global;   // script global with the thumbnail's number
  int startFactor;      // picture index = factor x the global's value
  int thumbDivisor;     // thumbnail of picture i = i / divisor
  int count;
  const char* const* keys;
  const LS50::TVec2* thumbs;
  int thumbCount;
  bool borderFirst;     // border attached before the pictures
};

class TPictureViewer : public TExtrasScreen {
 public:
  explicit TPictureViewer(const TViewerKind& kind);
  ~TPictureViewer() override;

  void Draw() override;
  // The backdrop is drawn under the picture instead.
  void PostDraw() override {}
  bool OnMouseDown(LS50::TPoint point) override;
  // Releases go to close, back and next, in that order, then to the rest.
  bool OnMouseUp(LS50::TPoint point) override;

  void ShowNextPicture();
  void ShowPreviousPicture();
  int GetIndex() const { return mIndex; }
  bool IsPictureVisible(int i) const { return mPictures[i]->IsVisible(); }
  bool IsZooming() const { return bZoomIn || bZoomOut; }
  // The thumbnail point of a picture; (512, 384) outside the pictures.
  LS50::TVec2 ThumbPoint(int index) const;
  const LS50::TSpritePtr& GetRoot() const { return mRoot; }

 protected:
  void Update(float dt) override;
  void ShowAlpha(float) override {}
  // The three viewer buttons answer only while this holds.
  virtual bool ViewerButtonsActive() const { return true; }
  void PlaceZoom(float zoom);

  const TViewerKind& mKind;
  LS50::TSpritePtr mRoot;
  LS50::TSpritePtr mBorder;
  std::vector<LS50::TSpritePtr> mPictures;
  TMyButton* mCloseButton;
  TMyButton* mNextButton;
  TMyButton* mBackButton;
  int mIndex = 0;
  float mDimAlpha = 0;
  bool bZoomIn = true;
  bool bZoomOut = false;
  float mZoom = 0;
  LS50::TVec3 mThumbPos;
};

class TSketches : public TPictureViewer {
 public:
  TSketches();
  EXTRAS_WINDOW_IDENTITY(TSketches)
};

class TOb1 : public TPictureViewer {
 public:
  TOb1();
  EXTRAS_WINDOW_IDENTITY(TOb1)
};

extern const TViewerKind kWallpaperKind;
