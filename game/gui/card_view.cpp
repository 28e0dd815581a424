/*
 * Turns a card definition into the clues drawn on the card and runs them until the card is
 * collected. mElements owns the elements; mVisible and mInvisible only refer to them, as those
 * standing on the card and the reserve waiting for a place. A pick goes from HideClueImage to an
 * element; once its animation is over, CheckDone fills freed places from the reserve and, when no
 * element is left undone, collects the card and posts the items to the scripts. On red cards a
 * click in the chooser starts a swap, which FinishSwap completes after the fade.
 */
#include "gui/card_view.h"

#include <algorithm>
#include <map>

#include <tinyxml.h>

#include "base/script_messages.h"
#include "gui/card.h"
#include "gui/card_chooser.h"
#include "scene/card_def.h"
#include "gui/card_element.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "scene/scene_object.h"
#include "base/xml_attributes.h"
#include "render/sprite.h"

using LS50::str;
using LS50::TVec2;

namespace {
// The order matches the numbers in mType: 0 blue, 1 green, 2 red, 3 yellow. A number outside that
// range gives "blue" instead of reading past the array.
const char* TypeName(int type) {
  static const char* const names[] = {"blue", "green", "red", "yellow"};
  return type >= 0 && type <= 3 ? names[type] : "blue";
}

// Null when there is no chapter, when FindObject returns null, or when the object is of another
// type, since dynamic_cast passes a null on and turns a wrong type into one. Callers have to test
// the result.
TGreenObject* FindGreen(const str& name) {
  TChapter* chapter = TGameElements::Instance()->mChapter;
  return chapter ? dynamic_cast<TGreenObject*>(chapter->FindObject(name)) : nullptr;
}
}  // namespace

// Places are relative to the card's root and are given out in this order. Their number is the most
// elements a new card shows: 12 blue, 6 green or yellow, 1 red. The rest start in the reserve.
std::vector<TVec2> TCardView::BuildLayouts(int type) {
  switch (type) {
    case 0: {
      std::vector<TVec2> places;
      // Lines stand 18 apart: the first at y 4, the third at 4 + 18 * 2 = 40, the last at 202.
      for (int i = 0; i < 12; ++i) places.emplace_back(0, 4 + 18 * i);
      return places;
    }
    case 1: return {{-34, 32}, {-34, 100}, {-34, 168}, {34, 32}, {34, 100}, {34, 168}};
    case 2: return {{0, 84}};
    case 3: return {{0, 50}, {-40, 70}, {-40, 130}, {40, 70}, {40, 130}, {0, 156}};
    default: return {};
  }
}

TCardView::TCardView(const cdb_Card& definition)
    : mType(definition.type), mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())) {
  mRoot->mSpec.matrix.SetPosition(mRootPosition);
  CreateElements(definition);
  UpdateSprites();
}

// Defaulted here, where the element and chooser headers are included, so that the members owning
// them can delete complete types.
TCardView::~TCardView() = default;

void TCardView::UpdateSprites() {
  for (auto& element : mElements) element->UpdateSprites();
}

std::vector<TCardViewElement*> TCardView::Elements(const TComponents& list) {
  std::vector<TCardViewElement*> elements;
  for (const auto& entry : list) elements.push_back(entry->element);
  return elements;
}

// Gives list.end() when no entry has exactly this name; ReplaceDone and SwapIn test for that
// before they erase or move.
TCardView::TComponents::iterator TCardView::Find(TComponents& list, const str& name) {
  return std::find_if(list.begin(), list.end(), [&name](const std::unique_ptr<cv_component>& e) { return e->name == name; });
}

// Works in two passes: first the definitions of one group join one element, then Place stores each
// element in mElements, which owns it from there on.
void TCardView::CreateElements(const cdb_Card& definition) {
  if (mType < 0 || mType > 3) return;
  if (mType == 2) {
    mChooser.reset(new TRedCardChooseSystem);
    mRoot->AddChild(mChooser->GetSprite(), false);
  }
  // Blue lines group by "list_group", red elements by "list_part_N".
  std::map<std::string, TCardViewElement*> groups;
  std::vector<TCardViewElement*> made;
  for (const cdb_Element& entry : definition.elements) {
    const str group = mType == 0 ? entry.groupLabel : mType == 2 ? entry.partGroup : str();
    // A red entry is grouped even with an empty partGroup, so such entries share one element; a
    // blue one needs a label. Blue entries labelled "keys", nothing and "keys" make two elements:
    // one line for both keys and one for the other object.
    const bool grouped = mType == 2 || (mType == 0 && group.ByteLength() > 0);
    TCardViewElement* element = nullptr;
    if (grouped) {
      auto it = groups.find(group.c_str());
      if (it != groups.end()) element = it->second;
    }
    const bool added = element != nullptr;
    switch (mType) {
      case 0: {
        auto* blue = added ? static_cast<TCardBlueElement*>(element) : new TCardBlueElement;
        blue->AddEntry(entry);
        element = blue;
        break;
      }
      case 1: {
        auto* green = new TCardGreenElement;
        green->SetEntry(entry);
        element = green;
        break;
      }
      case 2: {
        auto* red = added ? static_cast<TCardRedElement*>(element) : new TCardRedElement;
        red->AddEntry(entry);
        element = red;
        break;
      }
      default: {
        auto* yellow = new TCardYellowElement;
        yellow->SetEntry(entry);
        element = yellow;
        break;
      }
    }
    // An element that was already there has its type, name and owner and is in the made list.
    // Listed a second time, it would be placed twice and owned twice by mElements.
    if (added) continue;
    element->SetType(TypeName(mType));
    // A group goes by its label, not by the name of an object in it. The two lists, the chooser
    // and the saved game look elements up by this name.
    element->SetName(grouped ? group : entry.name);
    // Grouped lines and red parts too: without their owner they never
    // report done (the card is never collected) nor end a chooser swap.
    element->SetOwner(this);
    if (grouped) groups[group.c_str()] = element;
    made.push_back(element);
  }
  // Placed (and built) once every definition has joined its element: built
  // at its first definition, a grouped line would count only that object.
  for (TCardViewElement* element : made) Place(element, made.size());
  if (!mChooser) return;
  std::vector<TCardViewElement*> byPart = made;
  // Only the copy is sorted: cells follow the names, places followed the definitions. With parts
  // defined as "b", "a", the card opens on "b" although "a" has the first cell.
  std::sort(byPart.begin(), byPart.end(),
            [](const TCardViewElement* a, const TCardViewElement* b) { return a->GetName() < b->GetName(); });
  for (const TCardViewElement* element : byPart)
    mChooser->AddCell(element->GetName(), element->GetSprite(),
                      static_cast<const TCardRedElement*>(element)->GetPartSprites());
  // Selected again once the cells exist: the select of the placing found
  // no cell and would leave the chooser without a marked cell.
  if (!mVisible.empty()) mChooser->Select(mVisible.front()->name);
}

void TCardView::Place(TCardViewElement* element, size_t total) {
  const std::vector<TVec2> places = BuildLayouts(mType);
  // The element is not in mElements yet, so the count is its own index. On a red card with three
  // parts the first has n 0 and stands at (0, 84); the others have n 1 and 2 against a single
  // place and go to the reserve.
  const size_t n = mElements.size();
  element->Build();
  // A single blue line stands in the middle of the card.
  if (mType == 0 && total < 2) {
    element->mPosition = TVec2(0, 76);
    AddVisible(element->GetName(), element->GetSprite(), element);
  } else if (n < places.size()) {
    element->mPosition = places[n];
    AddVisible(element->GetName(), element->GetSprite(), element);
  } else {
    AddInvisible(element->GetName(), element->GetSprite(), element);
  }
  mElements.emplace_back(element);
}

// Elements can call back into the view from here, to check completion or finish a swap. That
// changes mVisible and mInvisible but not mElements, so the loop stays valid; the sprites are
// refreshed last to show the outcome.
void TCardView::Update(float seconds) {
  for (auto& element : mElements) element->Update(seconds);
  UpdateSprites();
}

// Looks only at what stands on the card: an object whose element is still in the reserve gives
// false.
bool TCardView::ClueInList(const str& object) const {
  for (const auto& entry : mVisible)
    if (entry->element->HasObject(object)) return true;
  return false;
}

// Gives (0, 0) when no visible element has the object, which looks like a real position;
// ClueInList tells the two apart.
TVec2 TCardView::GetElementPosition(const str& object) const {
  for (const auto& entry : mVisible)
    if (entry->element->HasObject(object)) return entry->element->GetDrawPosition();
  return TVec2(0, 0);
}

// Asks the elements in mElements order, the reserve included, and stops at the first that takes
// the pick, so one call picks in one element at most, even if several list the object.
bool TCardView::HideClueImage(const str& object) {
  bool found = false;
  for (auto& element : mElements)
    if (element->HideClueImage(object, false)) {
      found = true;
      break;
    }
  UpdateSprites();
  return found;
}

TCardViewElement* TCardView::FindElement(const str& name) const {
  for (const auto& element : mElements)
    if (element->GetName() == name) return element.get();
  return nullptr;
}

TCardViewElement* TCardView::FindVisible(const str& name) const {
  for (const auto& entry : mVisible)
    if (entry->name == name) return entry->element;
  return nullptr;
}

TCardViewElement* TCardView::FindInvisible(const str& name) const {
  for (const auto& entry : mInvisible)
    if (entry->name == name) return entry->element;
  return nullptr;
}

// Does not attach the sprite to the root. Since the element is hidden here, whoever brings it in
// must call Show, as ReplaceDone and SwapIn do.
void TCardView::AddInvisible(const str& name, const LS50::TSpritePtr& sprite, TCardViewElement* element) {
  element->Hide();
  mInvisible.emplace_back(new cv_component{name, sprite, element});
}

// With an empty reserve the done element keeps its place. Otherwise it ends in neither list, but
// mElements still owns it and CheckDone still counts it.
void TCardView::ReplaceDone(const str& name) {
  if (mInvisible.empty()) return;
  auto out = Find(mVisible, name);
  if (out == mVisible.end()) return;
  // The place, not where the sprite is drawn: a done yellow part has glided
  // into the amulet's middle, and the reserve part would stand there.
  const TVec2 place = (*out)->element->mPosition;
  mRoot->RemoveChild((*out)->sprite);
  mVisible.erase(out);
  // The front of the reserve comes in first. With 14 blue lines, 12 show and two wait; when the
  // third line, at y 40, is done, the 13th takes y 40.
  std::unique_ptr<cv_component> in = std::move(mInvisible.front());
  mInvisible.erase(mInvisible.begin());
  in->element->mPosition = place;
  AddVisible(in->name, in->sprite, in->element);
  in->element->Show();
}

void TCardView::AddVisible(const str& name, const LS50::TSpritePtr& sprite, TCardViewElement* element) {
  mRoot->AddChild(sprite, false);
  mVisible.emplace_back(new cv_component{name, sprite, element});
  if (mChooser) mChooser->Select(name);
}

// The point is made relative to the root, the parent of the chooser's sprite, before the hit test.
// The result is false whether or not a cell was hit.
bool TCardView::OnMouseDown(const LS50::TPoint& point) {
  str name;
  const LS50::TPoint local{point.x - int(mRootPosition.x), point.y - int(mRootPosition.y)};
  if (mChooser && mChooser->HitTest(local, &name)) Choose(name);
  return false;
}

// First half of a swap: the visible part starts to fade and the wanted name is kept for
// FinishSwap. Clicks during the fade are ignored, as are those on the part already shown or on a
// done part that was replaced, since neither is in the reserve.
void TCardView::Choose(const str& name) {
  // An empty visible list has no element to leave (null pointer).
  if (bSwapPending || mVisible.empty()) return;
  if (!FindInvisible(name)) return;
  mVisible.front()->element->Leave();
  bSwapPending = true;
  mSwapIn = name;
  mSwapOut = mVisible.front()->name;
}

// Clearing the flag first makes a repeated call do nothing. If the chosen part has left the
// reserve in the meantime, SwapIn changes nothing.
void TCardView::FinishSwap() {
  if (!bSwapPending) return;
  bSwapPending = false;
  SwapIn(mSwapIn);
}

// The leaving part goes to the back of the reserve. With A visible and B, C waiting, choosing C
// leaves C visible and B, A waiting, so B comes in when C is done.
void TCardView::SwapIn(const str& name) {
  auto in = Find(mInvisible, name);
  if (in == mInvisible.end() || mVisible.empty()) return;  // no element to swap out (null pointer)
  // Moved out before the erase, which would otherwise destroy the entry that mVisible is about to
  // receive.
  std::unique_ptr<cv_component> incoming = std::move(*in);
  mInvisible.erase(in);
  std::unique_ptr<cv_component> leaving = std::move(mVisible.front());
  mVisible.erase(mVisible.begin());
  mRoot->RemoveChild(leaving->sprite);
  mRoot->AddChild(incoming->sprite, false);
  leaving->element->Hide();
  incoming->element->Show();
  incoming->element->mPosition = leaving->element->mPosition;
  mVisible.push_back(std::move(incoming));
  mInvisible.push_back(std::move(leaving));
  if (mChooser) mChooser->Select(name);
}

void TCardView::CheckDone() {
  // A red part's last fade asks again on every update: without this the
  // collected card would be collected and hand its items out every frame.
  if (mCard && mCard->IsDone()) return;
  bool all = true;
  for (auto& element : mElements) {
    if (element->IsDone()) {
      // Runs again for elements done earlier; ReplaceDone then finds the reserve empty or the name
      // gone from mVisible, and returns.
      ReplaceDone(element->GetName());
      if (mChooser) mChooser->MarkDone(element->GetName());
    } else
      all = false;
  }
  if (!all) return;
  if (mCard) mCard->Collect();
  std::vector<str> items;
  for (auto& element : mElements)
    for (const str& item : element->GetItems()) items.push_back(item);
  if (!items.empty()) HandOut(items);
}

// The items must not be empty, because back() is read; CheckDone makes sure of it. Yellow cards
// post "GiveSpecialItem", the others "PickUpWindow".
void TCardView::HandOut(const std::vector<str>& items) {
  auto* table = new TLuaTableWrapper;
  if (mType == 3) {
    // "item" alone names only the last, losing the others: "items" lists
    // them all; "item" keeps the last for the scripts that read one.
    table->SetStr("item", items.back());
    auto* all = new TLuaTableWrapper;
    for (size_t i = 0; i < items.size(); ++i) all->SetStr(str::Printf("%d", int(i + 1)), items[i]);
    table->SetChild("items", all);
    PostDefaultScript("GiveSpecialItem", table);
    return;
  }
  table->SetInt("count", int(items.size()));
  auto* names = new TLuaTableWrapper;
  auto* invNames = new TLuaTableWrapper;
  auto* xs = new TLuaTableWrapper;
  auto* ys = new TLuaTableWrapper;
  auto* textures = new TLuaTableWrapper;
  // The five tables share their keys, so a script can match them up: key "2" stands for items[1]
  // in each.
  for (size_t i = 0; i < items.size(); ++i) {
    const str key = str::Printf("%d", int(i + 1));
    // An item that names no green object keeps its own name and no picture.
    const TGreenObject* green = FindGreen(items[i]);
    TVec2 at(0, 0);
    if (green && green->mInvSprite) {
      const LS50::TVec3& row = green->mInvSprite->mSpec.matrix.row[2];
      at = TVec2(row.x, row.y);
    }
    names->SetStr(key, items[i]);
    invNames->SetStr(key, green ? green->mInvName : items[i]);
    // The picture's own position is added to a fixed point: one at (60, -20) gives 201 and 680, an
    // item without a picture 141 and 700.
    xs->SetReal(key, 141 + at.x);
    ys->SetReal(key, 700 + at.y);
    textures->SetStr(key, green ? green->mInvTexture : str());
  }
  table->SetChild("items", names);
  table->SetChild("itemsname", invNames);
  table->SetChild("coordx", xs);
  table->SetChild("coordy", ys);
  table->SetChild("itemtextures", textures);
  PostDefaultScript("PickUpWindow", table);
}

// The returned element belongs to the parent, as LinkEndChild hands over ownership; the caller
// must not delete it.
TiXmlElement* TCardView::Save(TiXmlElement* parent) const {
  auto* view = new TiXmlElement("cardview");
  view->SetAttribute("type", str::Printf("%d", mType).c_str());
  auto* elements = new TiXmlElement("elementslist");
  for (const auto& element : mElements) element->Save(elements);
  view->LinkEndChild(elements);
  auto* visible = new TiXmlElement("visiblelist");
  for (const auto& component : mVisible) {
    const TCardViewElement* element = component->element;
    auto* entry = new TiXmlElement("element");
    entry->SetAttribute("name", component->name.c_str());
    // The place, not the drawn spot: Load restores it as the place, and a
    // yellow part saved in flight would come back with its home moved.
    entry->SetAttribute("x", str::Printf("%d", int(element->mPosition.x)).c_str());
    entry->SetAttribute("y", str::Printf("%d", int(element->mPosition.y)).c_str());
    visible->LinkEndChild(entry);
  }
  view->LinkEndChild(visible);
  auto* invisible = new TiXmlElement("invisiblelist");
  // Written front to back, so that after a load the same element is next in line.
  for (const auto& component : mInvisible) {
    auto* entry = new TiXmlElement("element");
    entry->SetAttribute("name", component->name.c_str());
    invisible->LinkEndChild(entry);
  }
  view->LinkEndChild(invisible);
  parent->LinkEndChild(view);
  return view;
}

// Creates no elements: it restores those the constructor made, and saved names that match none are
// passed over. It relies on names being unique within the card.
void TCardView::Load(const TiXmlElement* view) {
  // Calls f for each child of each list with that tag; a list absent from the save simply gives no
  // calls.
  auto each = [view](const char* list, auto f) {
    for (const TiXmlElement* l = view->FirstChildElement(list); l; l = l->NextSiblingElement(list))
      for (const TiXmlElement* child = l->FirstChildElement(); child; child = child->NextSiblingElement()) f(child);
  };
  each("elementslist", [this](const TiXmlElement* saved) {
    for (auto& element : mElements)
      if (element->GetName() == XmlText(saved, "name")) element->Load(saved);
  });
  // The sprites attached so far have to leave the root before the list forgets them, or they would
  // stay on the card beside the restored ones.
  for (const auto& entry : mVisible) mRoot->RemoveChild(entry->sprite);
  mVisible.clear();
  each("visiblelist", [this](const TiXmlElement* saved) {
    for (auto& element : mElements)
      if (element->GetName() == XmlText(saved, "name")) {
        element->mPosition = TVec2(XmlFloat(saved, "x"), XmlFloat(saved, "y"));
        mRoot->AddChild(element->GetSprite(), false);
        mVisible.emplace_back(new cv_component{element->GetName(), element->GetSprite(), element.get()});
      }
  });
  mInvisible.clear();
  // Comes after the elements' own Load, so that the Hide in AddInvisible has the last word on a
  // reserve element.
  each("invisiblelist", [this](const TiXmlElement* saved) {
    for (auto& element : mElements)
      if (element->GetName() == XmlText(saved, "name"))
        AddInvisible(element->GetName(), element->GetSprite(), element.get());
  });
  UpdateSprites();
}
