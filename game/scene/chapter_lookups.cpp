// The chapter's lookups by name and the scene commands that scripts call:
// scenes are asked in load order and the first that knows the name answers
// (objects: the current scene first); SetClickZone reaches every scene.
#include "scene/fx_scene.h"
#include "scene/fx_sprite.h"
#include "scene/fx_screen.h"
#include "scene/card_listener.h"
#include "scene/chapter_display.h"
#include "scene/chapter.h"
#include "scene/click_zone.h"
#include "base/game_elements.h"
#include "scene/global_states.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/scene_object.h"
#include "scene/zoom.h"
#include "render/sprite.h"

using LS50::str;

// Linear scan by scene name. Null entries in the list are skipped, and a name no loaded scene
// carries gives null, so each caller here tests the result before using it.
TScene* TChapter::FindScene(const str& name) const {
  for (TScene* scene : mScenes)
    if (scene && scene->mName == name) return scene;
  return nullptr;
}

// False has two meanings: no scene of that name is loaded, or it is loaded with bPicsInUse clear.
// Use HasScene to tell them apart.
bool TChapter::HasScenePics(const str& name) const {
  TScene* scene = FindScene(name);
  return scene && scene->bPicsInUse;
}

TObject* TChapter::FindObject(const str& name) const {
  // An object name may occur in more than one loaded scene, and the one in the current scene must
  // win. If the current scene misses, the loop may ask it again, which only costs time.
  if (mCurrentScene) {
    if (TObject* object = mCurrentScene->FindObject(name)) return object;
  }
  for (TScene* scene : mScenes) {
    if (!scene) continue;
    if (TObject* object = scene->FindObject(name)) return object;
  }
  return nullptr;
}

// The current scene gets no preference here, unlike in FindObject. If two loaded scenes share a
// picture name, the earlier one in mScenes answers even while the other is current;
// FindCurrentScenePic is the lookup confined to the current scene.
TPic* TChapter::FindPic(const str& name) const {
  for (TScene* scene : mScenes) {
    if (!scene) continue;
    if (TPic* pic = scene->FindPic(name)) return pic;
  }
  return nullptr;
}

TZoom* TChapter::FindZoom(const str& name) const {
  for (TScene* scene : mScenes) {
    if (!scene) continue;
    if (TZoom* zoom = scene->FindZoom(name)) return zoom;
  }
  return nullptr;
}

str TChapter::GetGreenObjectInventoryName(const str& name) const {
  TObject* object = FindObject(name);
  // The kind test is what permits the downcast below, so an object must report this kind only if
  // it is a TGreenObject. A missing object and one of another kind both give the text "_error",
  // not an empty string.
  if (!object || object->GetKind() != kGreenObjectKind) return "_error";
  return static_cast<TGreenObject*>(object)->mInvName;
}

void TChapter::SetZoom(str name, bool open) {
  if (mCurrentScene) mCurrentScene->SetZoomOpen(name, open);
}

// The shared body of SetState and SetStateSilent, which differ only in notify. The search ends at
// the first scene that returns true, so a later scene with an object of the same name keeps its
// state.
void TChapter::SetStateIn(const str& object, const str& state, bool notify) {
  for (TScene* scene : mScenes)
    if (scene && scene->SetScriptedObjectState(object, state, notify)) return;
}

void TChapter::SetState(str object, str state) { SetStateIn(object, state, true); }
void TChapter::SetStateSilent(str object, str state) { SetStateIn(object, state, false); }

void TChapter::ShowPic(str name) {
  for (TScene* scene : mScenes)
    if (scene && scene->ShowPic(name)) return;
}

void TChapter::HidePic(str name) {
  for (TScene* scene : mScenes)
    if (scene && scene->HidePic(name)) return;
}

void TChapter::SetPicAlpha(str name, float alpha) {
  if (TPic* pic = FindPic(name)) {
    // The value goes straight into the sprite's draw settings, with no range check here. A picture
    // without a sprite is left as it is.
    if (const LS50::TSpritePtr& sprite = pic->GetSprite()) sprite->mSpec.alpha = alpha;
  }
}

void TChapter::HideObjectAndDisableClickZone(str name) {
  TObject* object = FindObject(name);
  if (!object || !object->mClickZone) return;
  // Switching the zone off also ends a hover in progress, with its leave message. The next call
  // affects sprite zones only, so for a rectangle zone this method comes down to the deactivation.
  object->mClickZone->SetActive(false);
  object->mClickZone->SetSpriteVisible(false);
}

// There is no early return, because the named zone may sit in any scene and in several.
// ActivateCardZones relies on this: it passes a scene's own name, and the zone of that name need
// not lie in that same scene.
void TChapter::SetClickZone(str name, bool active) {
  for (TScene* scene : mScenes)
    if (scene) scene->SetClickZoneActive(name, active);
}

void TChapter::OnMouseClick(str name) {
  for (TScene* scene : mScenes)
    if (scene && scene->ClickByName(name)) return;
}

void TChapter::ShowMeTheMoney() {
  // The scene's first layer: the front one, which holds its pictures.
  if (!mCurrentScene || !mCurrentScene->GetFrontLayer()) return;
  // A reference, so the assignment below changes the layer itself. Mode 2 becomes 0 and any other
  // value becomes 2: a layer starting at 1 goes to 2, then 0, and does not return to 1.
  int& mode = mCurrentScene->GetFrontLayer()->mSpec.blendMode;
  mode = mode == 2 ? 0 : 2;
}

void TChapter::SetCursorText(str name, str text) {
  for (TScene* scene : mScenes)
    if (scene && scene->SetCursorText(name, text)) return;
}

// The result tells whether a zoom view of that name was found, not whether its state changed; the
// two force methods below answer the same way.
bool TChapter::ZoomShow(str name, bool show) {
  TZoom* zoom = FindZoom(name);
  if (zoom) zoom->Show(show);
  return zoom != nullptr;
}

bool TChapter::ZoomForceClose(str name) {
  TZoom* zoom = FindZoom(name);
  if (zoom) zoom->ForceClose();
  return zoom != nullptr;
}

bool TChapter::ZoomForceOpen(str name) {
  TZoom* zoom = FindZoom(name);
  if (zoom) zoom->ForceOpen();
  return zoom != nullptr;
}

void TChapter::ShowAllClickZones(bool on) {
  if (mCurrentScene) mCurrentScene->ShowAllClickZones(on);
}

// The answer is text, and in Lua both "0" and "1" count as true, so a script has to compare the
// string.
str TChapter::IsCardActive(str card) { return TCardListener::Instance()->IsCardRegistered(card) ? "1" : "0"; }

void TChapter::AddNeededItem(const str& scene, const str& item) {
  if (TScene* target = FindScene(scene)) target->AddNeededItem(item);
}

void TChapter::SetGlobalState(const str& key, const str& value) {
  if (mGlobalStates) mGlobalStates->Set(key, value);
}

void TChapter::SetGlobalStateSilent(str key, str value) {
  if (mGlobalStates) mGlobalStates->SetSilently(key, value);
}

str TChapter::GetGlobalStateOr(str key, str defaultValue) { return GetGlobalState(key, defaultValue); }

// The default serves twice: the store gets it as the fallback for the key, and it is returned
// directly when there is no store.
str TChapter::GetGlobalState(const str& name, const str& def) const {
  return mGlobalStates ? mGlobalStates->Get(name, def) : def;
}

void TChapter::FlushGlobalState(str key) {
  if (mGlobalStates) mGlobalStates->Remove(key, true);
}

void TChapter::FlushGlobalStates() {
  if (mGlobalStates) mGlobalStates->Clear();
}

void TChapter::DebugWrite_GlobalStates() {
  if (mGlobalStates) mGlobalStates->Dump();
}

void TChapter::TurnOffTrigger(str name) {
  if (mGlobalStates) mGlobalStates->TurnOffTrigger(name);
}

str TChapter::GetCurrentSceneName() const { return mCurrentScene ? mCurrentScene->mName : str(); }

LS50::TSpritePtr TChapter::FindPicSprite(const str& name, const str& zoomName) {
  TPic* pic = nullptr;
  // A zoom name restricts the search to that zoom view. If the view is not found or lacks the
  // picture, the result is an empty pointer; the scenes' own pictures are not tried instead.
  if (zoomName.ByteLength() > 0) {
    if (TZoom* zoom = FindZoom(zoomName)) pic = zoom->FindPic(name);
  } else {
    pic = FindPic(name);
  }
  return pic ? pic->GetSprite() : LS50::TSpritePtr();
}

LS50::TSpritePtr TChapter::FindCurrentScenePic(const str& name) {
  TPic* pic = mCurrentScene ? mCurrentScene->FindPic(name) : nullptr;
  return pic ? pic->GetSprite() : LS50::TSpritePtr();
}

LS50::TSpritePtr TChapter::FindSceneRoot(const str& scene) {
  TScene* found = FindScene(scene);
  return found ? found->GetRootSprite(false) : LS50::TSpritePtr();
}

TSceneModel* TChapter::FindModel(const str& name) {
  // A null scene yields a null model inside the condition, so the loop simply moves on to the next
  // entry.
  for (TScene* scene : mScenes)
    if (TSceneModel* model = scene ? scene->FindModel(name) : nullptr) return model;
  return nullptr;
}

TFXScene* TChapter::FindFxScene(const str& scene, const str& zoomName) {
  TScene* found = FindScene(scene);
  if (!found) return nullptr;
  if (zoomName.Length() == 0) return found->GetFXScene();
  // The zoom view is looked up in the named scene, not through the chapter-wide FindZoom, so a
  // view of the same name in another scene cannot supply the effects.
  TZoom* zoom = found->FindZoom(zoomName);
  return zoom ? zoom->GetFXScene() : nullptr;
}

LS50::TSpritePtr TChapter::FindFxSprite(const str& parent, const str& scene, const str& name) {
  // The parent text chooses where to look. Before SetGui has supplied a screen, "gui" leaves this
  // null, so the call falls past the "inv" test and returns an empty pointer at the "fxscene"
  // test.
  TFX_Screen* screen = parent == "gui" ? mFxGui : parent == "gamescreen" ? TGameElements::Instance()->mFxGameScreen
                                                                         : nullptr;
  if (screen) return screen->GetSprite(name);
  if (parent == "inv") {
    return mGui ? mGui->GetInventorySprite(name) : LS50::TSpritePtr();
  }
  if (parent != "fxscene") return LS50::TSpritePtr();
  // The empty zoom name selects the scene's own effects. This lookup has no zoom parameter, so
  // effects inside a zoom view are reached only through FindFxParticle.
  TFXScene* fx = FindFxScene(scene, str());
  if (!fx) return LS50::TSpritePtr();
  return fx->GetSprite(name);
}

LS50::TSpritePtr TChapter::FindFxParticle(const str& parent, const str& scene, const str& zoomName, const str& name) {
  if (parent == "fxscene") {
    TFXScene* fx = FindFxScene(scene, zoomName);
    return fx ? fx->GetParticle(name) : LS50::TSpritePtr();
  }
  // Only the two screens remain as sources here. Any other parent, "inv" included, ends in an
  // empty pointer.
  TFX_Screen* screen = parent == "gui" ? mFxGui : parent == "gamescreen" ? TGameElements::Instance()->mFxGameScreen
                                                                         : nullptr;
  return screen ? LS50::TSpritePtr(screen->GetParticle(name)) : LS50::TSpritePtr();
}

str TChapter::GetOpenZoomName(const str& scene) const {
  TScene* found = FindScene(scene);
  return found ? found->GetOpenZoomName() : str();
}

// The fader belongs to the GUI's effect screen, so callers get an empty pointer until SetGui has
// provided one.
LS50::TSpritePtr TChapter::GetFaderSprite() { return mFxGui ? mFxGui->GetFader() : LS50::TSpritePtr(); }
const char* const TChapter::kGreenObjectKind = "green";
