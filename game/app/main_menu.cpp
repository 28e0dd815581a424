/*
 * Runs the main menu as a small scene of pictures, objects and click zones read from an XML
 * description. Init puts up the loading screen and starts the timer; Step then waits for the
 * "mmenu" resources and calls LoadScene, which fills the lists through the Add methods, creates
 * the managers and starts the scripts. From then on Step updates the scene, while mouse events go
 * to the zones and messages to the objects and the scripts manager. ReleaseScene takes it all down
 * and sets mReleased, after which Step does nothing. Most methods test their manager pointers
 * because they can be called outside the scene's life.
 */
#include "app/main_menu.h"


#include "app/game_main.h"
#include "base/settings.h"
#include "base/unsaved_notice.h"
#include "app/main_menu_loader.h"
#include "base/script_messages.h"
#include "core/base/clock.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "core/script/window_script.h"
#include "core/files/xml_document.h"
#include "scene/click_zone.h"
#include "scene/fx_scene.h"
#include "scene/fx_particle_task.h"
#include "scene/global_states.h"
#include "play/loading_screen.h"
#include "media/resource_manager.h"
#include "scene/pic.h"
#include "scene/scene_object.h"
#include "scene/scripted_object.h"
#include "scene/phased_script.h"
#include "scene/scripts_manager.h"
#include "widgets/overlay_cursor.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/image.h"
#include "ui/draw_scope.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace {

const int kEscape = 27;
const char* const kSceneFile = "mainmenu/mainmenu.xml";

// Null when there is no window manager or it has no script; callers test it.
LS50::TWindowScript* MainScript() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  return manager ? manager->GetScript() : nullptr;
}

LS50::TPrefsDB* Prefs() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->GetPrefs() : nullptr;
}

// The user of the progress queries: "curuser", -1 (the globals) when unset.
int CurrentUser(LS50::TPrefsDB* prefs) { return prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal); }

// The loading screen through the menu's groups, in its own layer above the
// menu; the scene loads once "mmenu" is through. The first visit after
// start-up shows the animated card, which waits for a click.
void ShowMenuLoading(bool firstVisit) {
  TLoadingScreen* screen = TLoadingScreen::Show(firstVisit ? 2 : 0);
  if (!screen) return;
  screen->CInit();
  TResourceManager* resources = TResourceManager::Instance();
  // ReleaseScene unloads these same four groups, so a group added here belongs in its list too.
  for (const char* id : {"mmenu", "mainmenu", "credits", "gameguide"}) screen->AddResGroup(resources->FindGroup(id));
  screen->Start();
}

}  // namespace

TMainMenu::TMainMenu() {
  LS50::Trace("--==MAINMENU PREINIT==--");
  SetName("mainmenu");
  SetSize(1024, 768);
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  if (platform) platform->BringToFront();
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr) top->SetDefaultFocus(this);
  mRefreshTask = new TTextureRefreshTask(this);
  if (platform) platform->AddTextureRefreshTask(mRefreshTask);
  // Has no texture of its own: it is the parent that AddPic hangs the picture sprites on, and Draw
  // draws the menu through it.
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mRoot->mSpec.blendMode = 0;
  // Made here and not in LoadScene, which already writes the moon view into it before the scripts
  // start.
  mGlobalStates = new TGlobalStates;
  LS50::Trace("--==MAINMENU PREINIT==--");
}

TMainMenu::~TMainMenu() {
  // The scene may have been released earlier; a second run would unload the resource groups again.
  if (!mReleased) ReleaseScene();
}

void TMainMenu::Init(LS50::TWindowStyle& style) {
  LS50::Trace("MAINMENU INIT");
  // The damaged-preferences notice is not opened here but by the game's
  // update, on whatever screen is up. Mends: a start that does not pass
  // the title screen never told the player.
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  // Starting point for the first tick's elapsed time.
  mLastClock = clock ? static_cast<unsigned>(clock->GetTime()) : 0;
  // The flag is still unchanged here; LoadScene clears it later, so the loading card and the init
  // script agree on whether this is the first visit.
  ShowMenuLoading(gFirstMainMenuVisit);
  SetTimer(13, 1);
  LS50::TWindow::Init(style);
  LS50::Trace("MAINMENU INIT SUCCESSFULL");
}

// Builds the scene in dependent steps: description, managers, Lua functions, then pictures,
// objects and the init script. Scripts come last because they may use what the earlier steps set
// up. When the file cannot be read the managers are still made, so the rest of the class works on
// empty lists.
void TMainMenu::LoadScene() {
  LS50::TiXmlDocument document;
  if (document.LoadFile(LS50::str(kSceneFile))) {
    // The description may hold several "mainmenu" elements at the top level; their contents are
    // added to the same lists. The loader is a temporary that does its work while being
    // constructed.
    for (const TiXmlElement* element = document.FirstChildElement("mainmenu"); element;
         element = element->NextSiblingElement("mainmenu"))
      TMainMenuLoader(element, this);
  } else {
    // Told in the log: a lost description would leave the menu blank without a word.
    LS50::Trace(LS50::str::Printf("MainMenu: cannot read %s; the menu stays empty.", kSceneFile));
  }
  // Kept before the flag is cleared, because it picks the init state "first" or "second" at the
  // end.
  const bool first = gFirstMainMenuVisit;
  gFirstMainMenuVisit = false;
  mScriptsManager = new TScriptsManager;
  mScriptsManager->SetOwner(this);
  mTaskManager = new TMMTaskManager;
  mScriptsManager->Init();
  mTaskManager->mClock = GetClock();
  mTaskManager->mMenu = this;
  // SyncMoonView reads the key in the same spelling; both must match, or the stored view is lost.
  if (LS50::TPrefsDB* prefs = Prefs()) mMoonView = prefs->GetInt("moonvew", 0, CurrentUser(prefs));
  SetGlobalState("moon.view.state", LS50::str::Printf("%d", mMoonView));
  mFxScene = new TFXScene(ModalLayerOf(GetParent()), mRoot);
  mTaskManager->mTaskOwner = GetParentModal();
  // The task manager borrows the scripts manager, which is why ReleaseScene deletes the task
  // manager first.
  mTaskManager->mScripts = mScriptsManager;
  mTaskManager->RegisterLuaFunctions();
  RegisterLuaFunctions();
  // Activating a picture is its Resume.
  for (TPic* pic : mPics) pic->Resume();
  // Mends: the scripted objects' entry scripts and the init object's state
  // ran before the scripts manager that runs them existed, and were lost.
  for (TObject* object : mObjects) object->Start();
  RunInitScript(first ? "first" : "second");
  // Step calls LoadScene while this is set, so clearing it keeps the scene from being built again
  // on the next tick.
  mScenePending = false;
}

// Finds the scripted object named "init.script" and puts it into the given state. The kind is just
// text, so the cast confirms the type; an object that fails it is passed over. False means no such
// object was found.
bool TMainMenu::RunInitScript(const LS50::str& state) {
  for (TObject* object : mObjects) {
    if (object->mKind != "scripted" || object->mName != "init.script") continue;
    if (TScriptedObject* scripted = dynamic_cast<TScriptedObject*>(object)) {
      scripted->SetState(state, true);
      return true;
    }
  }
  return false;
}

// The menu owns the object from here on and ReleaseScene deletes it; the same holds for pictures
// and zones. A null is refused, so loops over the lists need no test.
bool TMainMenu::AddObject(TObject* object) {
  if (!object) return false;
  mObjects.push_back(object);
  return true;
}

bool TMainMenu::AddPic(TPic* pic) {
  if (!pic) return false;
  mPics.push_back(pic);
  mRoot->AddChild(pic->PeekSprite(), false);
  pic->ClearChanged();
  return true;
}

bool TMainMenu::AddClickZone(TClickZone* zone) {
  if (!zone) return false;
  // The id is the zone's index in mZones: the first zone gets 0, the third 2.
  zone->mId = static_cast<int>(mZones.size());
  mZones.push_back(zone);
  zone->bChanged = false;
  return true;
}

// With duplicate names the first one added wins. The pointer stays the menu's and dies with
// ReleaseScene.
TObject* TMainMenu::FindObject(const LS50::str& name) const {
  for (TObject* object : mObjects)
    if (object->mName == name) return object;
  return nullptr;
}

TPic* TMainMenu::FindPic(const LS50::str& name) const {
  for (TPic* pic : mPics)
    if (pic->GetName() == name) return pic;
  return nullptr;
}

LS50::str TMainMenu::GetPicKey(const LS50::str& name) const {
  const TPic* pic = FindPic(name);
  // An unknown picture gives this fixed key, not an empty text.
  return pic ? pic->mTextureKey : LS50::str("FlyingSausage");
}

boost::shared_ptr<LS50::TSprite> TMainMenu::FindPicSprite(const LS50::str& name) {
  TPic* pic = FindPic(name);
  return pic ? pic->GetSprite() : boost::shared_ptr<LS50::TSprite>();
}

void TMainMenu::PlayPic(const LS50::str& name, const LS50::str& animation) {
  if (TPic* pic = FindPic(name)) pic->Play(animation);
}

void TMainMenu::CreateParticle(const LS50::str& name, const LS50::str& file, float x, float y, int layer) {
  // Ignored while there is no effect scene, as after a release.
  if (mFxScene) mFxScene->CreateParticle(name, file, x, y, layer, true);
}

// Order matters: the task manager points to the scripts manager and goes first, then the scene's
// parts. Pointers are set to null because other methods test them to see whether the scene is
// there.
void TMainMenu::ReleaseScene() {
  delete mTaskManager;
  mTaskManager = nullptr;
  delete mScriptsManager;
  mScriptsManager = nullptr;
  for (TObject* object : mObjects) delete object;
  mObjects.clear();
  for (TPic* pic : mPics) {
    // Taken out of the root before the picture is deleted, as the root outlives the scene and
    // would go on drawing the sprite.
    mRoot->RemoveChild(pic->PeekSprite());
    delete pic;
  }
  mPics.clear();
  for (TClickZone* zone : mZones) delete zone;
  mZones.clear();
  delete mGlobalStates;
  mGlobalStates = nullptr;
  if (mRefreshTask) {
    if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
    delete mRefreshTask;
    mRefreshTask = nullptr;
  }
  if (TResourceManager* resources = TResourceManager::Instance()) {
    for (const char* group : {"mainmenu", "credits", "mmenu", "gameguide"}) resources->UnloadGroup(group);
  }
  delete mFxScene;
  mFxScene = nullptr;
  // Stops Step from loading or updating a scene after this point.
  mReleased = true;
}

void TMainMenu::SyncMoonView() {
  LS50::TPrefsDB* prefs = Prefs();
  if (!prefs) return;
  const int view = prefs->GetInt("moonvew", 0, CurrentUser(prefs));
  // Runs on each step of a loaded scene, so an unchanged preference ends here and leaves the
  // global state as it is. If the stored view goes from 0 to 1, the state becomes "1" without the
  // menu being reopened.
  if (view == mMoonView) return;
  mMoonView = view;
  SetGlobalState("moon.view.state", LS50::str::Printf("%d", mMoonView));
}

bool TMainMenu::OnTimer() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const unsigned now = clock ? static_cast<unsigned>(clock->GetTime()) : mLastClock;
  // Unsigned subtraction also survives a wrap of the millisecond counter. Without a clock the
  // result is 0, yet Step still runs and can notice that loading has finished.
  const float seconds = static_cast<float>(now - mLastClock) / 1000.0f;
  mLastClock = now;
  Step(seconds);
  return true;
}

void TMainMenu::Step(float seconds) {
  // Mends: a menu released before its scene loaded read the scene afterwards.
  if (mReleased) return;
  if (mFxScene) mFxScene->Update();
  if (mScenePending) {
    // Until the group is loaded the tick ends here. On the tick that finds it loaded, the scene is
    // built and gets its first update straight away.
    if (!TResourceManager::Instance()->IsGroupLoaded("mmenu")) return;
    LoadScene();
  }
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  for (TObject* object : mObjects) object->Update(seconds);
  for (TPic* pic : mPics)
    if (pic->HasMovie()) pic->UpdateVideo(seconds);
  SyncMoonView();
}

void TMainMenu::Draw() {
  LS50::T2dScopeIfNeeded scope;  // the window tree draws in 2D already
  mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

// Takes two kinds of message: script requests for the scripts manager, and mouse events addressed
// to "Scene", where mParam1 names the object. True means handled. A script message counts as
// handled whatever its kind, and so does a known mouse command whose object does not exist; an
// unknown mouse command gives false.
bool TMainMenu::OnMessage(LS50::TMessage* message) {
  if (ScriptManagerMessage* script = MessageCast<ScriptManagerMessage>(message)) {
    // Mends: a script message before the scene loaded reached no scripts manager (a crash).
    if (!mScriptsManager) return true;
    if (script->mKind == "GenericScript")
      mScriptsManager->RunGenericScript(static_cast<TPhasedScript*>(script->mScriptObject));
    else if (script->mKind == "DefaultScript")
      mScriptsManager->RunScriptWithParams(script->mScriptName, script->TakeParameters());
    return true;
  }
  TGamewindowMessage* command = MessageCast<TGamewindowMessage>(message);
  if (!command || command->mGameType != "MouseEvent" || command->mTarget != "Scene") return false;
  TObject* object = FindObject(command->mParam1);
  if (command->mCommand == "MouseMove") {
    if (object) object->OnMouseMove();
  } else if (command->mCommand == "MouseClick") {
    if (object) object->OnMouseClick();
  } else if (command->mCommand == "MouseEnter") {
    if (object) object->OnMouseEnter();
  } else if (command->mCommand == "MouseLeave") {
    if (object) object->OnMouseLeave();
  } else {
    return false;
  }
  return true;
}

// Zones are asked in the order they were added, and the first active one that takes the press ends
// the search. Where zones overlap, the earlier one therefore wins.
bool TMainMenu::OnMouseDown(LS50::TPoint point) {
  // Copied: a zone's click may release the scene.
  const std::vector<TClickZone*> zones = mZones;
  for (TClickZone* zone : zones)
    if (zone->IsActive() && zone->OnMouseDown(point, false)) return true;
  return false;
}

bool TMainMenu::OnMouseMove(LS50::TPoint point) {
  for (TClickZone* zone : mZones)
    if (zone->IsActive() && zone->OnMouseMove(point)) return true;
  return false;
}

// Mends: a zone under the pointer as it left the window kept its hover glow
// and the cursor's zone.
bool TMainMenu::OnMouseLeave() {
  if (mReleased || !mScriptsManager) return false;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // Tells the caller whether some zone was still hovered.
  bool left = false;
  for (TClickZone* zone : mZones) {
    if (!zone->bHovered) continue;
    zone->bHovered = false;
    if (cursor) cursor->ZoneGone(zone);
    left = true;
    // A zone is tied to its object by name. The object may be missing or of another type, and then
    // there is no state and the loop below does not run; a state with two leave scripts starts
    // both.
    auto* object = dynamic_cast<TScriptedObject*>(FindObject(zone->mObjectName));
    TScriptedObjectState* state = object ? object->GetCurrentState() : nullptr;
    const int leave = 4;
    for (size_t i = 0; state && i < state->GetScriptCount(leave); ++i)
      mScriptsManager->StartScript(state->GetScript(leave, static_cast<int>(i)));
  }
  // Called once after the loop, when the leave scripts of the zones have been started.
  if (left && mTaskManager) mTaskManager->FinishFades();
  return left;
}

bool TMainMenu::OnKeyDown(int key, int) {
  if (key != kEscape) return false;
  if (LS50::TWindowScript* script = MainScript()) script->DoLuaString("DoModal('scripts/quit.lua');");
  // Escape counts as handled even when there is no script to open the quit dialog.
  return true;
}

// Several zones may carry the same object name; the change reaches each of them.
void TMainMenu::SetClickZone(const LS50::str& name, bool active) {
  for (TClickZone* zone : mZones)
    if (zone->mObjectName == name) zone->SetActive(active);
}

void TMainMenu::RunScript(const LS50::str& file) {
  if (LS50::TWindowScript* script = MainScript()) script->RunScript(file);
}

void TMainMenu::RunScript_Over(const LS50::str& file) { PushScriptLayer(file, file); }

void TMainMenu::SetGlobalState(const LS50::str& key, const LS50::str& value) {
  // Dropped without a word once the scene is released; GetGlobalState then answers with the
  // caller's default.
  if (mGlobalStates) mGlobalStates->SetSilently(key, value);
}

LS50::str TMainMenu::GetGlobalState(const LS50::str& key, const LS50::str& defaultValue) const {
  return mGlobalStates ? mGlobalStates->Get(key, defaultValue) : defaultValue;
}

void TMainMenu::FlushGlobalState(const LS50::str& key) {
  if (mGlobalStates) mGlobalStates->Remove(key, true);
}

void TMainMenu::FlushGlobalStates() {
  if (mGlobalStates) mGlobalStates->Clear();
}

bool TMainMenu::IsGameFinishedBefore() {
  LS50::TPrefsDB* prefs = Prefs();
  return prefs && prefs->GetStr("isgamefinished", "no", CurrentUser(prefs)) == LS50::str("yes");
}

// Answers true once per user: the finished key must be "yes" and the viewed key still "no" or
// unset. That call writes "yes" to the viewed key, so the next one returns false. Asking thus uses
// up the answer; do not call it just to look.
bool TMainMenu::NotViewedOnce(const char* finishedKey, const char* viewedKey) {
  LS50::TPrefsDB* prefs = Prefs();
  if (!prefs) return false;
  const int user = CurrentUser(prefs);
  if (prefs->GetStr(finishedKey, "no", user) != LS50::str("yes")) return false;
  if (prefs->GetStr(viewedKey, "no", user) != LS50::str("no")) return false;
  prefs->SetStr(viewedKey, "yes", user, true);
  // Saved at once, so the one-time answer also holds after a restart.
  TSettings::SaveAndSign();
  return true;
}

bool TMainMenu::CurrentUserHasSave() {
  LS50::TPrefsDB* prefs = Prefs();
  // The default doubles as the mark for no save, so an unset key and a stored "nosavedlevel" read
  // the same.
  return prefs && prefs->GetStr("savedlevel", "nosavedlevel", CurrentUser(prefs)) != LS50::str("nosavedlevel");
}

// Moves the button's picture down by one pixel, from top 10 to 11 for example. The base Init runs
// first, before the child is looked up; a button without "image1", or with a child of another type
// under that name, is left as it is.
void TMainMenu_Button::Init(LS50::TWindowStyle& style) {
  LS50::TButton::Init(style);
  LS50::TWindow* image = FindChildWindow("image1", 1);
  if (image && image->IsKindOf(LS50::TImage::ClassId())) {
    const LS50::TRect& r = image->GetRect();
    image->SetPosition(r.left, r.top + 1);
  }
}
