/*
 * Shows named effects over a whole screen as a window: they hang under one holder sprite, which
 * Draw draws, and PostDraw lays the fader on top. Construction needs no parent window;
 * CreateFader, called once the window hangs under a modal one, sets the fader's picture, the
 * redraw timer and the particle task. That timer only asks for redraws, while the particle task
 * steps the systems. Load builds entries from the same element layout that TFXScene::Save writes.
 */
#include "scene/fx_screen.h"

#include <tinyxml.h>

#include "scene/fx_sprite.h"
#include "scene/fx_particle_task.h"
#include "scene/fx_sprite_state.h"
#include "media/resource_manager.h"
#include "base/xml_attributes.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

TFX_Screen::TFX_Screen()
    : mFader(MakeFaderSprite(0)), mHolder(LS50::TSprite::Create(0, LS50::TTexturePtr())) {
  SetName("FX_Screen");
  SetPosition(0, 0);
  SetSize(1024, 768);
}

// The systems in mParticles are still held here and go when the members are destroyed after this
// body. A task that outlives the window still has the slot, which it shares.
TFX_Screen::~TFX_Screen() { ReleaseParticleTask(mTaskSlot); }

void TFX_Screen::CreateFader() {
  SetFaderTexture(*mFader);
  SetTimer(13, LS50::TAnimTask::kRelative);
  // Without a modal parent this gives null and leaves the slot empty, so the next CreateParticle
  // asks again.
  GetParticleTask(GetParentModal(), GetClock(), mTaskSlot);
}

void TFX_Screen::Draw() {
  LS50::T2dScopeIfNeeded scope;
  mHolder->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

void TFX_Screen::PostDraw() {
  if (mFader->mSpec.alpha <= 0.0f) return;
  LS50::T2dScopeIfNeeded scope;
  mFader->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

bool TFX_Screen::OnTimer() {
  // Particles and task-driven entries move between the frames input asks for.
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  return true;
}

void TFX_Screen::DescribeParts(std::vector<TPart>* parts) const {
  // Goes through the holder's direct children, so sprites from AddSprite are reported too, while
  // the fader is not.
  for (const LS50::TSpritePtr& child : mHolder->GetChildren().GetList()) {
    const LS50::TTexturePtr& picture = child->GetTexture();
    if (!child->IsVisible() || !picture || child->mSpec.alpha <= 0) continue;
    const LS50::TVec2 at = child->mSpec.matrix.GetPosition();
    const int w = int(picture->GetWidth()), h = int(picture->GetHeight());
    // The unscaled picture size is laid about the truncated position: 101 by 50 at (200.7, 100)
    // gives left 150 and top 75, then right 251 and bottom 125. Adding the full w and h keeps the
    // odd pixel that halving drops.
    const int left = int(at.x) - w / 2, top = int(at.y) - h / 2;
    parts->push_back({str("fx.") + picture->GetName(), LS50::TRect(left, top, left + w, top + h)});
  }
}

// The caller must have set entry->sprite. mSprites owns the entry from here, so the returned
// pointer ends with its removal.
FXS_Wrapper* TFX_Screen::AddEntry(FXS_Wrapper* entry, float x, float y, float alpha, bool useCentre) {
  PlaceFxSprite(*entry->sprite, x, y, alpha, useCentre);
  mHolder->AddChild(entry->sprite, false);
  mSprites.emplace_back(entry);
  return entry;
}

FXS_Wrapper* TFX_Screen::CreateSprite(const str& name, const str& texture, float x, float y, float alpha,
                                      bool useCentre) {
  if (GetSprite(name)) return nullptr;
  FXS_Wrapper* entry = new FXS_Wrapper;
  entry->name = name;
  entry->source = texture;
  entry->type = "sprite";
  entry->sprite = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture(texture));
  return AddEntry(entry, x, y, alpha, useCentre);
}

FXS_Wrapper* TFX_Screen::CreateText(const str& name, const str& text, const str& font, int size, float x, float y,
                                    float alpha, int layer, bool useCentre, const LS50::TColor& colour) {
  // The name is not checked, so two texts may share one. GetSprite and Remove reach the older;
  // once that is removed, the younger answers to the name.
  FXS_Wrapper* entry = new FXS_Wrapper;
  entry->name = name;
  entry->type = "text";
  entry->text = text;
  entry->font = font;
  entry->size = size;
  // Laid out across the whole screen the FX screen covers.
  entry->sprite = MakeTextSprite(text, font, size, colour, layer, 1024, 768, useCentre);
  return AddEntry(entry, x, y, alpha, useCentre);
}

FXS_Wrapper* TFX_Screen::CreateParticle(const str& name, const str& file, float x, float y) {
  // A taken name gives null here, where TFXScene::CreateParticle returns the existing entry, so
  // callers must test the result.
  if (GetParticle(name)) return nullptr;
  FXS_Wrapper* entry = new FXS_Wrapper;
  entry->name = name;
  entry->source = file;
  entry->type = "particle";
  // Stepped by the layer's own task, so the shared task is not re-armed: a
  // system on it could not be paused with its layer (see GetParticleTask).
  entry->effect = TFxSprite::Create(0, file, GetParticleTask(GetParentModal(), GetClock(), mTaskSlot));
  entry->effect->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  mHolder->AddChild(entry->effect, false);
  mParticles.emplace_back(entry);
  return entry;
}

LS50::TSpritePtr TFX_Screen::GetSprite(const str& name) const {
  for (const auto& entry : mSprites)
    if (entry->name == name) return entry->sprite;
  return LS50::TSpritePtr();
}

boost::shared_ptr<TFxSprite> TFX_Screen::GetParticle(const str& name) const {
  for (const auto& entry : mParticles)
    if (entry->name == name) return entry->effect;
  return boost::shared_ptr<TFxSprite>();
}

void TFX_Screen::Remove(const str& name) {
  for (auto it = mSprites.begin(); it != mSprites.end(); ++it) {
    if ((*it)->name != name) continue;
    mHolder->RemoveChild((*it)->sprite);
    mSprites.erase(it);
    return;
  }
}

void TFX_Screen::RemoveParticle(const str& name) {
  for (auto it = mParticles.begin(); it != mParticles.end(); ++it) {
    if ((*it)->name != name) continue;
    mHolder->RemoveChild((*it)->effect);
    mParticles.erase(it);
    return;
  }
}

void TFX_Screen::SetParticleVar(const str& name, const str& var, const str& value) {
  for (const auto& entry : mParticles)
    if (entry->name == name) entry->effect->SetVariable(var, value);
}

// A sprite added this way has no entry: GetCount and the lookups by name miss it, and RemoveSprite
// needs its pointer to take it off.
void TFX_Screen::AddSprite(const LS50::TSpritePtr& sprite) { mHolder->AddChild(sprite, false); }

void TFX_Screen::RemoveSprite(const LS50::TSpritePtr& sprite) { mHolder->RemoveChild(sprite); }

void TFX_Screen::Load(const TiXmlElement* element) {
  if (!element) return;
  if (const TiXmlElement* list = element->FirstChildElement("spritelist")) {
    for (const TiXmlElement* item = list->FirstChildElement(); item; item = item->NextSiblingElement()) {
      const str type = XmlText(item, "type");
      FXS_Wrapper* entry = nullptr;
      if (type == "sprite")
        entry = CreateSprite(XmlText(item, "name"), XmlText(item, "texture"), 0, 0, 1.0f, false);
      else if (type == "text")
        entry = CreateText(XmlText(item, "name"), XmlText(item, "text"), XmlText(item, "font"), XmlInt(item, "size"),
                           0, 0, 1.0f, 0, false, LS50::TColor(1, 1, 1, 1));
      // A sprite whose name is taken is left out together with its state, while a text is added
      // even beside one of the same name.
      if (entry) ApplySpriteState(item->FirstChildElement("tsprite"), *entry->sprite);
    }
  }
  const TiXmlElement* list = element->FirstChildElement("particlelist");
  for (const TiXmlElement* item = list ? list->FirstChildElement() : nullptr; item;
       item = item->NextSiblingElement()) {
    const str name = XmlText(item, "name"), file = XmlText(item, "texture");
    // Checked before the system is made, so a refused file starts nothing. Of an accepted particle
    // only the tsprite state is applied; its lua_changes are not read here.
    if (!IsSavedEffectFile(name, file)) continue;
    if (FXS_Wrapper* entry = CreateParticle(name, file, 0, 0))
      ApplySpriteState(item->FirstChildElement("tsprite"), *entry->effect);
  }
}
