/*
 * Keeps a layer's named effects in two lists, one for sprites, texts and animated sprites, one for
 * particle systems, and hangs them under the parent sprite if there is one. A creator fills an
 * entry, places its sprite, attaches it and stores it. With an owner window, one task reached
 * through mTaskSlot steps the layer's particle systems, and bRunning tells whether new ones may
 * start moving at once. Save writes savable entries as XML, and Load passes them back through the
 * same creators, so a restored entry is built like a scripted one.
 */
#include "scene/fx_scene.h"

#include <tinyxml.h>

#include "scene/fx_sprite.h"
#include "scene/fx_particle_task.h"
#include "scene/fx_sprite_state.h"
#include "media/resource_manager.h"
#include "base/xml_attributes.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/texture.h"
#include "ui/modal_window.h"

using LS50::str;

namespace {

const char* const kShine = "gui.hintsystem.shine.xml";

}  // namespace

TFXScene::TFXScene(LS50::TModalWindow* owner, const boost::shared_ptr<LS50::TSprite>& parent)
    : mFader(MakeFaderSprite(-1)), mParent(parent), mOwner(owner) {
  // The fader joins the parent before any entry does. It is in neither list, so GetCount and Save
  // pass over it.
  if (mParent) mParent->AddChild(mFader, false);
  if (mOwner) mClock = mOwner->GetClock();
  SetFaderTexture(*mFader);
}

TFXScene::~TFXScene() {
  // Mends a task that never ended: an owner that keeps its sprite kept the
  // particles live on it, and so the released particle task with them.
  Clear();
  ReleaseParticleTask(mTaskSlot);
}

// Takes ownership of entry: mSprites holds it in a unique_ptr, and the pointer returned is valid
// only until the entry is removed or the layer cleared.
FX_Wrapper* TFXScene::AddSpriteEntry(FX_Wrapper* entry, const boost::shared_ptr<LS50::TSprite>& sprite, float x,
                                     float y, float alpha, bool useCentre) {
  PlaceFxSprite(*sprite, x, y, alpha, useCentre);
  if (mParent) mParent->AddChild(sprite, false);
  mSprites.emplace_back(entry);
  return entry;
}

FX_Wrapper* TFXScene::CreateSprite(const str& name, const str& texture, float x, float y, float alpha, int layer,
                                   bool useCentre, bool savable) {
  if (GetSprite(name)) return nullptr;
  FX_Wrapper* entry = new FX_Wrapper;
  entry->name = name;
  entry->source = texture;
  entry->type = "sprite";
  entry->savable = savable;
  entry->sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(texture));
  return AddSpriteEntry(entry, entry->sprite, x, y, alpha, useCentre);
}

FX_Wrapper* TFXScene::CreateText(const str& name, const str& text, const str& font, int size, float x, float y,
                                 float alpha, int layer, bool useCentre, const LS50::TColor& colour) {
  if (GetSprite(name)) return nullptr;
  FX_Wrapper* entry = new FX_Wrapper;
  entry->name = name;
  entry->type = "text";
  entry->text = text;
  entry->font = font;
  entry->size = size;
  // Texts are saved: the reader restores them, so the writer keeps them.
  entry->savable = true;
  // Drawn once in its own colour: mends texts that came out white whatever
  // colour the script gave, from a second pass in white over the first.
  entry->sprite = MakeTextSprite(text, font, size, colour, layer, 800, 600, useCentre);
  return AddSpriteEntry(entry, entry->sprite, x, y, alpha, useCentre);
}

FX_Wrapper* TFXScene::CreateShine(const str& name, float x, float y) {
  if (GetSprite(name)) return nullptr;
  // CreateAnimatedSprite sets the type to "sprite", so the shine's own type is written over it
  // afterwards. The last argument keeps shines out of the saved game.
  FX_Wrapper* entry = CreateAnimatedSprite(name, kShine, x, y, 1.0f, 3000, false);
  if (!entry) return nullptr;
  entry->type = "ani";
  entry->animated->PlayAnimation("main");
  return entry;
}

FX_Wrapper* TFXScene::CreateAnimatedSprite(const str& name, const str& animation, float x, float y, float alpha,
                                           int layer, bool savable) {
  if (GetSprite(name)) return nullptr;
  FX_Wrapper* entry = new FX_Wrapper;
  entry->name = name;
  entry->source = animation;
  entry->type = "sprite";
  entry->savable = savable;
  entry->animated = LS50::TAnimatedSprite::Create(layer);
  if (auto texture = TResourceManager::Instance()->GetAnimation(animation)) entry->animated->SetTexture(texture);
  // The owner's clock, as the particles have: a shine ran on while its window stood paused.
  if (mClock) entry->animated->SetClock(mClock);
  return AddSpriteEntry(entry, entry->animated, x, y, alpha, false);
}

FX_Wrapper* TFXScene::CreateParticle(const str& name, const str& file, float x, float y, int layer, bool savable) {
  // The name is looked up before anything is made, so for a name in use the file, position, layer
  // and savable arguments are ignored and no second system starts.
  for (const auto& entry : mParticles)
    if (entry->name == name) return entry.get();
  FX_Wrapper* entry = new FX_Wrapper;
  entry->name = name;
  entry->source = file;
  entry->type = "particle";
  entry->savable = savable;
  // Null without an owner, hence the tests of entry->task here and in the pause and resume
  // methods.
  entry->task = GetParticleTask(mOwner, mClock, mTaskSlot);
  entry->effect = TFxSprite::Create(layer, file, entry->task);
  entry->effect->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  // Mends particles that ran in a scene not shown: one made while the layer
  // is paused (a loaded game rebuilds every scene's effects) waits too.
  if (!bRunning && entry->task) entry->task->Stop();
  if (mParent) mParent->AddChild(entry->effect, false);
  mParticles.emplace_back(entry);
  return entry;
}

// Stops at the same entry as GetSprite, the oldest of the name, so a lookup and a removal agree.
std::list<std::unique_ptr<FX_Wrapper>>::iterator TFXScene::FindFirst(const str& name) {
  for (auto it = mSprites.begin(); it != mSprites.end(); ++it)
    if ((*it)->name == name) return it;
  return mSprites.end();
}

// The first entry of the name ends the search even when it is an animated one, whose sprite
// pointer is empty.
boost::shared_ptr<LS50::TSprite> TFXScene::GetSprite(const str& name) const {
  for (const auto& entry : mSprites)
    if (entry->name == name) return entry->sprite;
  return boost::shared_ptr<LS50::TSprite>();
}

boost::shared_ptr<LS50::TAnimatedSprite> TFXScene::GetAnimatedSprite(const str& name) const {
  for (const auto& entry : mSprites)
    if (entry->name == name) return entry->animated;
  return boost::shared_ptr<LS50::TAnimatedSprite>();
}

const FX_Wrapper* TFXScene::FindParticleEntry(const str& name) const {
  for (const auto& entry : mParticles)
    if (entry->name == name) return entry.get();
  return nullptr;
}

boost::shared_ptr<LS50::TSprite> TFXScene::GetParticle(const str& name) const {
  const FX_Wrapper* entry = FindParticleEntry(name);
  return entry ? entry->effect : boost::shared_ptr<LS50::TSprite>();
}

bool TFXScene::RemoveSprite(const str& name) {
  auto it = FindFirst(name);
  if (it == mSprites.end()) return false;
  if (mParent && (*it)->sprite) mParent->RemoveChild((*it)->sprite);
  mSprites.erase(it);
  return true;
}

bool TFXScene::RemoveAnimatedSprite(const str& name) {
  auto it = FindFirst(name);
  if (it == mSprites.end()) return false;
  if (mParent && (*it)->animated) mParent->RemoveChild((*it)->animated);
  mSprites.erase(it);
  return true;
}

bool TFXScene::RemoveParticle(const str& name) {
  for (auto it = mParticles.begin(); it != mParticles.end(); ++it) {
    if ((*it)->name != name) continue;
    if (mParent) mParent->RemoveChild((*it)->effect);
    mParticles.erase(it);
    return true;
  }
  return false;
}

bool TFXScene::SetParticleVar(const str& name, const str& var, const str& value) {
  bool matched = false;
  for (const auto& entry : mParticles) {
    if (entry->name != name) continue;
    // Only a literal value is set and kept: the saved game replays the list, and a saved game is data, never code.
    if (!entry->effect->SetVariable(var, value)) return false;
    // Pairs are appended, not merged: rate set to 5 and then to 8 is saved as both, and replaying
    // them in the same order ends at 8.
    entry->vars.emplace_back(var, value);
    matched = true;
  }
  return matched;
}

void TFXScene::HideParticles() {
  for (const auto& entry : mParticles) entry->effect->SetVisible(false);
}

void TFXScene::ShowParticles() {
  for (const auto& entry : mParticles) entry->effect->SetVisible(true);
}

void TFXScene::PauseParticles() {
  // Set apart from the loop, since a layer with no particles yet must still remember the pause for
  // CreateParticle to read.
  bRunning = false;
  // entry->task is a plain pointer that may outlive its task. It is compared with the slot, which
  // the task's destructor empties, and followed only on a match; a stale pointer is passed over
  // without being read through.
  for (const auto& entry : mParticles)
    if (entry->task && *mTaskSlot == entry->task) entry->task->Stop();
}

void TFXScene::ResumeParticles() {
  bRunning = true;
  for (const auto& entry : mParticles)
    if (entry->task && *mTaskSlot == entry->task) entry->task->SetTimer(13, LS50::TAnimTask::kRelative);
}

void TFXScene::Clear() {
  if (mParent) {
    for (const auto& entry : mSprites) {
      if (entry->sprite) mParent->RemoveChild(entry->sprite);
      if (entry->animated) mParent->RemoveChild(entry->animated);
    }
    for (const auto& entry : mParticles) mParent->RemoveChild(entry->effect);
    mParent->RemoveChildren();
  }
  // The lists are emptied last because the calls above need the sprite pointers their entries
  // hold. Any FX_Wrapper pointer handed out earlier is invalid from here on.
  mSprites.clear();
  mParticles.clear();
}

// LinkEndChild hands each child to its parent element, which then deletes it. With a null parent
// the whole tree belongs to the caller, who must delete the returned element.
TiXmlElement* TFXScene::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("fx_scene");
  auto* sprites = new TiXmlElement("spritelist");
  for (const auto& entry : mSprites) {
    // An animated entry has no plain sprite, so it is skipped here, and the dereference in
    // SaveSpriteState's argument stays valid.
    if (!entry->savable || !entry->sprite) continue;
    auto* sprite = new TiXmlElement("sprite");
    sprite->SetAttribute("name", entry->name.c_str());
    sprite->SetAttribute("type", entry->type.c_str());
    sprite->SetAttribute("text", entry->text.c_str());
    sprite->SetAttribute("font", entry->font.c_str());
    sprite->SetAttribute("texture", entry->source.c_str());
    sprite->SetAttribute("size", entry->size);
    SaveSpriteState(sprite, *entry->sprite);
    sprites->LinkEndChild(sprite);
  }
  element->LinkEndChild(sprites);
  auto* particles = new TiXmlElement("particlelist");
  for (const auto& entry : mParticles) {
    if (!entry->savable) continue;
    auto* particle = new TiXmlElement("particle");
    particle->SetAttribute("name", entry->name.c_str());
    particle->SetAttribute("texture", entry->source.c_str());
    SaveSpriteState(particle, *entry->effect);
    auto* changes = new TiXmlElement("lua_changes");
    for (const auto& var : entry->vars) {
      auto* change = new TiXmlElement("lua_change");
      // The pair "rate" and "8" becomes "rate = 8;", the form SplitParticleStatement takes apart
      // again in Load.
      change->SetAttribute("lua_string", str::Printf("%s = %s;", var.first.c_str(), var.second.c_str()).c_str());
      changes->LinkEndChild(change);
    }
    particle->LinkEndChild(changes);
    particles->LinkEndChild(particle);
  }
  element->LinkEndChild(particles);
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TFXScene::Load(const TiXmlElement* element) {
  if (!element) return;
  if (const TiXmlElement* list = element->FirstChildElement("spritelist")) {
    for (const TiXmlElement* item = list->FirstChildElement(); item; item = item->NextSiblingElement()) {
      const str type = XmlText(item, "type");
      const str name = XmlText(item, "name");
      FX_Wrapper* entry = nullptr;
      if (type == "sprite")
        entry = CreateSprite(name, XmlText(item, "texture"), 0, 0, 1.0f, 0, false, true);
      else if (type == "text")
        entry = CreateText(name, XmlText(item, "text"), XmlText(item, "font"), XmlInt(item, "size"), 0, 0, 1.0f, 0,
                           false, LS50::TColor(1, 1, 1, 1));
      // entry is null for another type or a refused name. The sprite already in the scene then
      // keeps its own state and the saved one is dropped.
      if (entry) ApplySpriteState(item->FirstChildElement("tsprite"), *entry->sprite);
    }
  }
  const TiXmlElement* list = element->FirstChildElement("particlelist");
  for (const TiXmlElement* item = list ? list->FirstChildElement() : nullptr; item;
       item = item->NextSiblingElement()) {
    const str name = XmlText(item, "name");
    const str file = XmlText(item, "texture");
    // A particle of that name that the scene made already takes the saved state.
    if (!FindParticleEntry(name) && !IsSavedEffectFile(name, file)) continue;
    // CreateParticle does not return null, so its result is used directly. An entry that existed
    // before keeps its own file and savable flag.
    boost::shared_ptr<LS50::TSprite> effect = CreateParticle(name, file, 0, 0, 0, true)->effect;
    ApplySpriteState(item->FirstChildElement("tsprite"), *effect);
    const TiXmlElement* changes = item->FirstChildElement("lua_changes");
    for (const TiXmlElement* change = changes ? changes->FirstChildElement() : nullptr; change;
         change = change->NextSiblingElement()) {
      // A filled name attribute supplies the pair together with value; otherwise it is read from
      // lua_string, as Save writes it. A statement that cannot be split is skipped and the loop
      // goes on.
      str var = XmlText(change, "name"), value = XmlText(change, "value");
      // The statement is data: only "name = value" is taken from it. Saves of
      // earlier builds kept the two apart.
      if (var.Length() == 0 && !SplitParticleStatement(XmlText(change, "lua_string"), &var, &value)) continue;
      // Going through SetParticleVar applies the same refusal as for scripts and refills vars, so
      // the next save carries the accepted changes again.
      SetParticleVar(name, var, value);
    }
  }
}
