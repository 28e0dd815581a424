// The settings map of TPlatform and the engine pre-initialisation.

#include <cstdio>
#include <cstdlib>

#include "core/base/mutex.h"
#include "core/services/platform.h"
#include "core/services/settings_access.h"
#include "core/files/xml_document.h"
#include "core/base/thread_id.h"
#include "platform/platform_data.h"

namespace LS50 {

const char* const kGameName = "gamename";
const char* const kPublisherName = "publisher";

TSettingsMap& TPlatform::GetSettingsMap() {
  static TSettingsMap* map = new TSettingsMap();  // lives until exit, used from static code too
  return *map;
}

namespace {

// The map's lock: the main thread writes settings (the sprite count among
// them) while the loader and sound threads read theirs. A leaf lock; the
// setting reactions run outside it.
TMutex& SettingsMutex() {
  static TMutex* mutex = new TMutex();
  return *mutex;
}

}  // namespace

str TPlatform::GetSetting(const str& key, const str& defaultValue) {
  TMutexLock lock(SettingsMutex());
  const TSettingsMap& map = GetSettingsMap();
  TSettingsMap::const_iterator found = map.find(key);
  return found == map.end() ? defaultValue : found->second;
}

bool TPlatform::GetSettingBool(const str& key) {
  return std::atoi(GetSetting(key, "").c_str()) != 0;
}

void TPlatform::SetSetting(const str& key, const str& value) {
  {
    TMutexLock lock(SettingsMutex());
    GetSettingsMap()[key] = value;
  }
  if (key == "encryptionkey" || key == "cheatcode" || key == "computerid") UpdateCheatMode();
  TPlatform* platform = GetInstance();
  if (platform && platform->GetPlatformData()) platform->GetPlatformData()->OnSettingChanged(key, value);
}

str MakeCheatCode(const str& encryptionKey, const str& computerId) {
  // FNV-1a over key, a separator and the machine id: the code works on one
  // machine for one game only.
  uint32_t hash = 2166136261u;
  const str text = encryptionKey + "|" + computerId;
  for (const char* p = text.c_str(); *p; ++p) {
    hash ^= static_cast<unsigned char>(*p);
    hash *= 16777619u;
  }
  return str::Printf("%08x", hash);
}

void TPlatform::UpdateCheatMode() {
  // Reads through operator[]: absent inputs are added with empty text.
  TMutexLock lock(SettingsMutex());
  TSettingsMap& map = GetSettingsMap();
  const str code = map["cheatcode"];
  const str key = map["encryptionkey"];
  const str computer = map["computerid"];
  const bool on = code.c_str()[0] != 0 && key.c_str()[0] != 0 && code == MakeCheatCode(key, computer);
  map["cheatmode"] = on ? "1" : "0";
}

namespace {
str ReadSetting(str key, str defaultValue) { return TPlatform::GetSetting(key, defaultValue); }
void WriteSetting(str key, str value) { TPlatform::SetSetting(key, value); }
}  // namespace

bool TPlatform::LoadSettingsFile(const str& path) {
  // Through the file layer: plain XML or the ZXML container.
  LS50::TiXmlDocument document;
  if (!document.LoadFile(path, TIXML_ENCODING_UTF8)) {
    // Said once (mends a silent failure): a damaged file would otherwise
    // leave the game on its defaults with no hint why.
    Trace(str::Printf("Settings file %s could not be read (%s); the engine uses its defaults.", path.c_str(),
                      document.ErrorDesc()));
    return false;
  }
  UpdateCheatMode();
  const TiXmlElement* root = document.RootElement();
  if (!root) return true;
  for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const TiXmlNode* first = child->FirstChild();
    const char* text = (first && first->ToText()) ? first->Value() : "";
    SetSetting(child->Value(), text);
  }
  return true;
}

void TPlatform::qmPreInit() {
  RegisterThreadId();
  SetSettingReader(ReadSetting);
  SetSettingWriter(WriteSetting);
  ChangeToResourcesDirectory();
  LoadSettingsFile("::assets/settings.xml");
}

}  // namespace LS50
