#pragma once
// A close-up view of part of a scene: a framed picture with its own
// pictures, click zones and effect sprites. While open it takes every
// pointer event of its scene. Opening and closing fade the view over half a
// second and are told to the chapter as the global states "zoom.<name>" and
// "isanyzoomopen.state" (posted "SetGlobalState" messages). Owned by its
// scene; main thread only.
//
// Sprite tree: fade sprite > background sprite > (content sprite >
// picture and FX sprites; border sprite > close button sprites).

#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "base/texture_refresh_task.h"
#include "core/base/rect.h"
#include "scene/scene_object.h"

class TClickZone;
class TFXScene;
class TMyButton;
class TPic;
class TiXmlElement;
namespace LS50 {
class TWindow;
}

class TZoom : public TObject, public TTextureRefreshListenerInterface {
 public:
  TZoom(const LS50::str& name, const LS50::str& backgroundKey, const LS50::TVec2& position);
  ~TZoom() override;

  // Opens the zoom when closed; answers false.
  bool OnMouseClick() override;
  bool OnUseObject(const LS50::str& item) override;
  // The fade and movie step; the scene calls it while the zoom is open.
  void Update(float seconds) override;
  // When open, activates again (textures are rebuilt after a display change).
  void RefreshTextures() override;

  // Keeps the window and creates the FX scene under the content sprite.
  void Attach(LS50::TWindow* owner);
  bool AddPic(TPic* pic);
  bool AddClickZone(TClickZone* zone);
  TPic* FindPic(const LS50::str& name) const;
  bool ShowPic(const LS50::str& name);
  bool HidePic(const LS50::str& name);
  LS50::str GetPicKey(const LS50::str& name) const;
  void SetClickZoneActive(const LS50::str& name, bool active);
  bool ClickZoneByName(const LS50::str& name);

  void SetOpen(bool open);
  void Show(bool show);
  void ForceOpen();
  void ForceClose();
  void Activate();
  void Deactivate();
  void Release();
  void Draw();
  bool OnMouseDown(const LS50::TPoint& point);
  bool OnMouseUp(const LS50::TPoint& point);
  bool OnMouseMove(const LS50::TPoint& point);
  void ShowAllClickZones(bool on);

  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  const LS50::str& GetZoomName() const { return mZoomName; }
  bool IsOpen() const { return bOpen; }
  bool IsFadingIn() const { return bFadingIn; }
  bool IsFadingOut() const { return bFadingOut; }
  bool IsFadeStart() const { return bFadeStart; }
  bool IsClosedPending() const { return bClosedPending; }
  float GetFadeValue() const { return mFadeValue; }
  const LS50::TVec2& GetPosition() const { return mPosition; }
  void SetAppearPoint(const LS50::TVec2& point) { mCentre = point; }
  const std::vector<TPic*>& GetPics() const { return mPics; }
  const std::vector<TClickZone*>& GetClickZones() const { return mClickZones; }
  TFXScene* GetFXScene() const { return mFXScene.get(); }
  const boost::shared_ptr<LS50::TSprite>& GetFadeSprite() const { return mFadeSprite; }
  const boost::shared_ptr<LS50::TSprite>& GetContentSprite() const { return mContentSprite; }
  const boost::shared_ptr<LS50::TSprite>& GetBackgroundSprite() const { return mBackgroundSprite; }

 private:
  void StartFadeOut();
  LS50::TPoint ZonePoint(const LS50::TPoint& point) const;

  boost::shared_ptr<LS50::TSprite> mZoneOverlay;
  // The widgets' button: the puzzle button class lives in the display's folder, above the scene's.
  // A plain button, not the puzzle frame's: the scene layer may not include the HUD's (layer check).
  std::unique_ptr<TMyButton> mCloseButton;
  LS50::TVec2 mCloseOffset{-34, -29};
  std::vector<TPic*> mPics;
  std::vector<TClickZone*> mClickZones;
  boost::shared_ptr<LS50::TSprite> mContentSprite, mBackgroundSprite, mBorderSprite;
  LS50::str mZoomName;
  bool bOpen = false;
  boost::shared_ptr<LS50::TSprite> mFadeSprite;
  bool bFadeStart = true;
  bool bFadingIn = false;
  bool bFadingOut = false;
  bool bClosedPending = false;
  float mFadeValue = 0;
  float mFadeRate = 2.0f;
  float mFadeDuration = 0.5f;
  LS50::TVec2 mCentre{400, 300};
  LS50::TVec2 mPosition;
  LS50::str mBackgroundKey;
  std::unique_ptr<TTextureRefreshTask> mRefreshTask;
  std::unique_ptr<TFXScene> mFXScene;
  LS50::TWindow* mOwner = nullptr;
};
