#include "gui/room_list.h"

#include <tinyxml.h>

#include "gui/gui_widgets.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
const float kSpacing = 123, kFirstX = 32, kFirstY = 33;
}

TRoomList::TPhoto* TRoomList::Find(const str& name) {
  for (TPhoto& room : mRooms)
    if (room.name == name) return &room;
  return nullptr;
}

void TRoomList::AddRoom(const str& name, const str& displayName, const str& picture, bool locked) {
  // Rooms outlive their scenes: a scene loaded again finds its room, which
  // keeps its place and whether the player opened it.
  if (TPhoto* known = Find(name)) {
    known->displayName = displayName;
    known->pictureName = picture;
    return;
  }
  TPhoto room;
  room.name = name;
  room.displayName = displayName;
  room.pictureName = picture;
  room.locked = locked;
  mRooms.push_back(room);
  Layout();
}

void TRoomList::Layout() {
  const size_t n = mRooms.size();
  for (size_t i = 0; i < n; ++i) {
    const float x = n == 1 ? kFirstX + 0.5f * kSpacing : kFirstX + float(i) * kSpacing / float(n - 1);
    mRooms[i].position = LS50::TVec2(x, kFirstY);
  }
}

void TRoomList::SetActiveRoom(const str& name) {
  TPhoto* room = Find(name);
  if (room) {
    room->locked = false;
    mCurrent = int(room - mRooms.data());
  }
  if (mCaption) mCaption->SetLocationName(room ? room->displayName : str("Unknown"));
}

void TRoomList::SetRoomOpen(const str& name, bool open) {
  if (TPhoto* room = Find(name)) room->locked = !open;
}

void TRoomList::AllRooms(bool open) {
  for (TPhoto& room : mRooms) room.locked = !open;
}

TiXmlElement* TRoomList::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("Roomlist");
  element->SetAttribute("active", XmlFlag(mActive));
  auto* rooms = new TiXmlElement("rooms");
  for (const TPhoto& room : mRooms) {
    auto* child = new TiXmlElement("room");
    child->SetAttribute("name", room.name.c_str());
    child->SetAttribute("open", XmlFlag(!room.locked));
    rooms->LinkEndChild(child);
  }
  element->LinkEndChild(rooms);
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TRoomList::Load(const TiXmlElement* element) {
  if (!element) return;
  mActive = XmlIsOne(element, "active");
  const TiXmlElement* rooms = element->FirstChildElement("rooms");
  if (!rooms) return;
  int unknown = 0;
  str first;
  for (const TiXmlElement* child = rooms->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const str name = XmlText(child, "name");
    if (!Find(name)) {
      if (unknown++ == 0) first = name;
      continue;
    }
    SetRoomOpen(name, XmlIsOne(child, "open"));
  }
  if (unknown > 0)
    LS50::Trace(str::Printf("RoomList: %d saved room(s) not in this chapter dropped, first '%s'", unknown,
                            first.c_str()));
}
