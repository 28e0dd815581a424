/*
 * Holds the parts of an asset that do not depend on its kind: asking for a fresh load, and editing
 * the option words after the first "?" of a name. ParseOptions splits those words into a set and
 * JoinOptions turns a set back into text; AddOptions and RemoveOptions change the set in between.
 */
#include "core/assets/asset.h"

#include <cstring>
#include <string>

#include "core/assets/asset_manager.h"

namespace LS50 {

boost::shared_ptr<TAsset> TAsset::GetSubAsset(str) { return boost::shared_ptr<TAsset>(); }

void TAsset::Reload(bool now) {
  // Without a manager the state stays kNotLoaded and nothing is queued. shared_from_this needs a
  // boost::shared_ptr that already owns the asset.
  SetLoadState(kNotLoaded);
  // Mends a crash on an asset reloaded before the manager exists or after it went.
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->LoadNow(shared_from_this(), now);
}

str TAsset::StripOptions(str name) {
  const char* text = name.c_str();
  const char* mark = std::strchr(text, '?');
  return mark ? str(text, static_cast<int>(mark - text)) : name;
}

void TAsset::ParseOptions(str name, std::set<str>& options) {
  const std::string text = name.c_str();
  size_t mark = text.find('?');
  if (mark == std::string::npos) return;
  size_t start = mark + 1;
  while (true) {
    // Both marks separate words: "a.png?x,y?z" gives x, y and z.
    size_t end = text.find_first_of(",?", start);
    options.insert(str(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

str TAsset::JoinOptions(const std::set<str>& options) {
  // No "?" for an empty set, so removing the last option leaves the plain name.
  if (options.empty()) return str();
  std::string out = "?";
  bool first = true;
  for (const str& word : options) {
    if (!first) out += ",";
    first = false;
    out += word.c_str();
  }
  return str(out.c_str());
}

namespace {

void CombineOptions(str name, str words, bool add, std::set<str>* result) {
  std::set<str> extra;
  TAsset::ParseOptions(name, *result);
  TAsset::ParseOptions(str("?") + words, extra);
  for (const str& word : extra) {
    if (add) result->insert(word);
    else result->erase(word);
  }
}

}  // namespace

str TAsset::AddOptions(str name, str options) {
  std::set<str> result;
  CombineOptions(name, options, true, &result);
  // The set merges repeats: "a.png?x" with "y,x" added becomes "a.png?x,y".
  return StripOptions(name) + JoinOptions(result);
}

str TAsset::RemoveOptions(str name, str options) {
  std::set<str> result;
  CombineOptions(name, options, false, &result);
  return StripOptions(name) + JoinOptions(result);
}

}  // namespace LS50
