// The hint world of the running game: the chapter's current scene and zoom
// views, the display's clue cards and the scripts' message queue.
#include "app/script_messages.h"
#include "gui/gui.h"
#include "gui/hint_world.h"
#include "play/chapter.h"
#include "play/game_elements.h"
#include "play/scene/scene.h"
#include "play/scene/zoom.h"

using LS50::str;

namespace {
class TGameHintWorld : public THintWorld {
 public:
  str GetOpenZoomName() override {
    TChapter* chapter = TGameElements::Instance()->mChapter;
    TScene* scene = chapter ? chapter->GetCurrentScene() : nullptr;
    return scene ? scene->GetOpenZoomName() : str();
  }
  THintZoomInfo FindZoom(const str& name) override {
    THintZoomInfo info;
    TChapter* chapter = TGameElements::Instance()->mChapter;
    TZoom* zoom = chapter ? chapter->FindZoom(name) : nullptr;
    if (!zoom) return info;
    info.found = true;
    info.open = zoom->IsOpen();
    info.position = zoom->GetPosition();
    info.hasClickZone = zoom->mClickZone != nullptr;
    if (info.hasClickZone) info.zoneCentre = zoom->GetClickZonePosition(true);
    return info;
  }
  bool ClueInList(const str& card, const str& object) override {
    TGui* gui = TGameElements::Instance()->mGui;
    return gui && gui->ClueInList(card, object);
  }
  // The display's quest note is not reachable yet: no quest text.
  str GetShownQuestText() override { return str(); }
  void PostScript(const str& name, TLuaTableWrapper* parameters) override { PostDefaultScript(name, parameters); }
  // No puzzle frame registers with the hints yet.
  bool SlideUpPuzzleFrame() override { return false; }
};
}  // namespace

THintWorld* GetGameHintWorld() {
  static TGameHintWorld world;
  return &world;
}
