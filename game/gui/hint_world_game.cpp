// The hint world of the running game: the chapter's current scene and zoom
// views, the display's clue cards, quest note and puzzle frame, and the
// scripts' message queue.
#include "base/script_messages.h"
#include "gui/gui.h"
#include "gui/gui_note.h"
#include "gui/hint_world.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "scene/scene.h"
#include "scene/zoom.h"
#include "gui/puzzle_mode_panel.h"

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
  // The label of the quest's long text while the note card is shown.
  str GetShownQuestText() override {
    TGui* gui = TGameElements::Instance()->mGui;
    const TGuiNote* note = gui ? gui->GetNoteCard() : nullptr;
    if (!note || !note->IsShown()) return str();
    return gui->GetCurrentQuestText();
  }
  void PostScript(const str& name, TLuaTableWrapper* parameters) override { PostDefaultScript(name, parameters); }
  // An open puzzle's frame shows its help instead of the hint.
  bool SlideUpPuzzleFrame() override {
    TGui* gui = TGameElements::Instance()->mGui;
    TPuzzleModePanel* panel = gui ? gui->GetPuzzleModePanel() : nullptr;
    TPuzzleModeFrame* frame = panel ? panel->GetPuzzleFrame() : nullptr;
    if (!frame) return false;
    frame->ShowHelp();
    return true;
  }
};
}  // namespace

THintWorld* GetGameHintWorld() {
  static TGameHintWorld world;
  return &world;
}
