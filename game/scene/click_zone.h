#pragma once
// The clickable area of a scene object, a zoom view's object, a
// hidden-object entrance, a main-menu object or a GUI element: a rectangle
// ("rect") or the shape of a sprite (any other kind). A zone that takes a
// click does not act itself: it posts a TGamewindowMessage naming its
// object (or, for a rectangle hidden-object entrance, the default script
// "ScaleAndAlphaSetScene"). While the pointer is over it the overlay cursor
// shows its cursor kind and text. Only changed zones are saved.
//
// Owned by the scene, zoom view, main menu or GUI that made it; not copied.
// Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "widgets/cursor_targets.h"

class TiXmlElement;
namespace LS50 {
class TSprite;
}

// TCursorZone is how the cursor, a layer below, reaches the zone: game
// folders include only folders below them.
class TClickZone : public TCursorZone {
 public:
  // ho: name is the target scene of a hidden-object entrance and the
  // object name stays empty; otherwise name is the object name.
  TClickZone(bool active, const LS50::str& name, const LS50::str& kind, const boost::shared_ptr<LS50::TSprite>& sprite,
             int left, int top, int right, int bottom, bool ho, bool out);
  // A hovered zone first makes the cursor forget it.
  ~TClickZone() override;
  TClickZone(const TClickZone&) = delete;
  TClickZone& operator=(const TClickZone&) = delete;

  void SetActive(bool active);
  // Sprite zones only: shows or hides the picture.
  void SetSpriteVisible(bool visible);
  void SetActivator(const LS50::str& name, bool hideUntilActivated);
  // Only with an activator: the zone becomes active (and its picture shown
  // when it waited hidden).
  void Activate();
  void SetCursor(const LS50::str& kind);
  // The red object the zone belongs to; a sprite zone with hide hides its
  // picture at once.
  void SetRedObject(const LS50::str& redObject, bool hide);

  // A click at point (scene pixels, or zoom pixels with fromZoom): posts
  // and answers true when the zone takes it.
  bool OnMouseDown(const LS50::TPoint& point, bool fromZoom);
  // Hover: enters the cursor's zone once; true while the point is on it.
  bool OnMouseMove(const LS50::TPoint& point);
  // Whether the hovered zone still holds the pointer (offset applied).
  bool StillContains(const LS50::TPoint& point) const override;
  const LS50::str& GetCursorName() const override { return mCursor; }
  const LS50::str& GetCursorText() const override { return mCursorText; }
  void PointerLeft() override {
    PostMouseLeave();
    bHovered = false;
  }
  // Posts the click message without a hit test.
  void PostClick(bool fromZoom);
  // Posts "MouseLeave"; the cursor calls it when it forgets the zone.
  void PostMouseLeave();
  // The sprite's position or the rectangle's corner; with centre the middle.
  LS50::TVec2 GetPosition(bool centre) const;
  void Update(float seconds) { (void)seconds; }
  // The rectangle or the sprite's shape at point, ignoring the active flag.
  bool HitTest(const LS50::TPoint& point) const;

  // Appends "clickzone" when changed; null otherwise.
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  // The chapter's sort order: active first, sprite zones by descending
  // layer, then rectangle zones.
  static bool ZoneBefore(const TClickZone* a, const TClickZone* b);

  const LS50::str& GetName() const { return mObjectName; }
  bool IsActive() const { return bActive; }

  LS50::str mObjectName;
  boost::shared_ptr<LS50::TSprite> mSprite;
  LS50::TRect mRect;
  bool bSpriteZone = false;
  bool bActive = false;
  LS50::str mTexture;
  LS50::str mPicName;
  bool bHasCursor = false;
  LS50::str mCursor;
  LS50::TVec2 mOffset;
  bool bHovered = false;
  LS50::str mCursorText;
  int mId = 0;
  bool bChanged = false;
  bool bHo = false;
  LS50::str mHoScene;
  bool bChange = false;
  bool bOut = false;
  LS50::str mOwnerName;
  LS50::str mActivator;
  bool bHasActivator = false;
  bool bHideUntilActivated = false;
  LS50::str mGreenObject;
  LS50::str mSceneName;
  LS50::str mRedObject;
  bool bHideForRed = false;
  bool bHasTwin = false;
  bool bHoldOff = false;
};
