/*
 * Keeps a chapter's rooms, looked up by name, together with their locked state and the one the
 * player is in. The list does the name lookups and hands storage and sprite placement to the row
 * it owns. Rooms must be added before a save is loaded, because loading only changes rooms it can
 * find. Entering a room also unlocks it and passes its display name to the caption, if one is set.
 */
#include "gui/room_list.h"

#include <tinyxml.h>

#include "gui/gui_widgets.h"
#include "base/xml_attributes.h"
#include "media/resource_manager.h"

using LS50::str;

void TPhoto::SetLocked(bool on) {
  locked = on;
  sprite->SetTexture(on ? lockedPicture : picture);
}

TPhotoRow::TPhotoRow(const LS50::TVec2& position) {
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mRoot->mSpec.matrix.SetPosition(position);
}

TPhotoRow::~TPhotoRow() = default;

// Linear search by exact name; null when absent. Rooms are held by unique_ptr, so a returned
// pointer stays valid when the vector grows.
TPhoto* TPhotoRow::Find(const str& name) {
  for (const auto& room : mRooms)
    if (room->name == name) return room.get();
  return nullptr;
}

void TPhotoRow::AddRoom(const str& name, const str& displayName, const str& picture, bool locked) {
  TResourceManager* resources = TResourceManager::Instance();
  auto room = std::make_unique<TPhoto>();
  room->name = name;
  room->pictureName = picture;
  room->displayName = displayName;
  room->picture = resources->GetTexture(picture);
  room->lockedPicture = resources->GetTexture("Room_Button_Locked");
  room->sprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  // Needs the sprite and both pictures set above, as it picks one of them for the sprite.
  room->SetLocked(locked);
  mRoot->AddChild(room->sprite, false);
  mRooms.push_back(std::move(room));
  Layout();
}

void TPhotoRow::Layout() {
  const int n = int(mRooms.size());
  for (int i = 0; i < n; ++i) {
    // The span is fixed, so more rooms stand closer together. With 32 and 123, three rooms land at
    // 32, 93.5 and 155; a single room takes the middle, 93.5, which also avoids dividing by zero.
    const float x = n == 1 ? float(mFirstX) + 0.5f * mSpacing : float(mFirstX) + float(i) * mSpacing / float(n - 1);
    mRooms[i]->sprite->mSpec.matrix.SetPosition(LS50::TVec2(x, float(mFirstY)));
    mRooms[i]->index = i;
    mRooms[i]->count = n;
  }
}

void TPhotoRow::MarkCurrent(int index) {
  mCurrent = index;
  if (index == mMarked) return;
  mMarked = index;
}

void TPhotoRow::ShowAll(bool show) {
  for (const auto& room : mRooms) room->sprite->SetVisible(show);
}

TRoomList::TRoomList(const LS50::TVec2& position) : mPosition(position), mRow(new TPhotoRow(position)) {}

TRoomList::~TRoomList() = default;

void TRoomList::AddRoom(const str& name, const str& displayName, const str& picture, bool locked) {
  // Mends a second room, and a lost unlock, each time a scene loads again:
  // rooms outlive their scenes, so a reloaded scene finds its own room.
  if (TPhoto* known = mRow->Find(name)) {
    // The locked argument is ignored for a known room, so one opened earlier stays open.
    known->displayName = displayName;
    known->pictureName = picture;
    return;
  }
  mRow->AddRoom(name, displayName, picture, locked);
}

void TRoomList::SetActiveRoom(const str& name) {
  TPhoto* room = mRow->Find(name);
  if (room) {
    room->SetLocked(false);
    mRow->MarkCurrent(room->index);
  }
  // A name not in the row shows "Unknown" and leaves the current index as it was.
  if (mCaption) mCaption->SetLocationName(room ? room->displayName : str("Unknown"));
}

void TRoomList::SetRoomOpen(const str& name, bool open) {
  if (TPhoto* room = mRow->Find(name)) room->SetLocked(!open);
}

void TRoomList::AllRooms(bool open) {
  for (const auto& room : mRow->Rooms()) room->SetLocked(!open);
}

void TRoomList::ShowAllRooms(bool show) {
  mActive = show;
  mRow->ShowAll(show);
}

TiXmlElement* TRoomList::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("Roomlist");
  element->SetAttribute("active", XmlFlag(mActive));
  auto* rooms = new TiXmlElement("rooms");
  for (const auto& room : mRow->Rooms()) {
    auto* child = new TiXmlElement("room");
    child->SetAttribute("name", room->name.c_str());
    child->SetAttribute("open", XmlFlag(!room->locked));
    rooms->LinkEndChild(child);
  }
  element->LinkEndChild(rooms);
  // The parent takes ownership of the element; with a null parent the caller owns it.
  if (parent) parent->LinkEndChild(element);
  return element;
}

// Rooms the save doesn't mention keep their present lock state.
void TRoomList::Load(const TiXmlElement* element) {
  if (!element) return;
  mActive = XmlIsOne(element, "active");
  const TiXmlElement* rooms = element->FirstChildElement("rooms");
  if (!rooms) return;
  int unknown = 0;
  str first;
  for (const TiXmlElement* child = rooms->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const str name = XmlText(child, "name");
    if (!mRow->Find(name)) {
      if (unknown++ == 0) first = name;
      continue;
    }
    SetRoomOpen(name, XmlIsOne(child, "open"));
  }
  // A stale save is bad input: one line names what it lost, and the load goes on.
  if (unknown > 0)
    LS50::Trace(str::Printf("RoomList: %d saved room(s) not in this chapter dropped, first '%s'", unknown,
                            first.c_str()));
}
