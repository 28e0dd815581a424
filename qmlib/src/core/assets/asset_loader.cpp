#include "core/assets/asset_loader.h"

#include <climits>
#include <string>

#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "render/texture_atlas.h"

namespace LS50 {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// An animated texture's description loads its own frames: for every
// "name.xml" the other names that begin with "name" leave the set. Options
// are stripped first: a flagged description kept its frames, loaded twice.
void DropAnimationFrames(std::set<str>& names) {
  std::vector<std::string> stems;
  for (const str& name : names) {
    std::string plain = TAsset::StripOptions(name).c_str();
    if (plain.size() > 4 && plain.compare(plain.size() - 4, 4, ".xml") == 0)
      stems.push_back(plain.substr(0, plain.size() - 4));
  }
  for (const std::string& stem : stems) {
    for (auto it = names.lower_bound(str(stem.c_str())); it != names.end() && StartsWith(it->c_str(), stem);) {
      std::string plain = TAsset::StripOptions(*it).c_str();
      if (plain == stem + ".xml") {
        ++it;
      } else {
        it = names.erase(it);
      }
    }
  }
}

// Every entry of the name, with or without options. Mends an exclusion that
// missed a name SetFlags had given options.
void EraseName(std::set<str>& names, const str& name) {
  const std::string plain = name.c_str();
  for (auto it = names.lower_bound(name); it != names.end() && StartsWith(it->c_str(), plain);) {
    if (TAsset::StripOptions(*it) == name) {
      it = names.erase(it);
    } else {
      ++it;
    }
  }
}

int FileSize(str name) {
  TFile file;
  if (!file.Open(TAsset::StripOptions(name), kFileRead)) return 0;
  return static_cast<int>(std::min<int64_t>(file.Size(), INT_MAX));
}

}  // namespace

TAssetLoader::TAssetLoader() : mData(new TAssetLoaderData) {}

TAssetLoader::~TAssetLoader() { delete mData; }

str TAssetLoader::GetNextFile(str prefix, str name, bool descend) {
  return TFile::FindNextFile(prefix, name, descend) ? name : str();
}

void TAssetLoader::SetFlags(str prefix, str options) { mData->flags[prefix] = options; }

str TAssetLoader::AddFlags(str name) const {
  // Longest prefix first. Mends a lost option: a sibling prefix that sorts
  // between two of the name's own prefixes ended the walk before the shorter one.
  // A prefix that is the whole name counts too: a file flagged by its own name lost its option.
  std::string out = name.c_str();
  const std::string plain = out;
  const auto& flags = mData->flags;
  for (auto it = flags.upper_bound(name); it != flags.begin();) {
    --it;
    if (!StartsWith(plain, it->first.c_str())) continue;
    out += out.find('?') == std::string::npos ? "?" : ",";
    out += it->second.c_str();
  }
  return str(out.c_str());
}

unsigned TAssetLoader::_AddFiles(str name, bool exclude, bool descend) {
  std::set<str>& target = mData->atlasDepth > 0 ? mData->atlasFiles : mData->files;
  str last;
  while ((last = GetNextFile(name, last, descend)).ByteLength() != 0) {
    if (exclude) {
      EraseName(target, last);
    // Mends a fault: a description run again loaded and counted its files again.
    } else if (mData->loaded.count(last) == 0) {
      target.insert(AddFlags(last));
    }
  }
  return 0;
}

void TAssetLoader::_StartAtlas(str name) {
  ++mData->atlasDepth;
  if (mData->atlasName.ByteLength() == 0 && name.ByteLength() != 0) mData->atlasName = name;
}

void TAssetLoader::_EndAtlas() {
  if (--mData->atlasDepth > 0) return;
  mData->atlasDepth = 0;  // mends an unmatched end that left the depth below 0 for good
  std::set<str>& names = mData->atlasFiles;
  DropAnimationFrames(names);
  // Cleared for an empty group too: mends the next atlas taking this group's name.
  const str atlasName = mData->atlasName;
  mData->atlasName = str();
  if (names.empty()) return;
  boost::shared_ptr<TTextureAtlas> atlas = TTextureAtlas::Create(atlasName);
  mData->atlases.push_back(atlas);
  mData->atlasSizes.push_back(0);
  for (const str& name : names) {
    atlas->AddImage(name);
    mData->atlasSizes.back() += FileSize(name);
    mData->loaded.insert(TAsset::StripOptions(name));
  }
  names.clear();
  atlas->Build(false);
}

int TAssetLoader::Start() {
  if (mData->atlasDepth > 0) {
    // Closed whatever its depth: one end for an unbalanced nested group left it
    // open, and later files went into its atlas.
    mData->atlasDepth = 1;
    _EndAtlas();
  }
  TAssetLoaderData& data = *mData;
  if (data.files.empty() && data.atlasesCounted == data.atlases.size()) return data.total;
  DropAnimationFrames(data.files);
  TAssetManager* manager = TAssetManager::GetInstance();
  for (const str& name : data.files) {
    TAssetPtr asset = manager ? manager->LoadAsset(name, false, false) : TAssetPtr();
    if (!asset) {
      Trace(str::Printf("TAssetLoader Failed to load %s", name.c_str()));
      continue;
    }
    const int size = FileSize(name);
    data.assetSizes[asset] = size;
    data.assets.push_back(asset);
    data.total += size;
    data.loaded.insert(TAsset::StripOptions(name));
  }
  data.files.clear();
  // Each atlas counts once: mends a total that grew by every atlas at each Start.
  for (; data.atlasesCounted < data.atlases.size(); ++data.atlasesCounted)
    data.total += data.atlasSizes[data.atlasesCounted];
  return data.total;
}

}  // namespace LS50
