/*
 * Turns a scene's XML description into the live scene. The constructor does all the reading: it
 * sets the scene's own fields, then runs one reader per section kind. Pictures, models and zoom
 * windows go to the scene, while triggers go through the chapter to its state store. Two sets of
 * picture readers share the sprite helpers, one for the scene and one for zoom windows, and they
 * differ in when textures are fetched and animations start. The XML elements must stay alive while
 * the constructor runs.
 */
#include "scene/scene_loader.h"
#include "scene/pic_reader.h"

#include <tinyxml.h>

#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "scene/fx_scene.h"
#include "scene/model_node.h"
#include "media/ambient_system.h"
#include "scene/click_zone.h"
#include "media/resource_manager.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/scene_host.h"
#include "scene/zoom.h"
#include "scene/phased_script.h"
#include "scene/trigger.h"
#include "base/xml_attributes.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"

using LS50::str;

namespace {

// Shared by all loaders; while it is empty, numbers come from the platform.
std::function<unsigned()> gRandomSource;

// "blendmode" of a description to the engine's blend mode.
int BlendMode(int value) {
  // Indexed by the description's value: 1 becomes engine mode 2 and 2 becomes 4. Values outside 0
  // to 6 fall back to mode 0.
  static const int kModes[7] = {0, 2, 4, 3, 1, 5, 6};
  return value >= 0 && value <= 6 ? kModes[value] : 0;
}

}  // namespace

// Position, explicit centre (unless "usecenter" is "0"), alpha and blend
// mode of a still picture or video.
void PlaceSprite(const LS50::TSpritePtr& sprite, const TiXmlElement* pic) {
  LS50::TDrawSpec& spec = sprite->mSpec;
  spec.matrix.row[2] = LS50::TVec3(XmlFloat(pic, "x"), XmlFloat(pic, "y"), 1);
  spec.centre = LS50::TVec2(XmlFloat(pic, "centerx"), XmlFloat(pic, "centery"));
  // Only the exact text "0" leaves the flag unset, and nothing here clears a flag that is already
  // set.
  if (XmlText(pic, "usecenter") != "0") spec.flags |= LS50::TDrawSpec::kUseCentre;
  const str alpha = XmlText(pic, "alpha");
  // An empty alpha means fully opaque, so descriptions need to name it only for translucent
  // pictures.
  spec.alpha = alpha.ByteLength() == 0 ? 1.0f : alpha.ToFloat();
  spec.blendMode = BlendMode(XmlInt(pic, "blendmode"));
}

// The sprite starts without a texture, and the movie is attached once the picture exists. The
// caller takes over the returned picture.
TPic* NewVideoPic(const TiXmlElement* pic, const str& name, int layer, bool visible) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, LS50::TTexturePtr());
  PlaceSprite(sprite, pic);
  auto* made = new TPic(name, sprite, visible);
  made->AttachMovie(XmlText(pic, "file"), XmlIsOne(pic, "play"), XmlIsOne(pic, "loop"), XmlText(pic, "chromakey"),
                    XmlIsOne(pic, "skipframes"));
  return made;
}

// The frame is centred on the position whatever the description says.
LS50::TAnimatedSpritePtr NewAnimatedSprite(const TiXmlElement* pic, const str& texture, int layer,
                                           TSceneHost* chapter) {
  LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::Create(layer);
  sprite->SetTexture(TResourceManager::Instance()->GetAnimation(texture));
  PlaceSprite(sprite, pic);
  // PlaceSprite has just set the centre and usually the flag from the description, so both are
  // reset after it; the other order would let the description win.
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags &= ~LS50::TDrawSpec::kUseCentre;
  if (chapter) sprite->SetClock(chapter->GetClock());
  return sprite;
}

namespace {

// Every child of parent with that tag, in document order.
template <class F>
void ForEach(const TiXmlElement* parent, const char* tag, F f) {
  for (const TiXmlElement* child = parent ? parent->FirstChildElement(tag) : nullptr; child;
       child = child->NextSiblingElement(tag))
    f(child);
}

}  // namespace

void TSceneLoader::SetRandomSource(std::function<unsigned()> source) { gRandomSource = std::move(source); }

// The set source comes first, then the platform; with neither the result is 0 each time.
unsigned TSceneLoader::Random() const {
  if (gRandomSource) return gRandomSource();
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  return platform ? platform->RandUInt() : 0;
}

TSceneLoader::TSceneLoader(const TiXmlElement* sceneElement, TScene* scene, TSceneHost* chapter,
                           const TiXmlElement* savedGame)
    : mSceneElement(sceneElement), mScene(scene), mChapter(chapter), mSavedGame(savedGame) {
  // A chapter that found no element of the scene's name has nothing to
  // read; it must not crash the build.
  if (!mSceneElement || !mScene) {
    LS50::Trace("SceneLoader: no scene element or no scene; nothing read.");
    return;
  }
  const str name = XmlText(sceneElement, "name");
  const str display = Localise(XmlText(sceneElement, "text"));
  const str icon = XmlText(sceneElement, "icon");
  const str ambient = XmlText(sceneElement, "ambient");
  mScene->mBackgroundKey = XmlText(sceneElement, "background");
  mScene->mName = name;
  // Localise gives empty text only for an empty label, or for a missing entry whose prefix and
  // label are both empty, so a missing translation normally shows its label and not this fallback.
  mScene->mDisplayText = display.ByteLength() > 0 ? display : str("Nowhere");
  mScene->mIcon = icon.ByteLength() > 0 ? icon : str("Room_Button_Dummy");
  // Any non-empty text counts, so "0" also marks a hidden-object scene.
  mScene->bHoScene = XmlText(sceneElement, "ho").ByteLength() > 0;
  mScene->mAmbience = ambient;
  mScene->mMusic = XmlText(sceneElement, "music");
  if (ambient.ByteLength() > 0) TAmbientSystem::Instance()->InitAmbient(ambient);

  // Sections are read in the order of these lines, not in document order: triggers written above
  // the pictures are still read after them. A section kind may occur several times, and each
  // occurrence is read.
  ForEach(sceneElement, "scenes", [this](const TiXmlElement* e) { ReadNeighbours(e); });
  ForEach(sceneElement, "pics", [this](const TiXmlElement* e) { ReadPics(e); });
  ForEach(sceneElement, "models", [this](const TiXmlElement* e) { ReadModels(e); });
  ForEach(sceneElement, "objects", [this](const TiXmlElement* e) { ReadObjects(e); });
  ForEach(sceneElement, "zoomwindows", [&](const TiXmlElement* e) { ReadZoomWindows(e, name); });
  ForEach(sceneElement, "triggers", [&](const TiXmlElement* e) { ReadTriggers(e, name); });
  ForEach(sceneElement, "clickzones", [&](const TiXmlElement* e) { ReadClickZones(e, name); });
  ForEach(sceneElement, "hints", [this](const TiXmlElement* e) { ReadHints(e); });
  ForEach(sceneElement, "shines", [this](const TiXmlElement* e) { ReadShines(e); });
  // The entry trigger exists only for scenes with a "tasks" element, even an empty one.
  ForEach(sceneElement, "tasks", [&](const TiXmlElement* e) { ReadEntryTrigger(e, name); });
}

// Twins with bKeep set are deleted here, before their list is cleared; for the others only the
// list entry goes.
TSceneLoader::~TSceneLoader() {
  mMainGray.clear();
  for (TGrayObject* twin : mAlternates)
    if (twin->bKeep) delete twin;
  mAlternates.clear();
}

// The text "#####" stands for a missing entry, and is also used when there is no string table. The
// result is then the prefix plus the label: prefix "ch1_" and label "hall" give "ch1_hall".
str TSceneLoader::Localise(const str& label) const {
  if (label.ByteLength() == 0) return str();
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  const str text = strings ? strings->GetString(label, str(), str(), str(), str(), str()) : str("#####");
  return text == "#####" ? mPrefix + label : text;
}

void TSceneLoader::ReadNeighbours(const TiXmlElement* scenes) {
  ForEach(scenes, "scene", [this](const TiXmlElement* e) { mScene->AddNeighbourScene(XmlText(e, "name")); });
}

// The type is tested before "ani", so a particle or video ignores that attribute. Particles go to
// the effects scene and never enter the scene's picture list; the other kinds become pictures
// there.
void TSceneLoader::ReadPics(const TiXmlElement* pics) {
  ForEach(pics, "pic", [&](const TiXmlElement* pic) {
    const str name = XmlText(pic, "name"), texture = XmlText(pic, "texture"), type = XmlText(pic, "type");
    const int layer = XmlInt(pic, "layer");
    const bool visible = XmlText(pic, "visible") != "0";
    if (type == "particle") {
      TFXScene* fx = mScene->GetFXScene();
      fx->CreateParticle(name, "images/particles/" + texture, XmlFloat(pic, "x"), XmlFloat(pic, "y"), layer, 0);
      if (LS50::TSpritePtr sprite = fx->GetParticle(name)) sprite->SetVisible(visible);
      return;
    }
    if (type == "video") {
      mScene->AddPic(NewVideoPic(pic, name, layer, visible));
      return;
    }
    if (XmlIsOne(pic, "ani")) {
      auto* made = new TPic(name, NewAnimatedSprite(pic, texture, layer, mChapter), visible);
      made->mTextureKey = texture;
      const str play = XmlText(pic, "play");
      // With a saved game the described animation is not started here.
      if (play.ByteLength() > 0 && !mSavedGame) made->Play(play);
      mScene->AddPic(made);
      return;
    }
    // A still picture gets only its texture key here, with no texture on the sprite; zoom pictures
    // fetch theirs at once.
    LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, LS50::TTexturePtr());
    PlaceSprite(sprite, pic);
    auto* made = new TPic(name, sprite, visible);
    made->mTextureKey = texture;
    mScene->AddPic(made);
  });
}

// Close to ReadPics, but particles have no branch of their own here: an entry of that type is read
// as an animated or still picture. A described animation starts whether or not there is a saved
// game.
void TSceneLoader::ReadZoomPics(TZoom* zoom, const TiXmlElement* pics) {
  TResourceManager* resources = TResourceManager::Instance();
  ForEach(pics, "pic", [&](const TiXmlElement* pic) {
    const str name = XmlText(pic, "name"), texture = XmlText(pic, "texture"), type = XmlText(pic, "type");
    const int layer = XmlInt(pic, "layer");
    const bool visible = XmlText(pic, "visible") != "0";
    TPic* made = nullptr;
    if (type == "video") {
      made = NewVideoPic(pic, name, layer, visible);
    } else if (XmlIsOne(pic, "ani")) {
      LS50::TAnimatedSpritePtr sprite = NewAnimatedSprite(pic, texture, layer, mChapter);
      const str play = XmlText(pic, "play");
      if (play.ByteLength() > 0) sprite->PlayAnimation(play);
      made = new TPic(name, sprite, visible);
      made->mTextureKey = texture;
    } else {
      LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, resources->GetTexture(texture));
      PlaceSprite(sprite, pic);
      made = new TPic(name, sprite, visible);
      made->mTextureKey = texture;
    }
    zoom->AddPic(made);
  });
}

void TSceneLoader::ReadModels(const TiXmlElement* models) {
  TResourceManager* resources = TResourceManager::Instance();
  ForEach(models, "model", [&](const TiXmlElement* model) {
    const LS50::TVec3 position(XmlFloat(model, "x"), XmlFloat(model, "y"), XmlFloat(model, "z"));
    // The "mesh" attribute is a resource key, which is resolved to a file before the model is
    // made.
    mScene->AddModel(new TSceneModel(XmlText(model, "name"), resources->GetFileForKey(XmlText(model, "mesh")), position,
                                  XmlIsOne(model, "visible")));
  });
}

// The element itself may be a script and may also hold "phased_script" children. Its own script
// comes first, then the children in document order, and whatever does not parse is left out: a
// parsable element with two parsable children gives three scripts. The caller takes over the raw
// pointers.
std::vector<TPhasedScript*> TSceneLoader::ReadScripts(const TiXmlElement* element) const {
  std::vector<TPhasedScript*> scripts;
  if (TPhasedScript* own = TPhasedScript::Parse(element)) scripts.push_back(own);
  ForEach(element, "phased_script", [&](const TiXmlElement* child) {
    if (TPhasedScript* script = TPhasedScript::Parse(child)) scripts.push_back(script);
  });
  return scripts;
}

void TSceneLoader::ReadTriggers(const TiXmlElement* triggers, const str& sceneName) {
  ForEach(triggers, "trigger", [&](const TiXmlElement* element) {
    auto* trigger = new TTrigger;
    // A trigger starts active unless "active" is exactly "0", while the persistent and alter flags
    // must be switched on explicitly.
    trigger->Init(XmlText(element, "name"), XmlIsOne(element, "persistent"), XmlIsOne(element, "alter"),
                  XmlText(element, "active") != "0", sceneName);
    trigger->mSuspend = XmlIsOne(element, "suspend");
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
      const str tag = child->Value();
      if (tag == "conditions")
        ReadConditions(trigger, child);
      else if (tag == "script")
        ReadTriggerScripts(trigger, child);
    }
    // The trigger is handed over only after its conditions and scripts are read, because
    // AddTrigger may delete it at once when there is no store. It must not be touched after this
    // point.
    if (mChapter)
      mChapter->AddTrigger(trigger);
    else
      delete trigger;
  });
}

void TSceneLoader::ReadConditions(TTrigger* trigger, const TiXmlElement* conditions) {
  const str type = XmlText(conditions, "type");
  // Empty text or exactly "AND" requires AND; any other text, even lower-case "and", becomes OR.
  trigger->mType = type.ByteLength() == 0 || type == "AND" ? "AND" : "OR";
  ForEach(conditions, "condition", [&](const TiXmlElement* condition) {
    trigger->AddCondition(XmlText(condition, "globalstate"), XmlText(condition, "value"));
  });
}

void TSceneLoader::ReadTriggerScripts(TTrigger* trigger, const TiXmlElement* element) {
  for (TPhasedScript* script : ReadScripts(element)) trigger->AddScript(script);
}

// Builds the trigger that runs the scene's tasks on entry. For a scene "hall" it is named
// "hall.onenter.trg" and waits for the state "player.location" to have the value "hall". It is
// persistent and active from the start, and it always sets mSuspend, which described triggers take
// from an attribute.
void TSceneLoader::ReadEntryTrigger(const TiXmlElement* tasks, const str& sceneName) {
  auto* trigger = new TTrigger;
  trigger->Init(str::Printf("%s.onenter.trg", sceneName.c_str()), true, false, true, sceneName);
  trigger->AddCondition("player.location", sceneName);
  trigger->mSuspend = true;
  ReadTriggerScripts(trigger, tasks);
  if (mChapter)
    mChapter->AddTrigger(trigger);
  else
    delete trigger;
}

void TSceneLoader::ReadZoomWindows(const TiXmlElement* zoomWindows, const str& sceneName) {
  ForEach(zoomWindows, "zoomwindow", [&](const TiXmlElement* element) {
    auto* zoom = new TZoom(XmlText(element, "name"), XmlText(element, "background"),
                           LS50::TVec2(static_cast<float>(XmlInt(element, "x")), static_cast<float>(XmlInt(element, "y"))));
    // Pictures and click zones are read in the order they stand in the window's element; other
    // tags are passed over.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
      const str tag = child->Value();
      if (tag == "pics")
        ReadZoomPics(zoom, child);
      else if (tag == "clickzones")
        ReadZoomClickZones(zoom, child, sceneName);
    }
    // The appear point is set only when both coordinates are given; one alone is ignored.
    const str appearX = XmlText(element, "appear_x"), appearY = XmlText(element, "appear_y");
    if (appearX.ByteLength() > 0 && appearY.ByteLength() > 0)
      zoom->SetAppearPoint(LS50::TVec2(appearX.ToFloat(), appearY.ToFloat()));
    // The scene receives the window only once its pictures, zones and appear point are in place.
    mScene->AddZoom(zoom);
    mScene->ReverseZooms();
  });
}
