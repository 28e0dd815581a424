// The game window's parts in the window tree's description: where the
// current scene takes clicks, and the misclicks the cursor holds against
// the player ("misclicks.N").
#include <string>

#include "scene/chapter.h"
#include "scene/click_zone.h"
#include "play/gamewindow.h"
#include "scene/scene.h"
#include "widgets/overlay_cursor.h"

void TGamewindow::DescribeParts(std::vector<TPart>* parts) const {
  if (const OverlayCursor* cursor = OverlayCursor::GetExisting())
    if (cursor->mMisclickCount > 0)
      parts->push_back({LS50::str(("misclicks." + std::to_string(cursor->mMisclickCount)).c_str()), GetScreenRect()});
  const TScene* scene = mChapter ? mChapter->GetCurrentScene() : nullptr;
  if (!scene) return;
  for (const TClickZone* zone : scene->GetClickZones()) {
    if (!zone->IsActive() || zone->bSpriteZone) continue;
    const LS50::str& name = zone->bHo ? zone->mHoScene : zone->GetName();
    parts->push_back({LS50::str("zone ") + scene->mName + "." + name, zone->mRect});
  }
}
