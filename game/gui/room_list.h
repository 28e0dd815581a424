#pragma once
// The heads-up display's record of the chapter's rooms: name, the name the
// player sees, whether it is locked, and the room the player is in, whose
// display name the location caption shows. The row of room pictures is
// kept but not drawn. Main thread only.

#include <vector>

#include "core/base/str.h"
#include "core/base/vec.h"

class TGuiLocation;
class TiXmlElement;

class TRoomList {
 public:
  struct TPhoto {
    LS50::str name, displayName, pictureName;
    bool locked = false;
    LS50::TVec2 position;
  };

  explicit TRoomList(const LS50::TVec2& position) : mPosition(position) {}

  void SetCaption(TGuiLocation* caption) { mCaption = caption; }
  void AddRoom(const LS50::str& name, const LS50::str& displayName, const LS50::str& picture, bool locked);
  void SetActiveRoom(const LS50::str& name);
  void SetRoomOpen(const LS50::str& name, bool open);
  void AllRooms(bool open);
  void ShowAllRooms(bool show) { mActive = show; }
  void SetActive(bool active) { mActive = active; }
  bool IsActive() const { return mActive; }
  int GetCurrentRoom() const { return mCurrent; }
  const std::vector<TPhoto>& Rooms() const { return mRooms; }

  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

 private:
  TPhoto* Find(const LS50::str& name);
  void Layout();

  LS50::TVec2 mPosition;
  bool mActive = true;
  TGuiLocation* mCaption = nullptr;
  std::vector<TPhoto> mRooms;
  int mCurrent = -1;
};
