// The scene's item lists and the sparkles of hidden-object entrances.
#include <algorithm>

#include "scene/fx_scene.h"
#include "scene/model_node.h"
#include "media/sound_system.h"
#include "scene/click_zone.h"
#include "base/game_elements.h"
#include "scene/red_object.h"
#include "scene/scene.h"
#include "scene/scene_host.h"
#include "scene/scene_object.h"
#include "render/sprite.h"

using LS50::str;

namespace {
// Without a sound system the call is silently skipped.
void PlaySound(const char* id) {
  if (TSoundSystem* sounds = TSoundSystem::Instance()) sounds->PlaySound(id, false);
}
}  // namespace

// Walks the objects in scene order and stops at the first red whose green list names a green
// object carrying the item. The kind is compared before each cast, and listed names that resolve
// to nothing or to another kind are skipped. greenName may be null and is written only on a match.
TRedObject* TScene::FindRedForItem(const str& item, str* greenName) const {
  for (TObject* object : mObjects) {
    if (object->mKind != "red") continue;
    auto* red = static_cast<TRedObject*>(object);
    for (const str& name : red->mGreenObjects) {
      TObject* green = FindObject(name);
      if (!green || green->mKind != "green" || static_cast<TGreenObject*>(green)->mInvName != item) continue;
      if (greenName) *greenName = name;
      return red;
    }
  }
  return nullptr;
}

// An item that no red object lists changes nothing, not even the collected list. Otherwise the
// item is stored once however often it is picked, and each model named like the green object
// becomes visible if it has a sprite.
void TScene::OnItemPicked(const str& item) {
  str greenName;
  TRedObject* red = FindRedForItem(item, &greenName);
  if (!red) return;
  red->SetItemFound(true);
  if (std::find(mCollectedItems.begin(), mCollectedItems.end(), item) == mCollectedItems.end())
    mCollectedItems.push_back(item);
  for (TSceneModel* model : mModels)
    if (model->GetName() == greenName && model->GetSprite()) model->GetSprite()->SetVisible(true);
}

// Blanks the entry instead of erasing it, so the list keeps its length and the other items their
// places.
void TScene::ForgetCollectedItem(const str& item) {
  for (str& collected : mCollectedItems)
    if (collected == item) collected = str();
}

str TScene::ActivateCardForItem(const str& item) {
  // Forgotten items leave empty entries: an empty name must not match them.
  if (item.ByteLength() == 0 || std::find(mCollectedItems.begin(), mCollectedItems.end(), item) == mCollectedItems.end())
    return str();
  if (TRedObject* red = FindRedForItem(item, nullptr)) {
    if (mChapter) mChapter->RevealCard(red->mName);
  }
  for (TObject* object : mObjects) {
    // This covers the gray objects of the whole scene, not just those of the card found above.
    // Zones with bHoldOff set are left as they are.
    if (object->mKind != "gray" || !object->mClickZone || object->mClickZone->bHoldOff) continue;
    object->mClickZone->SetActive(true);
    object->mClickZone->SetSpriteVisible(true);
  }
  return item;
}

void TScene::ActivateHoShine(const str& name, bool withEffect) {
  if (CurrentGameMode() != 0) return;
  for (THoShines* sparkle : mSparkles) {
    // Sparkles that are already active are skipped, so a repeated call neither replays the sound
    // nor creates the particle again.
    if (sparkle->name != name || sparkle->active) continue;
    if (withEffect) {
      PlaySound("ho_scene_activation");
      sparkle->played = true;
      // The particle sits in the middle of the sparkle's box: x1 = 100 and x2 = 300 give x = 200.
      mFXScene->CreateParticle(name, "images/particles/shine_big.lua", (sparkle->x1 + sparkle->x2) / 2.0f,
                               (sparkle->y1 + sparkle->y2) / 2.0f, 666, 1);
    } else {
      sparkle->played = false;
    }
    sparkle->active = true;
  }
}

void TScene::ActivateCard(const str& card, bool isCurrent) { ActivateHoShine(card, isCurrent); }

void TScene::ActivateCardObject(const str& item) {
  if (item.ByteLength() > 0) ShowPic(item);
}

// Undoes an activation by name: the sparkles, the particle created under that name and the
// hidden-object zones leading there. Unlike activation, it does not look at the game mode.
void TScene::DeactivateHoShine(const str& name) {
  for (THoShines* sparkle : mSparkles)
    if (sparkle->name == name) sparkle->active = false;
  PlaySound("ho_scene_deactivation");
  mFXScene->RemoveParticle(name);
  for (TClickZone* zone : mClickZones)
    if (zone->bHo && zone->mHoScene == name) zone->SetActive(false);
}

void TScene::PlayHoEndEffect(const LS50::TVec3& position) {
  if (CurrentGameMode() != 0) return;
  // The effect has one fixed name, so an earlier one is removed before the new one is created.
  mFXScene->RemoveParticle("ho_end");
  mFXScene->CreateParticle("ho_end", "images/particles/shine_big_end.lua", position.x, position.y, 666, 1);
}
