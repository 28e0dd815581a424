// The window script's asset loaders and its movie.
#include <algorithm>

#include "core/assets/asset_loader.h"
#include "core/script/window_script.h"
#include "platform/flash_movie.h"

namespace LS50 {

void TWindowScript::LoadAssets(str spec, str tag) {
  const str key = spec + ":" + tag;
  TAssetLoader*& loader = mLoaders[key];
  if (!loader) {
    loader = new TAssetLoader;
    mLoaderList.push_back(loader);
  }
  loader->LoadScript(spec, tag);
  const int bytes = loader->Start();
  const TAssetLoaderData& data = loader->GetData();
  // A group that loaded nothing would otherwise open its window blank
  // without a word; test runs also read when the group was ready.
  Trace(str::Printf("Assets of %s (%s): %d files, %d atlases, %d bytes", spec.c_str(), tag.c_str(),
                    static_cast<int>(data.assets.size()), static_cast<int>(data.atlases.size()), bytes));
}

void TWindowScript::UnloadAssets(str spec, str tag) {
  auto it = mLoaders.find(spec + ":" + tag);
  if (it == mLoaders.end()) return;
  // The list holds no owner: it must not keep the deleted loader.
  mLoaderList.erase(std::remove(mLoaderList.begin(), mLoaderList.end(), it->second), mLoaderList.end());
  delete it->second;
  mLoaders.erase(it);
}

void TWindowScript::DeleteLoaders() {
  mLoaderList.clear();
  for (auto& entry : mLoaders) delete entry.second;
  mLoaders.clear();
}

bool TWindowScript::StartMovie(str file, bool translate, bool allowInput) {
  if (file.ByteLength() == 0) return false;
  CloseMovie();  // mends a movie left shown, and never freed, under the new one
  mMovie = new TFlashMovie(file);
  if (mMovie->Start(false, translate, allowInput)) return true;
  delete mMovie;
  mMovie = nullptr;
  return false;
}

void TWindowScript::CloseMovie() {
  if (!mMovie) return;
  mMovie->Stop();
  delete mMovie;
  mMovie = nullptr;
}

}  // namespace LS50
