#include "play/game_manager.h"
#include "base/script_messages.h"

#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "core/script/message.h"
#include "core/script/window_script.h"
#include "cutscenes/animation_engine.h"
#include "media/sound_system.h"
#include "platform/flash_movie.h"
#include "play/gamewindow.h"
#include "scene/chapter.h"
#include "play/loading_screen.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {
TGameManager* sManager = nullptr;
const char kNoSavedLevel[] = "nosavedlevel";
const char kQuietPause[] = "__modalpausewithoutmenu";

}  // namespace

TGameManager* TGameManager::Instance() {
  if (!sManager) sManager = new TGameManager;
  return sManager;
}

void TGameManager::Destroy() {
  if (!sManager) return;
  sManager->ClearLuaFunctions();
  delete sManager;
  sManager = nullptr;
}

TGameManager::~TGameManager() { ClearMap(); }

void TGameManager::LoadGameMap(const str& file) {
  TGameMapReader reader;
  const size_t before = mDefinitions.size(), orderBefore = mSequence.size();
  if (!reader.Load(file, mDefinitions, mSequence)) return;
  LS50::Trace(str::Printf("GameManager: '%s' defines %d elements, plays %d", file.c_str(),
                          static_cast<int>(mDefinitions.size() - before),
                          static_cast<int>(mSequence.size() - orderBefore)));
}

void TGameManager::ClearMap() {
  for (tElement* element : mDefinitions) delete element;
  mDefinitions.clear();
  mSequence.clear();
  mCurrentElement = nullptr;  // pointed into the definitions
}

str TGameManager::GetUserStr(const char* key, const char* defaultValue) {
  TSettings* settings = TSettings::Instance();
  LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return defaultValue;
  return prefs->GetStr(key, defaultValue, prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal));
}

void TGameManager::SetUserStr(const char* key, const char* value) {
  TSettings* settings = TSettings::Instance();
  LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
  if (prefs) prefs->SetStr(key, value, prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal), false);
}

void TGameManager::SeekLevel(const str& name) {
  for (size_t i = 0; i < mSequence.size(); ++i) {
    if (mSequence[i] && mSequence[i]->mName == name) {
      mNextIndex = static_cast<unsigned>(i);
      return;
    }
  }
  SetUserStr("savedlevel", kNoSavedLevel);
  SetUserStr("startednewgame", "false");
  TSettings::SaveAndSign();
  mNextIndex = 0;
}

void TGameManager::StartNextElement(bool bonus, bool loadAll) {
  if (mNextIndex >= mSequence.size()) {
    mNextIndex = 0;
    SetUserStr(bonus ? "savedbonuslevel" : "savedlevel", kNoSavedLevel);
    SetUserStr(bonus ? "isgamefinished2" : "isgamefinished", "yes");
    SetUserStr("startednewgame", "false");
    TSettings::SaveAndSign();
    AnnounceMapFinished();
    return;
  }
  mCurrentElement = mSequence[mNextIndex];
  if (!mCurrentElement) return;  // the map stops at an entry it does not define
  ++mNextIndex;
  // The Flash player's page is made while the element before a Flash movie
  // runs: its compile takes seconds and is done when the movie is due. A
  // player who never comes near a movie does not pay for it.
  if (mNextIndex < mSequence.size() && mSequence[mNextIndex] && mSequence[mNextIndex]->mType == "flash")
    LS50::TFlashMovie::Prepare();
  TSoundSystem::Instance()->StopAmbient();
  TSoundSystem::Instance()->StopMusic();
  tElement& element = *mCurrentElement;
  if (element.mType != "chapter" && element.mType != "comics" && element.mType != "flash") return;
  // Chapters load the groups marked "load" (all of them when loading a
  // saved game); comics load every group; Flash movies have none.
  std::vector<ResGroup*> groups;
  for (const tRes& res : element.mResources) {
    if (element.mType == "chapter" && !res.bLoad && !loadAll) continue;
    // A group the resource index does not know would be handed on as null.
    if (ResGroup* group = TResourceManager::Instance()->FindGroup(res.mName)) groups.push_back(group);
  }
  if (!element.mResources.empty() && element.mType != "flash") mLoadingShown = true;
  if (!mOpener) {
    LS50::Trace(str::Printf("GameManager: no window can show the %s '%s' yet", element.mType.c_str(),
                            element.mName.c_str()));
    return;
  }
  TGameElementInterface* opened = mOpener(element, bonus, groups);
  mCurrentWindow = opened;
  if (opened && element.mType == "chapter") {
    // A player without a saved level starting the main map sees the plain
    // picture; the others the progress bar.
    // No group to load (none marked, or none known): a loading screen with nothing to do would stay up for good.
    if (groups.empty())
      StartElementWindow();
    else
      ShowLoadingScreen(groups, !bonus && !CurrentUserHasSave());
  } else if (opened && element.mType == "comics" && !groups.empty()) {
    // Every group of a comic loads behind the loading screen, whatever the
    // bonus flag; the screen then starts the comic. None known: started at
    // once, as an idle loading screen would stay up for good.
    ShowLoadingScreen(groups, !CurrentUserHasSave());
  } else if (opened) {
    // Comic and Flash windows are built by the opener; an element may
    // finish inside Start.
    opened->Start();
  }
  // An element that no window can show is skipped, so that the map goes on.
  if (!opened && element.mType != "chapter") {
    mCurrentElement = nullptr;
    StartNextElement(bonus, loadAll);
  }
}

void TGameManager::AnnounceMapFinished() {
  LS50::Trace("GameManager: the game map is finished");
  // No element window is left to come back from: the main script, which
  // owns the title screen, shows it again when it hears this.
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance())
    manager->PostMessage(new LS50::TMessage(LS50::TMessage::kUserMessageBase, kMapFinishedMessage));
}

void TGameManager::ShowLoadingScreen(const std::vector<ResGroup*>& groups, bool fresh) {
  mLoadingShown = true;
  TLoadingScreen* screen = TLoadingScreen::Show(fresh ? 1 : 0);
  if (!screen) {
    StartElementWindow();
    return;
  }
  screen->CInit();
  for (ResGroup* group : groups) screen->AddResGroup(group);
  screen->Start();
}

void TGameManager::StartElementWindow() {
  // A loading screen that ends after a quit to the main menu forgot the window would start a deleted one.
  if (!mCurrentWindow) return;
  mCurrentWindow->CInit();
  mCurrentWindow->New();
  mCurrentWindow->Start();
}

void TGameManager::SetAppPaused(bool pause) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
  const str name = top ? top->GetName() : str();
  if (auto* chapter = dynamic_cast<TGamewindow*>(mCurrentWindow)) {
    chapter->SetTimedPause(pause, mLoadingShown);
    return;
  }
  // A comic behind its loading screen takes the pause itself, once it runs;
  // a running comic is covered by the quiet pause layer at once.
  auto* comic = dynamic_cast<TAnimationEngine*>(mCurrentWindow);
  if (comic && name == "Loading Modal") {
    comic->SetPendingPause(pause, mLoadingShown);
    return;
  }
  if (!manager) return;
  if (!pause) {
    // A comic paused behind its loading screen would still open that pause once it runs, after the player is back.
    if (comic) comic->SetPendingPause(false, mLoadingShown);
    manager->DoPopModal(kQuietPause);
    return;
  }
  if (comic) {
    if (name != kQuietPause) PushQuietPause(manager);
    return;
  }
  for (const char* quiet : {kQuietPause, "Splash", "Loading Modal", "scripts/mainmenu.lua"})
    if (name == quiet) return;
  // The title screen's layer under another name: a pause layer would cover the main menu.
  if (top && top->FindChildWindow("mainmenu", 1)) return;
  PushQuietPause(manager);
}

void TGameManager::PushQuietPause(LS50::TWindowManager* manager) {
  auto* modal = new LS50::TModalWindow;
  modal->SetName(kQuietPause);
  modal->SetSize(1024, 768);
  manager->PushModal(modal);
  manager->RunModal(modal, "scripts/pause_without_menu.lua");
}

void TGameManager::UnloadFinishedGroups() {
  if (!mCurrentElement) return;
  for (const tRes& res : mCurrentElement->mResources)
    if (res.bUnload) TResourceManager::Instance()->UnloadGroup(res.mName);
}

void TGameManager::OnElementFinished() {
  UnloadFinishedGroups();
  const bool bonus = mCurrentWindow && mCurrentWindow->IsBonus();
  mCurrentElement = nullptr;
  mCurrentWindow = nullptr;
  StartNextElement(bonus, false);
}

void TGameManager::ForgetElement() {
  UnloadFinishedGroups();
  mCurrentElement = nullptr;
  mCurrentWindow = nullptr;
}

void TGameManager::CloseAllWindows(bool releaseMainMenu) {
  if (mCurrentWindow) {
    mCurrentWindow->QuitToMainMenu();
    // Popped below; the window's own teardown must not find itself here.
    mCurrentWindow = nullptr;
  }
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) return;
  while (LS50::TModalWindow* top = manager->GetTopModal()) {
    if (!top->GetParent()) break;
    if (releaseMainMenu)
      if (auto* menu = dynamic_cast<TReleasableScene*>(top->FindChildWindow("mainmenu")))
        if (!menu->IsReleased()) menu->ReleaseScene();  // released already: its groups would be unloaded twice
    manager->DoPopModal(top->GetHexId());
    if (manager->GetTopModal() == top) break;  // a window that will not pop would loop for ever
  }
}

void TGameManager::SetFinishedState(const str& name) {
  auto* window = dynamic_cast<TGamewindow*>(mCurrentWindow);
  if (TChapter* chapter = window ? window->GetChapter() : nullptr) chapter->SetGlobalState(name, "finished");
}

void TGameManager::Restart(const char* file) {
  mNextIndex = 0;
  RunOnMainScript("QuitToMainMenu();");
  ClearMap();
  LoadGameMap(file);
}

void TGameManager::NewGame() {
  Restart("gamemap.xml");
  StartNextElement(false, false);
}

void TGameManager::LoadGame(str name) {
  Restart("gamemap.xml");
  SeekLevel(name);
  StartNextElement(false, true);
}

void TGameManager::NewBonusGame() {
  Restart("gamemap_bonus.xml");
  StartNextElement(true, false);
}

void TGameManager::LoadBonusGame(str name) {
  Restart("gamemap_bonus.xml");
  SeekLevel(name);
  StartNextElement(true, false);
}

void TGameManager::LoadLevel(str name) {
  Restart("gamemap.xml");
  SeekLevel(name);
  --mNextIndex;  // the element before the named one; wraps when it is the first
  StartNextElement(false, false);
}

bool TGameManager::CurrentUserHasSave() { return GetCurrentUserSavedLevel() != kNoSavedLevel; }
str TGameManager::GetCurrentUserSavedLevel() { return GetUserStr("savedlevel", kNoSavedLevel); }
bool TGameManager::CurrentUserStartedNewGame() { return GetUserStr("startednewgame", "false") == "true"; }

void TGameManager::ForgetCurrentUserStory() {
  std::vector<tElement*> definitions, sequence;
  TGameMapReader reader;
  reader.Load("gamemap.xml", definitions, sequence);
  for (tElement* element : definitions) {
    SetUserStr(str::Printf("save.%s", element->mName.c_str()).c_str(), "no");
    delete element;
  }
  SetUserStr("savedlevel", kNoSavedLevel);
  SetUserStr("startednewgame", "false");
  TSettings::SaveAndSign();
  LS50::Trace("GameManager: the player's story starts afresh");
}

bool TGameManager::CurrentUserHasBonusSave() { return GetCurrentUserSavedBonusLevel() != kNoSavedLevel; }
str TGameManager::GetCurrentUserSavedBonusLevel() { return GetUserStr("savedbonuslevel", kNoSavedLevel); }
bool TGameManager::IsGameFinishedBefore() { return GetUserStr("isgamefinished", "no") == "yes"; }
