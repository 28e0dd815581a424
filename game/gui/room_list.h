#pragma once
// The heads-up display's record of the chapter's rooms: name, the name the
// player sees, whether it is locked, and the room the player is in, whose
// display name the location caption shows. The rooms live in a row of room
// pictures that the display keeps up to date but does not draw. Main thread
// only.

#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

class TGuiLocation;
class TiXmlElement;

// One room of the row.
struct TPhoto {
  LS50::TSpritePtr sprite;
  LS50::TTexturePtr picture, lockedPicture;
  LS50::str name, displayName, pictureName;
  bool locked = false;
  int index = 0, count = 0;

  // The sprite shows the locked picture while locked.
  void SetLocked(bool on);
};

// The rooms in the order they were added, their sprites spread over the
// row's span under its root sprite.
class TPhotoRow {
 public:
  explicit TPhotoRow(const LS50::TVec2& position);
  ~TPhotoRow();

  void AddRoom(const LS50::str& name, const LS50::str& displayName, const LS50::str& picture, bool locked);
  TPhoto* Find(const LS50::str& name);
  // The room the player is in.
  void MarkCurrent(int index);
  void ShowAll(bool show);
  const std::vector<std::unique_ptr<TPhoto>>& Rooms() const { return mRooms; }
  int GetCurrent() const { return mCurrent; }
  const LS50::TSpritePtr& GetRoot() const { return mRoot; }

 private:
  void Layout();

  std::vector<std::unique_ptr<TPhoto>> mRooms;
  LS50::TSpritePtr mRoot;
  int mCurrent = -1;
  int mMarked = -1;
  float mSpacing = 123;
  int mFirstX = 32, mFirstY = 33;
};

class TRoomList {
 public:
  explicit TRoomList(const LS50::TVec2& position);
  ~TRoomList();

  void SetCaption(TGuiLocation* caption) { mCaption = caption; }
  void AddRoom(const LS50::str& name, const LS50::str& displayName, const LS50::str& picture, bool locked);
  void SetActiveRoom(const LS50::str& name);
  void SetRoomOpen(const LS50::str& name, bool open);
  void AllRooms(bool open);
  void ShowAllRooms(bool show);
  void SetActive(bool active) { mActive = active; }
  bool IsActive() const { return mActive; }
  int GetCurrentRoom() const { return mRow->GetCurrent(); }
  const std::vector<std::unique_ptr<TPhoto>>& Rooms() const { return mRow->Rooms(); }
  TPhotoRow* GetRow() const { return mRow.get(); }

  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

 private:
  LS50::TVec2 mPosition;
  bool mActive = true;
  std::unique_ptr<TPhotoRow> mRow;
  TGuiLocation* mCaption = nullptr;
};
