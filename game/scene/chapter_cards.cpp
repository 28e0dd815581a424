// What the chapter does when the scripts make a clue card active: the
// card listener knows which scene holds the entrance to a hidden-object
// scene and which cards of each scene are current.
#include "scene/card_listener.h"
#include "scene/chapter.h"
#include "scene/scene.h"

using LS50::str;

void TChapter::ActivateCard(const str& hoScene) {
  const str parent = TCardListener::Instance()->GetSceneForItem(hoScene);
  if (parent.ByteLength() == 0) return;
  for (TScene* scene : mScenes)
    if (scene && scene->mName == parent) scene->ActivateCard(hoScene, scene == mCurrentScene);
}

void TChapter::OnItemPicked(const str& scene, const str& item) {
  if (TScene* found = FindScene(scene)) found->OnItemPicked(item);
}

void TChapter::ActivateCardZones() {
  TCardListener* listener = TCardListener::Instance();
  for (TScene* scene : mScenes) {
    if (!scene) continue;
    // Counted again at every step: a zone's script may change the cards.
    for (int i = 0; i < listener->CountCurrent(scene->mName); ++i) {
      str item;
      if (!listener->GetCurrentItem(scene->mName, &item, i)) continue;
      scene->ActivateCardObject(item);
      SetClickZone(scene->mName, true);
      scene->ReenableClickZones(listener->GetCardForItem(item));
    }
  }
}
