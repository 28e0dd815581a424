// What a scene's clue-card objects give the display: a hint level, a shine
// level and a deck definition. Described hints and shines of an object's
// name take the place of the ones made from its click zone; the rest become
// custom ones.
#include <algorithm>
#include <map>

#include "scene/card_def.h"
#include "scene/hint_db.h"
#include "scene/hint_item.h"
#include "scene/shine_db.h"
#include "scene/shine_item.h"
#include "scene/click_zone.h"
#include "scene/red_object.h"
#include "scene/scene.h"
#include "scene/scene_object.h"

using LS50::str;

namespace {
template <class T>
T* TakeNamed(std::vector<std::unique_ptr<T>>* items, const str& name) {
  auto it = std::find_if(items->begin(), items->end(), [&name](const std::unique_ptr<T>& i) { return i && i->mName == name; });
  return it == items->end() ? nullptr : it->release();
}

template <class T>
void DropTaken(std::vector<std::unique_ptr<T>>* items) {
  items->erase(std::remove(items->begin(), items->end(), nullptr), items->end());
}

// The object's zoom view, when it lies in one.
str ZoomOf(const TObject* object) {
  if (auto* red = dynamic_cast<const TRedObject*>(object)) return red->bInZoom ? red->mZoomName : str();
  if (auto* gray = dynamic_cast<const TGrayObject*>(object)) return gray->bInZoom ? gray->mZoomName : str();
  if (auto* green = dynamic_cast<const TGreenObject*>(object)) return green->bInZoom ? green->mZoomName : str();
  return str();
}

THintItem* MadeHint(const TObject* object) {
  if (!object || !object->mClickZone) return nullptr;
  auto* hint = new THintItem;
  hint->Init(true, object->mName, str());  // the default type
  hint->mPic = object->mClickZone->mPicName;
  hint->SetPicture(ZoomOf(object));
  if (object->mClickZone->bSpriteZone && object->mClickZone->mSprite)
    hint->SetTargetSprite(object->mClickZone->mSprite, true, LS50::TVec2(0, 0));
  else
    hint->SetTargetPoint(object->GetClickZonePosition(true));
  return hint;
}

TShineItem* MadeShine(const TObject* object) {
  if (!object || !object->mClickZone) return nullptr;
  auto* shine = new TShineItem;
  shine->Init(false, object->mName);
  shine->SetZoom(ZoomOf(object));
  shine->SetPosition(object->GetClickZonePosition(true));
  return shine;
}

std::vector<str> Listed(const TRedObject* red) {
  std::vector<str> names = red->mGrayObjects;
  names.insert(names.end(), red->mGreenObjects.begin(), red->mGreenObjects.end());
  return names;
}
}  // namespace

std::vector<TRedObject*> TScene::GetRedObjects() const {
  std::vector<TRedObject*> reds;
  for (TObject* object : mObjects)
    if (auto* red = dynamic_cast<TRedObject*>(object)) reds.push_back(red);
  return reds;
}

THintLevels* TScene::BuildHintLevel() {
  auto* level = new THintLevels(mName);
  for (const TRedObject* red : GetRedObjects()) {
    auto* card = new THintCards(red->mName, false);
    THintItem* own = TakeNamed(&mHints, red->mName);
    card->SetOwnHint(own ? own : MadeHint(red));
    for (const str& name : Listed(red)) {
      THintItem* hint = TakeNamed(&mHints, name);
      if (!hint) hint = MadeHint(FindObject(name));
      if (hint) card->AddHint(hint);
    }
    level->AddCard(card);
  }
  DropTaken(&mHints);
  for (auto& hint : mHints) level->AddCustomHint(hint.release());
  mHints.clear();
  return level;
}

TShineLevels* TScene::BuildShineLevel() {
  auto* level = new TShineLevels(mName);
  // By name: of two described shines of one name the later one stays.
  std::map<str, std::unique_ptr<TShineItem>> byName;
  for (auto& shine : mShines) byName[shine->mName] = std::move(shine);
  mShines.clear();
  auto take = [&byName](const str& name) -> TShineItem* {
    auto found = byName.find(name);
    if (found == byName.end()) return nullptr;
    TShineItem* shine = found->second.release();
    byName.erase(found);
    return shine;
  };
  for (const TRedObject* red : GetRedObjects()) {
    auto* card = new TShineCards(red->mName, false);
    TShineItem* own = take(red->mName);
    card->SetOwnShine(own ? own : MadeShine(red));
    for (const str& name : Listed(red)) {
      TShineItem* shine = take(name);
      if (!shine) shine = MadeShine(FindObject(name));
      if (shine) card->AddShine(shine);
    }
    level->AddCard(card);
  }
  for (auto& shine : byName) level->AddCustomShine(shine.second.release());
  return level;
}

cdb_CardDeck* TScene::BuildCardDeck() const {
  auto* deck = new cdb_CardDeck;
  deck->name = mName;
  for (const TRedObject* red : GetRedObjects()) {
    auto* card = new cdb_Card;
    card->name = red->mName;
    card->type = red->mListType;
    // A hidden-object scene's card waits, stacked on the single card's place,
    // until its item is found; elsewhere every card is there, closed.
    card->open = red->bHoScene && red->bItemFound;
    card->further = false;
    card->visible = !red->bHoScene || red->bItemFound;
    card->stacked = red->bHoScene;
    // The list a name stands in gives its kind; the object gives the fields.
    for (const bool green : {false, true}) {
      for (const str& name : green ? red->mGreenObjects : red->mGrayObjects) {
        cdb_Element element;
        element.name = name;
        element.kind = green ? "green" : "gray";
        const TObject* object = FindObject(name);
        const auto* gray = dynamic_cast<const TGrayObject*>(object);
        const auto* greenObject = dynamic_cast<const TGreenObject*>(object);
        if (green && greenObject) card->item = greenObject->mInvName;  // the last green object wins
        const auto fill = [&element](const auto* listed) {
          element.displayName = listed->mListName;
          element.groupLabel = listed->mListGroup;
          element.silhouetteKey = listed->mListSil;
          element.partKey = listed->mListPart;
          element.partGroup = listed->mListPartN;
        };
        if (gray)
          fill(gray);
        else if (greenObject)
          fill(greenObject);
        element.picked = false;
        card->elements.push_back(element);
      }
    }
    deck->cards.emplace_back(card);
  }
  return deck;
}
