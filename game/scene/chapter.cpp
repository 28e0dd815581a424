#include "scene/chapter.h"

#include <cstdlib>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "core/files/string_table.h"
#include "core/files/xml_document.h"
#include "core/services/platform.h"
#include "scene/fx_scene.h"
#include "scene/card_listener.h"
#include "scene/chapter_display.h"
#include "scene/global_states.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/sprite.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/scene_loader.h"
#include "scene/scene_object.h"
#include "ui/modal_window.h"

using LS50::str;

namespace {

// Saved games list at most this many loaded scenes.
const int kMaxSavedScenes = 128;

str Attr(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? str(value) : str();
}

}  // namespace

TChapter::TChapter(LS50::TModalWindow* owner) : mGlobalStates(new TGlobalStates), mSceneOwner(owner) {
  mRefreshTask = new TTextureRefreshTask(this);
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(mRefreshTask);
}

TChapter::~TChapter() {
  mChapterXml.reset();
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  if (platform) platform->RemoveTextureRefreshTask(mRefreshTask);
  delete mRefreshTask;
  mRefreshTask = nullptr;
  mCurrentScene = mNewScene = mTopScene = nullptr;
  for (TScene* scene : mScenes) {
    if (!scene) continue;
    scene->Release();
    delete scene;
  }
  mScenes.clear();
  delete mGlobalStates;
  mGlobalStates = nullptr;
  TCardListener::Instance()->Clear();
}

void TChapter::BuildChapterXml(const str& name, const std::vector<tLevel>& files) {
  mChapterXml.reset(new TiXmlElement("chapter"));
  mChapterXml->SetAttribute("name", name.c_str());
  mChapterXml->SetAttribute("startlevel", mStartScene.c_str());
  for (const tLevel& level : files) {
    LS50::TiXmlDocument document;
    if (!document.LoadFile(level.mFile)) {
      // Told in the log: a level file lost without a word leaves its scenes missing unexplained.
      LS50::Trace(str::Printf("Chapter: '%s' could not be read; it adds no scene", level.mFile.c_str()));
      continue;
    }
    for (TiXmlElement* top = document.FirstChildElement(); top; top = top->NextSiblingElement()) {
      top->SetAttribute("load", level.bLoad ? "1" : "0");
      mChapterXml->InsertEndChild(*top);
    }
  }
}

TScene* TChapter::BuildScene(const TiXmlElement* element, const TiXmlElement* savedRoot) {
  auto* scene = new TScene(mSceneOwner);
  scene->mChapter = this;
  { TSceneLoader loader(element, scene, this, savedRoot); }
  mScenes.push_back(scene);
  RegisterWithGui(scene, element);
  RegisterItems(scene);
  scene->SortClickZones();
  return scene;
}

void TChapter::RegisterWithGui(TScene* scene, const TiXmlElement* element) {
  if (!mGui) return;
  mGui->AddRoom(scene->mName, scene->mDisplayText, scene->mIcon, Attr(element, "open") != "1");
  mGui->AddCardDeck(scene->BuildCardDeck(), scene->mName);
  mGui->AddHintLevel(scene->BuildHintLevel());
  mGui->AddShineLevel(scene->BuildShineLevel());
}

void TChapter::RegisterItems(TScene* scene) {
  if (!mGui) return;
  std::unique_ptr<std::vector<TObject*>> items(scene->GetGreenObjects());
  if (!items) return;
  for (TObject* object : *items) {
    auto* green = static_cast<TGreenObject*>(object);
    mGui->AddInventoryObject(green->mInvName, green->mInvText.ByteLength() == 0 ? green->mInvName : green->mInvText,
                             green->mInvSprite, green->mDragSprite, green->mInvName, green->mName, green->bSpecial,
                             green->mComplexName);
  }
}

void TChapter::UpdateAll() {
  for (TScene* scene : mScenes)
    if (scene) scene->Update(0.0f);
}

void TChapter::Start(const str& name, const std::vector<tLevel>& files) {
  BuildChapterXml(name, files);
  mName = Attr(mChapterXml.get(), "name");
  for (const TiXmlElement* element = mChapterXml->FirstChildElement("scene"); element;
       element = element->NextSiblingElement("scene")) {
    if (Attr(element, "load") != "1") {
      RegisterChapterObjects(element);
      continue;
    }
    TScene* scene = BuildScene(element, nullptr);
    UpdateAll();
    if (mStartScene.ByteLength() == 0) mStartScene = scene->mName;
  }
  SetScene(mStartScene);
}

void TChapter::Load(const str& name, const std::vector<tLevel>& files, const TiXmlElement* root) {
  BuildChapterXml(name, files);
  mName = Attr(mChapterXml.get(), "name");
  const TiXmlElement* saved = root ? root->FirstChildElement("Chapter") : nullptr;
  // Before the decks are rebuilt: they then add no card twice.
  TCardListener::Instance()->Load(saved ? saved->FirstChildElement("cardlistener") : nullptr);
  const str current = Attr(saved, "currentscene");
  // A count that does not fit the listed names (a damaged save) falls back to the list: a negative one would
  // restore no scene at all.
  int count = std::atoi(Attr(saved, "level_count").c_str());
  std::vector<str> names;
  const TiXmlElement* list = saved ? saved->FirstChildElement("loadedscenes") : nullptr;
  for (const TiXmlElement* e = list ? list->FirstChildElement("loadedscene") : nullptr;
       e && static_cast<int>(names.size()) < kMaxSavedScenes; e = e->NextSiblingElement("loadedscene"))
    names.push_back(Attr(e, "scene"));
  if (count < 0 || count > static_cast<int>(names.size())) count = static_cast<int>(names.size());
  names.resize(static_cast<size_t>(count));
  // Saved scene elements are renamed once applied, in a copy: renamed in the caller's document, a second
  // restore of it would skip every scene's saved state.
  std::unique_ptr<TiXmlElement> scenes;
  if (const TiXmlElement* s = saved ? saved->FirstChildElement("scenes") : nullptr)
    scenes.reset(static_cast<TiXmlElement*>(s->Clone()));
  for (const TiXmlElement* element = mChapterXml->FirstChildElement("scene"); element;
       element = element->NextSiblingElement("scene")) {
    const str sceneName = Attr(element, "name");
    bool loaded = false;
    for (const str& n : names) loaded = loaded || n == sceneName;
    if (!loaded) {
      RegisterChapterObjects(element);
      continue;
    }
    TScene* scene = BuildScene(element, root);
    mGlobalStates->Load(saved ? saved->FirstChildElement("GlobalStates") : nullptr);
    for (TiXmlElement* s = scenes ? scenes->FirstChildElement("scene") : nullptr; s;
         s = s->NextSiblingElement("scene")) {
      if (Attr(s, "name") != scene->mName) continue;
      scene->Load(s);
      s->SetAttribute("name", "we have seen it");
    }
  }
  SetCurrentScene(current);
}

TiXmlElement* TChapter::Save(TiXmlElement* parent) const {
  auto* chapter = new TiXmlElement("Chapter");
  chapter->SetAttribute("name", mName.c_str());
  // A game whose restore found no current scene would crash here; it saves an empty name instead.
  chapter->SetAttribute("currentscene", mCurrentScene ? mCurrentScene->mName.c_str() : "");
  mGlobalStates->Save(chapter);
  auto* scenes = new TiXmlElement("scenes");
  for (TScene* scene : mScenes)
    if (scene) scene->Save(scenes);
  chapter->LinkEndChild(scenes);
  auto* loaded = new TiXmlElement("loadedscenes");
  int index = 0;
  for (TScene* scene : mScenes) {
    if (!scene) continue;
    chapter->SetAttribute(str::Printf("loadedscene%d", index++).c_str(), scene->mName.c_str());
    auto* entry = new TiXmlElement("loadedscene");
    entry->SetAttribute("scene", scene->mName.c_str());
    loaded->LinkEndChild(entry);
  }
  chapter->LinkEndChild(loaded);
  chapter->SetAttribute("level_count", index);
  TCardListener::Instance()->Save(chapter);
  if (parent) parent->LinkEndChild(chapter);
  return chapter;
}

bool TChapter::LoadScene(const str& name, const str& previousScene) {
  for (const TiXmlElement* element = mChapterXml ? mChapterXml->FirstChildElement("scene") : nullptr; element;
       element = element->NextSiblingElement("scene")) {
    if (Attr(element, "name") != name) continue;
    auto* scene = new TScene(mSceneOwner);
    scene->mChapter = this;
    scene->bPicsInUse = Attr(element, "pics") == "1";
    scene->mParentScene = previousScene;
    { TSceneLoader loader(element, scene, this, nullptr); }
    mScenes.push_back(scene);
    RegisterWithGui(scene, element);
    scene->SortClickZones();
    UpdateAll();
    if (mStartScene.ByteLength() == 0) mStartScene = scene->mName;
  }
  return true;
}

int TChapter::UnloadScene(const str& name, bool keepLoaded) {
  if (keepLoaded) {
    for (TScene* scene : mScenes)
      if (scene && scene->mName == name) scene->bPicsInUse = false;
    return 0;
  }
  // The display forgets the scene's shines and hints, but not its room: the
  // room list has no way to drop one, and a room dropped and added again
  // would lose its place in the row and whether the player opened it. The
  // player may come back; the room stays.
  if (mGui) {
    mGui->RemoveShineLevel(name);
    mGui->RemoveHintLevel(name);
  }
  for (auto it = mScenes.begin(); it != mScenes.end(); ++it) {
    TScene* scene = *it;
    if (!scene || scene->mName != name) continue;
    // The current, incoming and top scenes stay: unloading them would leave
    // the chapter pointing at freed scenes.
    if (scene == mCurrentScene || scene == mNewScene || scene == mTopScene) {
      LS50::Trace(str::Printf("Chapter: scene '%s' is on screen and stays loaded", name.c_str()));
      return 0;
    }
    mGlobalStates->DisableSceneTriggers(name);
    scene->Release();
    if (TFXScene* fx = scene->GetFXScene()) fx->Clear();
    delete scene;
    mScenes.erase(it);
    return 0;
  }
  return 0;
}

void TChapter::PostLocation(const str& name, bool withState) {
  PostGamewindowMessage("Action", "Gui", "SetActiveRoom", name, "", "", 0);
  if (withState) PostGamewindowMessage("Action", "Chapter", "SetGlobalState", "player.location", name, "", 0);
}

void TChapter::SetScene(str name) {
  // A copy: activating a scene loads its neighbours into the list.
  const std::vector<TScene*> scenes = mScenes;
  for (TScene* scene : scenes)
    if (scene && scene->mName != name) scene->Deactivate();
  for (TScene* scene : scenes) {
    if (!scene || scene->mName != name) continue;
    mCurrentScene = scene;
    scene->Activate();
    if (mGui) mGui->SetFonarikEnabled(!scene->bHoScene);
    PostLocation(name, true);
  }
  LS50::Trace("SetScene: " + name);
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (cursor) cursor->ForgetClickZone();
  if (mCurrentScene && cursor) mCurrentScene->OnMouseMove(LS50::TPoint(cursor->GetX(), cursor->GetY()));
}

void TChapter::SetNewScene(str name) {
  // A copy: activating a scene loads its neighbours into the list.
  const std::vector<TScene*> scenes = mScenes;
  const str current = mCurrentScene ? mCurrentScene->mName : str();
  for (TScene* scene : scenes)
    if (scene && scene->mName != name && scene->mName != current) scene->Deactivate();
  for (TScene* scene : scenes) {
    if (!scene || scene->mName != name) continue;
    mNewScene = scene;
    scene->Activate();
    if (mGui) mGui->SetFonarikEnabled(!scene->bHoScene);
  }
}

void TChapter::NewToCurrent() {
  // A script's stray call without an incoming scene would make the current scene null.
  if (!mNewScene) {
    LS50::Trace("Chapter: NewToCurrent without an incoming scene; the current scene stays");
    mTopScene = nullptr;
    return;
  }
  mTopScene = nullptr;
  // A transition to the scene already current would leave it deactivated.
  if (mCurrentScene && mCurrentScene != mNewScene) mCurrentScene->Deactivate();
  mCurrentScene = mNewScene;
  PostLocation(mCurrentScene->mName, true);
  mNewScene = nullptr;
}

void TChapter::SetCurrentScene(const str& name) {
  // A copy: activating a scene loads its neighbours into the list.
  const std::vector<TScene*> scenes = mScenes;
  for (TScene* scene : scenes)
    if (scene && scene->mName != name) scene->Deactivate();
  for (TScene* scene : scenes) {
    if (!scene || scene->mName != name) continue;
    mCurrentScene = scene;
    scene->Activate();
    PostLocation(name, false);
  }
}

void TChapter::Update(float seconds) {
  if (!bStarted) {
    bStarted = true;
  } else if (mCurrentScene) {
    ProcessCollectedCard();
    mCurrentScene->Update(seconds);
  }
  mGlobalStates->UpdateTriggers();
}

// A collected card of the hidden-object scene: once no current card is
// left there, back to the scene the player came from.
void TChapter::ProcessCollectedCard() {
  TCardListener* listener = TCardListener::Instance();
  if (!listener->IsKill() || !mCurrentScene) return;
  const str scene = mCurrentScene->mName;
  const str parent = listener->GetSceneForItem(scene);
  // The removal is carried out once, not once per loaded bound scene: with the bound scene unloaded the
  // kill would stay pending and the player would stay in the finished scene with no way back.
  // A kill still pending (its scene's record is not active) leads nowhere
  // yet: acting on it every frame would send the decks out again and again.
  if (!listener->ProcessKill(scene) || listener->IsKill()) return;
  // The entrance's sparkle goes out with a last flash and the entrance closes.
  for (TScene* bound : mScenes) {
    if (!bound || bound->mName != parent) continue;
    bound->PlayHoEndEffect(bound->GetParticlePosition(scene));
    bound->DeactivateHoShine(scene);
  }
  if (mGui) mGui->SetFonarikEnabled(true);
  // No zone leads here: a fade to the scene "" would deactivate every scene and leave the player in a dead one.
  if (parent.ByteLength() > 0 && parent != scene) {
    auto* table = new TLuaTableWrapper;
    table->SetStr("scene", parent);
    table->SetReal("fade_speed", 3.0);
    PostDefaultScript("FadeAndSetScene", table);
  }
  if (mGui) mGui->MoveDecksOut(false);
}

void TChapter::Draw() {
  if (mCurrentScene) mCurrentScene->Draw();
  if (mNewScene) mNewScene->Draw();
  if (mTopScene) mTopScene->Draw();
}

// A restore that found no current scene leaves the pointer nothing to reach, not a null scene.
bool TChapter::OnMouseDown(const LS50::TPoint& point) { return mCurrentScene && mCurrentScene->OnMouseDown(point); }
bool TChapter::OnMouseMove(const LS50::TPoint& point) { return mCurrentScene && mCurrentScene->OnMouseMove(point); }
bool TChapter::OnMouseUp(const LS50::TPoint& point) { return mCurrentScene && mCurrentScene->OnMouseUp(point); }

void TChapter::RefreshTextures() {
  // Each scene once: the top scene is usually the current one, and activating it again after the incoming
  // one would bring the outgoing scene's ambience back in mid-transition.
  if (mCurrentScene) mCurrentScene->Reactivate();
  if (mNewScene && mNewScene != mCurrentScene) mNewScene->Reactivate();
  if (mTopScene && mTopScene != mCurrentScene && mTopScene != mNewScene) mTopScene->Reactivate();
}

void TChapter::RegisterChapterObjects(const TiXmlElement* sceneElement) {
  if (!mGui) return;
  std::vector<const TiXmlElement*> greens;
  for (const TiXmlElement* objects = sceneElement->FirstChildElement("objects"); objects;
       objects = objects->NextSiblingElement("objects")) {
    for (const TiXmlElement* child = objects->FirstChildElement(); child; child = child->NextSiblingElement()) {
      const str kind = child->Value();
      if (kind == "green_objects") {
        for (const TiXmlElement* g = child->FirstChildElement("green_object"); g;
             g = g->NextSiblingElement("green_object"))
          greens.push_back(g);
      } else if (kind == "red_objects") {
        for (const TiXmlElement* r = child->FirstChildElement("red_object"); r;
             r = r->NextSiblingElement("red_object"))
          for (const TiXmlElement* g = r->FirstChildElement("green_object"); g;
               g = g->NextSiblingElement("green_object"))
            greens.push_back(g);
      }
    }
  }
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  for (const TiXmlElement* g : greens) {
    const str label = Attr(g, "inv_text");
    str text;
    if (label.ByteLength() > 0) {
      text = platform && platform->GetStringTable() ? platform->GetStringTable()->GetString(label) : str("#####");
      if (text == "#####") text = "#_" + label;
    }
    const str invName = Attr(g, "inv_name");
    str dragTexture = Attr(g, "drag_tex");
    if (dragTexture.ByteLength() == 0) dragTexture = Attr(g, "inv_texture");
    LS50::TSpritePtr sprite = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture(Attr(g, "inv_texture")));
    LS50::TSpritePtr drag = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture(dragTexture));
    drag->mSpec.centre = LS50::TVec2(static_cast<float>(std::atoi(Attr(g, "drag_cx").c_str())),
                                     static_cast<float>(std::atoi(Attr(g, "drag_cy").c_str())));
    drag->mSpec.flags = 8;
    mGui->AddInventoryObject(invName, text.ByteLength() == 0 ? invName : text, sprite, drag, invName, Attr(g, "name"),
                             Attr(g, "special") == "true", Attr(g, "complex"));
  }
}

void TChapter::AddComplexGreen(TGreenObjectComplex* object) {
  if (object) mComplexGreens.emplace_back(object);
}

LS50::TClockPtr TChapter::GetClock() { return mSceneOwner ? mSceneOwner->GetClock() : LS50::TClockPtr(); }
