#include "media/resource_manager.h"

#include <list>

#include "audio/sound.h"
#include "core/assets/asset.h"
#include "core/files/file.h"
#include "core/files/xml_document.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"
#include "render/animated_texture.h"
#include "render/texture.h"

using LS50::str;

namespace {
TResourceManager* sResources = nullptr;

str Text(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value ? str(value) : str();
}

bool EndsWithXml(const str& file) {
  const std::string text = file.c_str();
  return text.size() >= 3 && text.compare(text.size() - 3, 3, "xml") == 0;
}
// "res" entries keep the "slow" option in their file text, but the engine
// never draws a slow (system-memory) texture: fetched for drawing, the
// picture loads as a device texture.
str Drawable(const str& file) {
  std::set<str> options;
  LS50::TAsset::ParseOptions(file, options);
  return options.count("slow") ? LS50::TAsset::RemoveOptions(file, "slow") : file;
}
}  // namespace

TResourceManager* TResourceManager::Instance() {
  if (!sResources) {
    sResources = new TResourceManager;
    sResources->ReadFile("resources.xml");
    // The count in every log: a list read short (a damaged import or group) shows there, not only as missing pictures.
    sResources->LogGroups();
  }
  return sResources;
}

void TResourceManager::Destroy() {
  delete sResources;
  sResources = nullptr;
}

TResourceManager::~TResourceManager() { UnloadGroups(true); }

void TResourceManager::ReadFile(const str& fileName, int depth) {
  std::set<std::string> read;
  ReadFile(fileName, depth, &read);
}

void TResourceManager::ReadFile(const str& fileName, int depth, std::set<std::string>* read) {
  str key = fileName;
  key.ToLower();
  if (!read->insert(key.c_str()).second) return;
  LS50::TiXmlDocument document;
  // Told, not silent: without its list every picture, sound and animation of the game would be missing unexplained.
  if (!document.LoadFile(fileName)) {
    LS50::Trace(str("ResourceManager: cannot read '") + fileName + "'");
    return;
  }
  const TiXmlElement* root = document.FirstChildElement("root");
  if (!root) {
    LS50::Trace(str("ResourceManager: '") + fileName + "' has no root element");
    return;
  }
  for (const TiXmlElement* import = root->FirstChildElement("import"); import;
       import = import->NextSiblingElement("import")) {
    str file = Text(import, "file");
    // Files that import each other would otherwise recurse without end.
    if (depth < 16 && LS50::TFile::Exists(file)) ReadFile(file, depth + 1, read);
  }
  for (const TiXmlElement* node = root->FirstChildElement("resgroup"); node;
       node = node->NextSiblingElement("resgroup")) {
    std::unique_ptr<ResGroup>& slot = mGroups[Text(node, "id")];
    if (!slot) slot = std::make_unique<ResGroup>();
    ResGroup& group = *slot;
    group.mLoaded = false;
    group.SetAutoLoad(true);
    // All entries of one tag before the next, so a later tag wins a key.
    for (const char* tag : {"res", "res_alt", "res_sound", "res_ambient", "res_music"}) {
      const str kind = tag;
      for (const TiXmlElement* entry = node->FirstChildElement(tag); entry; entry = entry->NextSiblingElement(tag)) {
        str name = Text(entry, "name");
        if (kind == "res" || kind == "res_alt") {
          str file = Text(entry, "file");
          group.mFiles[name] = kind == "res" && !EndsWithXml(file) ? file + "?slow" : file;
        } else if (kind == "res_music") {
          if (const TMusicWrapper* music = TSoundSystem::Instance()->GetMusic(name)) group.mFiles[name] = music->file;
        } else if (kind == "res_sound") {
          // A catalogue sound without a file gives no entry: the key would
          // fetch a sound of no name.
          const TSoundWrapper* sound = TSoundSystem::Instance()->GetSound(name);
          if (sound && sound->file != str()) group.mFiles[name] = sound->file;
        } else if (kind == "res_ambient") {
          // Each element of the description is a sound of this group.
          std::unique_ptr<std::list<str>> elements(TAmbientSystem::Instance()->LoadAmbience(name));
          if (elements)
            for (const str& element : *elements)
              group.mFiles[element] = str("audio/ambients/") + element + "?group=1003";
        }
      }
    }
  }
}

void TResourceManager::LogGroups() const {
  int keys = 0;
  for (const auto& entry : mGroups) keys += static_cast<int>(entry.second->mFiles.size());
  LS50::Trace(str::Printf("ResourceManager: %d resource groups, %d keys", static_cast<int>(mGroups.size()), keys));
}

void TResourceManager::AddSound(const str& key, const str& file) {
  std::unique_ptr<ResGroup>& slot = mGroups[str()];
  if (!slot) slot = std::make_unique<ResGroup>();
  slot->mFiles[key] = file;
}

ResGroup* TResourceManager::FindGroup(const str& id) const {
  auto found = mGroups.find(id);
  return found == mGroups.end() ? nullptr : found->second.get();
}

bool TResourceManager::IsGroupLoaded(const str& id) const {
  ResGroup* group = FindGroup(id);
  return group && group->mLoaded;
}

void TResourceManager::UnloadGroup(const str& id) {
  ResGroup* group = FindGroup(id);
  if (!group || !group->mLoaded) return;
  group->Clear();
  group->mLoaded = false;
}

void TResourceManager::UnloadGroups(bool all) {
  for (auto& entry : mGroups) {
    if (!all && !entry.second->mLoaded) continue;
    entry.second->Clear();
    entry.second->mLoaded = false;
  }
}

const str* TResourceManager::Lookup(const str& key) {
  for (auto& entry : mGroups) {
    auto found = entry.second->mFiles.find(key);
    if (found == entry.second->mFiles.end()) continue;
    entry.second->mLoaded = true;
    return &found->second;
  }
  return nullptr;
}

str TResourceManager::GetFileForKey(const str& key) {
  const str* file = Lookup(key);
  return file ? *file : str();
}

boost::shared_ptr<LS50::TTexture> TResourceManager::GetTexture(const str& key) {
  if (key == "welcome_glow.tex") return {};
  const str* file = Lookup(key);
  return file ? LS50::TTexture::Get(Drawable(*file)) : boost::shared_ptr<LS50::TTexture>();
}

unsigned TResourceManager::GetTextureWidth(const str& key) {
  boost::shared_ptr<LS50::TTexture> texture = GetTexture(key);
  return texture ? texture->GetWidth() : 0;
}

unsigned TResourceManager::GetTextureHeight(const str& key) {
  boost::shared_ptr<LS50::TTexture> texture = GetTexture(key);
  return texture ? texture->GetHeight() : 0;
}

boost::shared_ptr<LS50::TSound> TResourceManager::GetSound(const str& key) {
  // An unset sound plays nothing, not an entry a damaged list left unnamed.
  if (key == str()) return {};
  const str* file = Lookup(key);
  return file ? LS50::TSound::Get(*file, false) : boost::shared_ptr<LS50::TSound>();
}

bool TResourceManager::IsAnimation(const str& key) {
  const str* file = Lookup(key);
  if (!file) return false;
  str lower = *file;
  lower.ToLower();
  const std::string name = lower.c_str();
  return name.find(".xml") != std::string::npos || name.find(".anm") != std::string::npos;
}

boost::shared_ptr<LS50::TAnimatedTexture> TResourceManager::GetAnimation(const str& key) {
  const str* file = Lookup(key);
  return file ? LS50::TAnimatedTexture::Get(Drawable(*file), false) : boost::shared_ptr<LS50::TAnimatedTexture>();
}
