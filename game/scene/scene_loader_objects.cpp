// Objects of scene descriptions: gray objects and their twins, green and
// complex green objects, scripted objects, and red objects with their draw
// of gray objects.
#include <algorithm>

#include <tinyxml.h>

#include "media/resource_manager.h"
#include "scene/red_object.h"
#include "scene/scene.h"
#include "scene/scene_host.h"
#include "scene/scene_loader.h"
#include "scene/scripted_object.h"
#include "scene/phased_script.h"
#include "base/xml_attributes.h"
#include "render/sprite.h"

using LS50::str;

namespace {

// Half a pair counts as none: an element with "hintx" but no "hinty" gets no hint position at all.
bool HasBoth(const TiXmlElement* element, const char* a, const char* b) {
  return XmlText(element, a).ByteLength() > 0 && XmlText(element, b).ByteLength() > 0;
}

LS50::TVec2 ReadHint(const TiXmlElement* element) {
  return LS50::TVec2(XmlFloat(element, "hintx"), XmlFloat(element, "hinty"));
}

// The first child of that name, or null.
const TiXmlElement* Child(const TiXmlElement* element, const char* tag) {
  // Null in gives null out, so calls can be nested down a path and a missing level simply ends in
  // null.
  return element ? element->FirstChildElement(tag) : nullptr;
}

// By identity, not name: a damaged description may repeat a name, and taking
// out a namesake would leave the given object listed twice.
void RemoveFirst(std::vector<TGrayObject*>* list, const TGrayObject* gray) {
  auto found = std::find(list->begin(), list->end(), gray);
  if (found != list->end()) list->erase(found);
}

}  // namespace

// The blocks are handled in document order. Red objects draw from the lists as they stand at that
// moment, so gray objects in a later block are out of their reach.
void TSceneLoader::ReadObjects(const TiXmlElement* objects) {
  for (const TiXmlElement* child = objects->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const str tag = child->Value();
    if (tag == "gray_objects") {
      ReadGrayObjects(child);
      // The same elements are walked a second time, so the main list and the twins describe the
      // same objects under different names.
      ReadGrayAlternates(child);
    } else if (tag == "red_objects") {
      ReadRedObjects(child);
    } else if (tag == "green_objects_complex") {
      ReadGreenComplex(child);
    } else if (tag == "green_objects") {
      ReadGreenObjects(child);
    } else if (tag == "scripted_objects") {
      ReadScriptedObjects(child);
    }
  }
}

// The object is made without a sprite and is not yet in the scene; the caller decides whether it
// joins the scene or waits among the twins. The group is kept as localised text, so group members
// are matched by their translated label.
TGrayObject* TSceneLoader::NewGray(const TiXmlElement* element, const str& name) const {
  auto* gray = new TGrayObject(name, LS50::TSpritePtr());
  gray->mListName = Localise(XmlText(element, "list_name"));
  gray->mListSil = XmlText(element, "list_sil");
  gray->mListPart = XmlText(element, "list_part");
  gray->mListPartN = XmlText(element, "list_part_N");
  gray->mListGroup = Localise(XmlText(element, "list_group"));
  if (HasBoth(element, "hintx", "hinty")) {
    gray->bHint = true;
    gray->mHintPos = ReadHint(element);
  }
  return gray;
}

void TSceneLoader::ReadGrayObjects(const TiXmlElement* grayObjects) {
  for (const TiXmlElement* element = grayObjects->FirstChildElement("gray_object"); element;
       element = element->NextSiblingElement("gray_object")) {
    TGrayObject* gray = NewGray(element, XmlText(element, "name"));
    mScene->AddObject(gray);
    // An object without a group adds one to the count; a grouped one does so only while the flag
    // is still clear. ReadRedObject clears the flag again.
    if (gray->mListGroup.ByteLength() == 0 || !bGroupCounted) {
      ++mScene->mHoCount;
      bGroupCounted = true;
    }
    mMainGray.push_back(gray);
  }
}

// A twin of "lamp" is called "lamp_alt". Twins are not added to the scene here, so looking one up
// there finds nothing until a red object has taken it.
void TSceneLoader::ReadGrayAlternates(const TiXmlElement* grayObjects) {
  for (const TiXmlElement* element = grayObjects->FirstChildElement("gray_object"); element;
       element = element->NextSiblingElement("gray_object"))
    mAlternates.push_back(NewGray(element, str::Printf("%s_alt", XmlText(element, "name").c_str())));
}

// The new object belongs to the caller, which must add it to the scene. ReadRedObject also uses
// this reader and then overrides some of the fields.
TGreenObject* TSceneLoader::ReadGreenObject(const TiXmlElement* element) {
  TResourceManager* resources = TResourceManager::Instance();
  const str invTexture = XmlText(element, "inv_texture");
  str dragTexture = XmlText(element, "drag_tex");
  // Without a drag texture of its own the object is dragged with its inventory picture. The
  // filled-in name is also the one stored in mDragTexture.
  if (dragTexture.ByteLength() == 0) dragTexture = invTexture;
  const str silhouetteKey = XmlText(element, "silouette");
  LS50::TSpritePtr silhouette = LS50::TSprite::Create(0, resources->GetTexture(silhouetteKey));
  silhouette->mSpec.centre = LS50::TVec2(0, 0);
  silhouette->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  LS50::TSpritePtr invSprite = LS50::TSprite::Create(0, resources->GetTexture(invTexture));
  LS50::TSpritePtr dragSprite = LS50::TSprite::Create(0, resources->GetTexture(dragTexture));
  dragSprite->mSpec.centre = LS50::TVec2(static_cast<float>(XmlText(element, "drag_cx").ToULong()),
                                         static_cast<float>(XmlText(element, "drag_cy").ToULong()));
  dragSprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  const str invName = XmlText(element, "inv_name");
  auto* green = new TGreenObject(XmlText(element, "name"), invName, silhouette, invSprite, dragSprite, 0, 0);
  green->mInvTexture = invTexture;
  green->mDragTexture = dragTexture;
  const str invText = Localise(XmlText(element, "inv_text"));
  // The fallback applies when there is no "inv_text" label. A label missing from the string table
  // comes back as "#_" plus the label, which is not empty and is therefore kept.
  green->mInvText = invText.ByteLength() > 0 ? invText : invName;
  green->mSilhouetteKey = silhouetteKey;
  green->mListName = Localise(XmlText(element, "list_name"));
  green->mListSil = XmlText(element, "list_sil");
  green->mListPart = XmlText(element, "list_part");
  green->mListPartN = XmlText(element, "list_part_N");
  green->mListGroup = Localise(XmlText(element, "list_group"));
  green->bSpecial = XmlText(element, "special") == "true";
  green->mComplexName = XmlText(element, "complex");
  if (HasBoth(element, "hintx", "hinty")) {
    green->bHint = true;
    green->mHintPos = ReadHint(element);
  }
  return green;
}

void TSceneLoader::ReadGreenObjects(const TiXmlElement* greenObjects) {
  for (const TiXmlElement* element = greenObjects->FirstChildElement("green_object"); element;
       element = element->NextSiblingElement("green_object"))
    mScene->AddObject(ReadGreenObject(element));
}

// The texts are passed on as written, without Localise, unlike those of plain green objects.
void TSceneLoader::ReadGreenComplex(const TiXmlElement* complex) {
  auto* object =
      new TGreenObjectComplex(XmlText(complex, "name"), XmlText(complex, "inv_name"), XmlText(complex, "inv_text"));
  for (const TiXmlElement* part = complex->FirstChildElement("green_object_complex"); part;
       part = part->NextSiblingElement("green_object_complex"))
    object->AddPart(XmlText(part, "name"), XmlText(part, "inv_texture"), XmlText(part, "drag_tex"));
  // The chapter takes the object over; with no chapter nobody else holds it, so it is deleted
  // here.
  if (mChapter)
    mChapter->AddComplexGreen(object);
  else
    delete object;
}

namespace {
// The number returned is the event under which ReadHandler later files the scripts. The match is
// case-sensitive, and a tag outside these three gives -1.
int SceneHandlerEvent(const str& tag) {
  if (tag == "onStateEnter") return 0;
  if (tag == "onMouseClick") return 1;
  if (tag == "onUseObject") return 2;
  return -1;
}
}  // namespace

// Several "states" blocks all add to the same object, which joins the scene once they have been
// read.
void TSceneLoader::ReadScriptedObjects(const TiXmlElement* scriptedObjects) {
  for (const TiXmlElement* element = scriptedObjects->FirstChildElement("scripted_object"); element;
       element = element->NextSiblingElement("scripted_object")) {
    auto* object = new TScriptedObject(XmlText(element, "name"));
    for (const TiXmlElement* states = element->FirstChildElement("states"); states;
         states = states->NextSiblingElement("states"))
      ReadStates(object, states);
    mScene->AddObject(object);
  }
}

void TSceneLoader::ReadStates(TScriptedObject* object, const TiXmlElement* states) {
  // TScriptedObject does the walking; this class supplies the mapping from handler tags to event
  // numbers and the callback that attaches the scripts.
  TScriptedObject::ReadStates(object, states, &SceneHandlerEvent,
                              [this](TScriptedObjectState* state, int event, const TiXmlElement* handler) {
                                ReadHandler(state, event, handler);
                              });
}

void TSceneLoader::ReadHandler(TScriptedObjectState* state, int event, const TiXmlElement* handler) {
  for (TPhasedScript* script : ReadScripts(handler)) state->AddScript(event, script);
}

// ---- red objects and the draw of gray objects ----

bool TSceneLoader::Qualifies(const TGrayObject* gray, int listType, bool groupsAllowed) const {
  // Type 0 needs a list name, types 1 and 3 a silhouette, type 2 both part fields. The group limit
  // matters for type 0 alone; for the others GiveGray enforces it. An unknown type matches
  // nothing, so such a red object draws no gray objects.
  switch (listType) {
    case 0: return gray->mListName.ByteLength() > 0 && (groupsAllowed || gray->mListGroup.ByteLength() == 0);
    case 1:
    case 3: return gray->mListSil.ByteLength() > 0;
    case 2: return gray->mListPart.ByteLength() > 0 && gray->mListPartN.ByteLength() > 0;
    default: return false;
  }
}

// With an empty wanted name this is a random draw from the main list. With a name it is a lookup
// that also covers the ungrouped twins, since a saved card may list one. Nothing is taken off a
// list here; GiveOne does that.
TGrayObject* TSceneLoader::PickGray(int listType, bool groupsAllowed, const str& wanted) {
  std::vector<TGrayObject*> candidates;
  for (TGrayObject* gray : mMainGray)
    if (Qualifies(gray, listType, groupsAllowed)) candidates.push_back(gray);
  if (wanted.ByteLength() > 0)
    for (TGrayObject* twin : mAlternates)
      if (Qualifies(twin, listType, groupsAllowed) && twin->mListGroup.ByteLength() == 0) candidates.push_back(twin);
  if (candidates.empty()) return nullptr;
  // The empty case has returned above, so the modulo never divides by zero. With 5 candidates the
  // random number 17 picks index 2.
  if (wanted.ByteLength() == 0) return candidates[Random() % candidates.size()];
  TGrayObject* found = nullptr;
  // The loop does not stop at the first match, so the last one wins; twins come after the main
  // objects in the candidates.
  for (TGrayObject* candidate : candidates)
    if (candidate->mName == wanted) found = candidate;
  // Only the one taken leaves the loader's care; a namesake left behind is
  // still deleted with it.
  if (found) found->bKeep = false;
  return found;
}

TGrayObject* TSceneLoader::PickAlternate(TRedObject* red, int listType, bool groupsAllowed) {
  // Twins whose base object the red object lists already are left out, so
  // one draw always ends.
  std::vector<TGrayObject*> candidates;
  for (TGrayObject* twin : mAlternates) {
    if (!Qualifies(twin, listType, groupsAllowed) || twin->mListGroup.ByteLength() > 0) continue;
    // For the twin "lamp_alt" the base is "lamp": a red object that already lists "lamp" is not
    // offered its twin as well.
    str base = twin->mName;
    base.Replace("_alt", "", LS50::str::TFlags(), 0);
    if (!red->HasGrayObject(base)) candidates.push_back(twin);
  }
  if (candidates.empty()) return nullptr;
  TGrayObject* twin = candidates[Random() % candidates.size()];
  // The twin must be in the scene before GiveOne reports its owner there by name. It stays on the
  // reserve list until GiveOne removes it.
  mScene->AddObject(twin);
  return twin;
}

// Keeps four records in step: the owner in the scene, the red object's name list, the list drawn
// from, and mGiven. Giving an object any other way would leave it open to a second draw or unknown
// to GiveBack.
void TSceneLoader::GiveOne(TRedObject* red, TGrayObject* gray, bool fromAlternates) {
  mScene->SetGrayObjectOwner(gray->mName, red->mName);
  red->mGrayObjects.push_back(gray->mName);
  RemoveFirst(fromAlternates ? &mAlternates : &mMainGray, gray);
  mGiven.push_back(std::make_pair(gray, fromAlternates));
}

// One draw can hand over several objects. With a count of 4 and a first draw from a group of
// three, the red object may end up with 3 + 1 + 1 + 1 = 6 names, while its mListCount stays 4.
void TSceneLoader::GiveGray(TRedObject* red, TGrayObject* gray, bool fromAlternates) {
  const str group = gray->mListGroup;
  if (group.ByteLength() > 0) {
    // With the allowance used up nothing is given: the gray object stays on its list and the turn
    // is spent. With "allowed_groups" at 1, the first grouped draw brings it to 0 and a second one
    // ends here.
    if (mAllowedGroups <= 0) return;
    --mAllowedGroups;
  }
  const str partSet = gray->mListPartN;
  // The drawn object leaves its list before its mates are gathered; otherwise a main-list object
  // would turn up among them and be given twice.
  GiveOne(red, gray, fromAlternates);
  if (group.ByteLength() > 0) {
    // GroupMembers returns a copy, which matters because GiveOne erases from mMainGray during the
    // loop. A group takes precedence: an object with both a group and a part set brings only its
    // group.
    for (TGrayObject* mate : GroupMembers(group)) GiveOne(red, mate, false);
  } else if (partSet.ByteLength() > 0) {
    for (TGrayObject* mate : PartMembers(partSet)) GiveOne(red, mate, false);
  }
}

// Mates are matched by group alone, without Qualifies, so a member that could not be drawn itself
// still comes along. Members already given are off the main list and do not appear.
std::vector<TGrayObject*> TSceneLoader::GroupMembers(const str& group) const {
  std::vector<TGrayObject*> members;
  for (TGrayObject* gray : mMainGray)
    if (gray->mListGroup == group) members.push_back(gray);
  return members;
}

std::vector<TGrayObject*> TSceneLoader::PartMembers(const str& partSet) const {
  std::vector<TGrayObject*> members;
  for (TGrayObject* gray : mMainGray)
    if (gray->mListPartN == partSet) members.push_back(gray);
  return members;
}

// Follows the saved path Gui, ClueSystem, carddecklist to the deck named like this scene and the
// card named like the red object. A missing level yields an empty list, and the red object then
// restores no gray objects.
std::vector<str> TSceneLoader::RestoreList(const str& redName) const {
  std::vector<str> names;
  const TiXmlElement* decks = Child(Child(Child(mSavedGame, "Gui"), "ClueSystem"), "carddecklist");
  for (const TiXmlElement* deck = Child(decks, "carddeck"); deck; deck = deck->NextSiblingElement("carddeck")) {
    if (XmlText(deck, "name") != mScene->mName) continue;
    for (const TiXmlElement* card = Child(Child(deck, "cardlist"), "card"); card;
         card = card->NextSiblingElement("card")) {
      if (XmlText(card, "name") != redName) continue;
      const TiXmlElement* view = Child(card, "cardview");
      const int type = XmlInt(view, "type");
      if (!view || type < 0 || type > 3) continue;
      // Clues are nested two deep: each entry holds its own "clue" children, and their names are
      // joined into one flat list in document order.
      for (const TiXmlElement* entry = Child(Child(view, "elementslist"), "clue"); entry;
           entry = entry->NextSiblingElement())
        for (const TiXmlElement* clue = Child(entry, "clue"); clue; clue = clue->NextSiblingElement("clue"))
          names.push_back(XmlText(clue, "name"));
    }
  }
  return names;
}

void TSceneLoader::ReadRedObjects(const TiXmlElement* redObjects) {
  for (const TiXmlElement* element = redObjects->FirstChildElement("red_object"); element;
       element = element->NextSiblingElement("red_object"))
    ReadRedObject(element);
}

// The red object joins the scene last, after its gray and green objects, so one dropped halfway
// was never in it. The members reset at the top describe the red object being read and must not
// carry over from the one before.
bool TSceneLoader::ReadRedObject(const TiXmlElement* element) {
  bGroupCounted = false;
  const str allowed = XmlText(element, "allowed_groups");
  // An absent attribute allows one group; "0" allows none.
  mAllowedGroups = allowed.ByteLength() == 0 ? 1 : allowed.ToInt();
  mGiven.clear();
  auto* red = new TRedObject(XmlText(element, "name"));
  const str listTypeText = XmlText(element, "list_type");
  red->mListType = listTypeText.ToInt();
  red->bHoScene = mScene->bHoScene;
  red->SetItemFound(false);
  if (HasBoth(element, "state", "value")) red->SetStateValue(XmlText(element, "state"), XmlText(element, "value"));
  if (HasBoth(element, "hintx", "hinty")) {
    red->bHintGiven = true;
    red->mHintPos = ReadHint(element);
  }
  const bool restoring = mSavedGame != nullptr;
  const std::vector<str> restore = restoring ? RestoreList(red->mName) : std::vector<str>();
  // While restoring, the saved card alone sets the number of turns and "random_gray_objects" is
  // ignored. A zero or negative count skips the draw but still makes the red object.
  const int count = restoring ? static_cast<int>(restore.size()) : XmlInt(element, "random_gray_objects");
  red->mListCount = count;
  for (int i = 0; i < count; ++i) {
    // Worked out anew each turn, because GiveGray lowers the allowance.
    const bool groupsAllowed = mAllowedGroups > 0;
    TGrayObject* gray = PickGray(red->mListType, groupsAllowed, restoring ? restore[static_cast<size_t>(i)] : str());
    if (gray) {
      // A restored twin leaves the reserve list too: left there, a later
      // card naming it would be given the same object a second time.
      const bool twin = std::find(mAlternates.begin(), mAlternates.end(), gray) != mAlternates.end();
      if (restoring && !red->HasGrayObject(gray->mName)) mScene->AddObject(gray);
      GiveGray(red, gray, twin);
      continue;
    }
    // A saved name that matches nothing (a mate given with its group) uses
    // up its turn only: the names after it are still restored.
    if (restoring) continue;
    // Nothing on the main list qualifies, and no later turn changes that: a
    // description asking for millions must not spin through them.
    if (!mMainGray.empty()) break;
    // This compares the text, not the number: a red object with no "list_type" stops drawing here
    // and is kept with what it has.
    if (listTypeText != "0") break;
    // Twins are reached only in a new game, once the main list is completely empty.
    gray = PickAlternate(red, red->mListType, groupsAllowed);
    if (!gray) {
      // Nothing left to draw: the gray objects already given go back to the
      // pool (dropped with the red object they would belong to no card), and
      // the following red objects are still read (their cards would be lost
      // for a shortage on this one).
      LS50::Trace("SceneLoader: red object '" + red->mName + "' finds no gray objects left; dropped.");
      GiveBack();
      delete red;
      return false;
    }
    GiveGray(red, gray, true);
  }
  for (const TiXmlElement* child = element->FirstChildElement("green_object"); child;
       child = child->NextSiblingElement("green_object")) {
    TGreenObject* green = ReadGreenObject(child);
    green->mComplexName = str();
    // Only the stored name is cleared; the drag sprite was already built from it in
    // ReadGreenObject.
    green->mDragTexture = str();
    green->bSpecial = XmlText(element, "special") == "true";
    // The click-zone reader checks this flag to hide the zone's sprite, so objects have to be read
    // before zones.
    green->bRedOwned = true;
    green->mRedObjectName = red->mName;
    mScene->AddObject(green);
    red->mGreenObjects.push_back(green->mName);
  }
  mScene->AddObject(red);
  return true;
}

void TSceneLoader::GiveBack() {
  // Objects return to the end of their list, last given first: if a and then c were taken from a,
  // b, c, the list becomes b, c, a.
  for (auto it = mGiven.rbegin(); it != mGiven.rend(); ++it) {
    TGrayObject* gray = it->first;
    gray->mRedObjectName = str();
    if (it->second) {
      // PickAlternate had put the twin into the scene, so it has to come out again; bKeep returns
      // it to the loader's care. Main-list objects were in the scene before the draw and stay
      // there.
      mScene->RemoveObject(gray);
      gray->bKeep = true;
      mAlternates.push_back(gray);
    } else {
      mMainGray.push_back(gray);
    }
  }
  mGiven.clear();
}
