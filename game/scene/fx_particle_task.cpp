/*
 * Builds the fader and text sprites the effect layers hang up, and manages the one task that steps
 * a layer's particle systems. Layer and task share a heap-held slot: GetParticleTask fills it,
 * ReleaseParticleTask empties it, and the task's destructor empties it if the task is deleted
 * first, so either side can go before the other. Two further functions filter saved data, an
 * effect's file name and a variable statement, before a layer acts on it.
 */
#include "scene/fx_particle_task.h"

#include <regex>
#include <string>

#include "scene/fx_sprite.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"
#include "render/particle_system.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "ui/modal_window.h"
#include "ui/text_sprite.h"

namespace {

class TLayerParticleTask : public TFxSpriteAnimTask {
 public:
  explicit TLayerParticleTask(const std::shared_ptr<TFxSpriteAnimTask*>& slot)
      : TFxSpriteAnimTask(true), mSlot(slot) {}
  // The slot may already be empty or hold a newer task made after this one was released, so it is
  // cleared only while it still names this one.
  ~TLayerParticleTask() override {
    if (*mSlot == this) *mSlot = nullptr;
  }

 private:
  std::shared_ptr<TFxSpriteAnimTask*> mSlot;
};

}  // namespace

LS50::TModalWindow* ModalLayerOf(LS50::TWindow* window) {
  if (!window) return nullptr;
  if (auto* modal = dynamic_cast<LS50::TModalWindow*>(window)) return modal;
  return window->GetParentModal();
}

boost::shared_ptr<LS50::TSprite> MakeFaderSprite(int layer) {
  auto fader = LS50::TSprite::Create(layer, LS50::TTexture::Get("images/bgs/blackbg.png"));
  fader->mSpec.matrix.row[2] = LS50::TVec3(0, 0, 1);
  fader->mSpec.centre = LS50::TVec2(0, 0);
  fader->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  fader->mSpec.alpha = 0.0f;
  return fader;
}

void SetFaderTexture(LS50::TSprite& fader) {
  TResourceManager* resources = TResourceManager::Instance();
  if (LS50::TTexturePtr texture = resources ? resources->GetTexture("Screen_Fader") : LS50::TTexturePtr())
    fader.SetTexture(texture);
}

void PlaceFxSprite(LS50::TSprite& sprite, float x, float y, float alpha, bool useCentre) {
  sprite.mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  sprite.mSpec.alpha = alpha;
  if (useCentre) {
    sprite.mSpec.centre = LS50::TVec2(0, 0);
    sprite.mSpec.flags = LS50::TDrawSpec::kUseCentre;
  }
}

boost::shared_ptr<LS50::TSprite> MakeTextSprite(const LS50::str& text, const LS50::str& font, int size,
                                                const LS50::TColor& colour, int layer, int width, int height,
                                                bool useCentre) {
  auto sprite = LS50::TTextSprite::Create(width, height, 0, font, size, colour, layer);
  sprite->SetText(text);
  // Without the use-centre flag a picture stands centred on its position:
  // so does the text, as the picture of its text rectangle would.
  if (!useCentre) {
    // Measured after SetText. A rectangle reaching 200 right and 40 down gives the anchor (100,
    // 20), the middle of the text and not of the layout box.
    const LS50::TRect box = sprite->GetGraphic()->GetTextRect(1);
    sprite->SetAnchor(LS50::TVec2(box.right / 2.0f, box.bottom / 2.0f));
  }
  return sprite;
}

TFxSpriteAnimTask* GetParticleTask(LS50::TWindow* owner, const boost::shared_ptr<LS50::TClock>& clock,
                                   const std::shared_ptr<TFxSpriteAnimTask*>& slot) {
  // A deleted task has emptied the slot in its destructor, so a filled slot names a task that
  // still exists.
  if (*slot) return *slot;
  LS50::TModalWindow* modal = ModalLayerOf(owner);
  if (!modal) return nullptr;
  auto* task = new TLayerParticleTask(slot);
  if (clock) task->SetClock(clock);
  task->SetTimer(13, LS50::TAnimTask::kRelative);
  modal->AddTask(task);
  *slot = task;
  return task;
}

void ReleaseParticleTask(const std::shared_ptr<TFxSpriteAnimTask*>& slot) {
  if (*slot) (*slot)->SetKeepAlive(false);
  *slot = nullptr;
}

bool IsSavedEffectFile(const LS50::str& entry, const LS50::str& file) {
  if (LS50::TLuaParticleSystem::IsDescriptionFile(file)) return true;
  // The name itself is not logged: it may be any text or bytes.
  LS50::Trace(LS50::str::Printf("FX: the saved effect \"%s\" names no effect file of the assets; it is left out.",
                                entry.c_str()));
  return false;
}

bool SplitParticleStatement(const LS50::str& statement, LS50::str* name, LS50::str* value) {
  // The value group is lazy, which leaves trailing blanks and one semicolon outside it: "rate = 8
  // ;" gives "rate" and "8". "rate =" succeeds too, with an empty value.
  static const std::regex kPattern("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(.*?)\\s*;?\\s*$");
  std::smatch match;
  // The match results point into this string, so it must outlive the reads of match below.
  const std::string text(statement.c_str());
  if (!std::regex_match(text, match, kPattern)) return false;
  *name = LS50::str(match[1].str().c_str());
  *value = LS50::str(match[2].str().c_str());
  return true;
}
