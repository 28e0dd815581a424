/*
 * Keeps a map from names to entries, each with a file name and a sprite that hangs under the root.
 * Creation, lookup, removal, saving and loading go through that map, so an entry there and its
 * place under the root must change together. Without a root the entries are still kept, only
 * unattached.
 */
#include "cutscenes/fx_scene.h"

#include <tinyxml.h>

#include "play/xml_attributes.h"
#include "render/sprite.h"

using LS50::str;

namespace {
// Shared by all scenes in the process, so the notice comes once per run of the program.
bool gNoticeWritten = false;
}

TFXScene::TFXScene(LS50::TWindow* owner, const boost::shared_ptr<LS50::TSprite>& root) : mOwner(owner), mRoot(root) {}

TFXScene::~TFXScene() { Clear(); }

boost::shared_ptr<LS50::TSprite> TFXScene::CreateParticle(const str& name, const str& file, float x, float y,
                                                          int layer, int) {
  auto found = mParticles.find(name);
  if (found != mParticles.end()) return found->second.sprite;
  if (!gNoticeWritten) {
    gNoticeWritten = true;
    LS50::Trace("FXScene: particle effects are not drawn yet; their places are kept.");
  }
  TEntry entry;
  entry.file = file;
  entry.sprite = LS50::TSprite::Create(layer, LS50::TTexturePtr());
  entry.sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  if (mRoot) mRoot->AddChild(entry.sprite, false);
  mParticles[name] = entry;
  return entry.sprite;
}

boost::shared_ptr<LS50::TSprite> TFXScene::GetParticle(const str& name) const {
  auto found = mParticles.find(name);
  return found == mParticles.end() ? boost::shared_ptr<LS50::TSprite>() : found->second.sprite;
}

bool TFXScene::RemoveParticle(const str& name) {
  auto found = mParticles.find(name);
  if (found == mParticles.end()) return false;
  // Must come before the erase, which destroys the entry that holds the sprite pointer.
  if (mRoot) mRoot->RemoveChild(found->second.sprite);
  mParticles.erase(found);
  return true;
}

void TFXScene::HideParticles() {
  for (auto& entry : mParticles) entry.second.sprite->SetVisible(false);
}

void TFXScene::ShowParticles() {
  for (auto& entry : mParticles) entry.second.sprite->SetVisible(true);
}

void TFXScene::Clear() {
  for (auto& entry : mParticles)
    if (mRoot) mRoot->RemoveChild(entry.second.sprite);
  mParticles.clear();
}

// The new element belongs to the parent once it is linked; with no parent the caller owns it and
// must delete it.
TiXmlElement* TFXScene::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("fx_scene");
  for (const auto& entry : mParticles) {
    auto* particle = new TiXmlElement("particle");
    // The place is read from the sprite's matrix, not from the creation arguments, so later moves
    // are saved too. Two decimals are kept: 12.346 is written as "12.35".
    const LS50::TVec3& row = entry.second.sprite->mSpec.matrix.row[2];
    particle->SetAttribute("name", entry.first.c_str());
    particle->SetAttribute("file", entry.second.file.c_str());
    particle->SetAttribute("x", str::Printf("%.2f", row.x).c_str());
    particle->SetAttribute("y", str::Printf("%.2f", row.y).c_str());
    particle->SetAttribute("layer", str::Printf("%d", entry.second.sprite->GetLayer()).c_str());
    particle->SetAttribute("visible", XmlFlag(entry.second.sprite->IsVisible()));
    element->LinkEndChild(particle);
  }
  if (parent) parent->LinkEndChild(element);
  return element;
}

// Adds to what is there without clearing it first: an entry whose name is taken keeps its file,
// place and layer and takes only the saved visibility.
void TFXScene::Load(const TiXmlElement* element) {
  if (!element) return;
  for (const TiXmlElement* particle = element->FirstChildElement("particle"); particle;
       particle = particle->NextSiblingElement("particle")) {
    auto sprite = CreateParticle(XmlText(particle, "name"), XmlText(particle, "file"), XmlFloat(particle, "x"),
                                 XmlFloat(particle, "y"), XmlInt(particle, "layer"), 0);
    sprite->SetVisible(XmlIsOne(particle, "visible"));
  }
}
