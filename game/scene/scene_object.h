#pragma once
// Scene objects: everything a player can click in a scene. A click zone
// posts a message naming the object; the gameplay window finds the object by
// name and calls one of the virtual operations below. Objects do not change
// the game themselves: they post default scripts that the script manager
// runs. Owned by their scene (or the main menu); main thread only.

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"

namespace LS50 {
class TSprite;
}
class TClickZone;
class TLuaTableWrapper;

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  virtual void Start() {}
  virtual bool OnMouseClick() { return false; }
  virtual bool OnMouseEnter() { return false; }
  virtual bool OnMouseLeave() { return false; }
  virtual bool OnUseObject(const LS50::str& item) {
    (void)item;
    return false;
  }
  virtual bool OnMouseMove() { return false; }
  virtual void Update(float seconds) { (void)seconds; }
  // The object lies inside the zoom view of that name, whose top-left
  // corner is at zoomPosition.
  virtual void SetZoom(const LS50::str& zoomName, const LS50::TVec2& zoomPosition) {
    (void)zoomName;
    (void)zoomPosition;
  }

  // The click zone's position (its centre with centre); (0, 0) without one.
  LS50::TVec2 GetClickZonePosition(bool centre) const;
  const LS50::str& GetName() const { return mName; }
  const LS50::str& GetKind() const { return mKind; }

  LS50::str mName;
  LS50::str mKind;
  TClickZone* mClickZone = nullptr;  // not owned; set by the scene loader
};

// Fills name, texture, the click-zone centre (x, y), inzoom, zoomname and
// zoom {x, y} of a click table.
void FillClickPlacement(TLuaTableWrapper* table, const TObject& object, bool inZoom, const LS50::str& zoomName,
                        const LS50::TVec2& zoomPosition);
// The parameter table of a gray or green object's click: name, red object,
// texture, click-zone centre and zoom placement. The caller owns it.
TLuaTableWrapper* NewObjectClickTable(const TObject& object, const LS50::str& redObjectName, bool inZoom,
                                      const LS50::str& zoomName, const LS50::TVec2& zoomPosition);

// One entry of the list of things to find in a hidden-object scene.
class TGrayObject : public TObject {
 public:
  TGrayObject(const LS50::str& name, const boost::shared_ptr<LS50::TSprite>& sprite);
  // Posts "GrayObjectClicked"; answers false.
  bool OnMouseClick() override;
  void SetZoom(const LS50::str& zoomName, const LS50::TVec2& zoomPosition) override;

  boost::shared_ptr<LS50::TSprite> mSprite;
  LS50::str mRedObjectName;  // the owner, set through TScene::SetGrayObjectOwner
  LS50::str mListName;
  LS50::TVec2 mHintPos;
  bool bHint = false;
  LS50::str mListSil;
  LS50::str mListPart;
  LS50::str mListPartN;
  LS50::str mListGroup;
  LS50::str mZoomName;
  bool bInZoom = false;
  LS50::TVec2 mZoomPos;
  // Cleared when a named draw takes the object (the loader then keeps it).
  bool bKeep = true;
};

// An item that goes to the inventory.
class TGreenObject : public TObject {
 public:
  // The second argument is the inventory name; the owner (red object) is
  // set apart, so that a free item stays free.
  TGreenObject(const LS50::str& name, const LS50::str& invName, const boost::shared_ptr<LS50::TSprite>& silhouette,
               const boost::shared_ptr<LS50::TSprite>& invSprite, const boost::shared_ptr<LS50::TSprite>& dragSprite,
               int i, int j);
  // Posts "GreenObjectClicked1" (a free item) or "GreenObjectClicked".
  bool OnMouseClick() override;
  void SetZoom(const LS50::str& zoomName, const LS50::TVec2& zoomPosition) override;

  boost::shared_ptr<LS50::TSprite> mSilhouette, mInvSprite, mDragSprite;
  LS50::str mRedObjectName;
  LS50::str mInvName;
  LS50::str mInvText;
  LS50::str mInvTexture;
  LS50::str mDragTexture;
  LS50::str mSilhouetteKey;
  LS50::str mListName;
  LS50::str mListSil;
  LS50::str mListPart;
  LS50::str mListPartN;
  LS50::str mListGroup;
  int mI = 0, mJ = 0;
  LS50::TVec2 mHintPos;
  bool bHint = false;
  bool bSpecial = false;
  bool bRedOwned = false;
  bool bInZoom = false;
  LS50::TVec2 mZoomPos;
  LS50::str mZoomName;
  LS50::str mComplexName;
};

// A part of a composite inventory item.
struct grObjComplex {
  LS50::str mName, mInvTexture, mDragTexture;
};

// An inventory item put together from several green objects; owned by the
// chapter's list.
class TGreenObjectComplex {
 public:
  TGreenObjectComplex(const LS50::str& name, const LS50::str& invName, const LS50::str& invText)
      : mName(name), mInvName(invName), mInvText(invText) {}
  void AddPart(const LS50::str& name, const LS50::str& invTexture, const LS50::str& dragTexture) {
    mParts.push_back(grObjComplex{name, invTexture, dragTexture});
  }

  LS50::str mName, mInvName, mInvText;
  std::vector<grObjComplex> mParts;
};
