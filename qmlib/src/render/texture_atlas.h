#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/asset.h"
#include "core/str.h"

namespace LS50 {

class TTextureAtlas;
typedef boost::shared_ptr<TTextureAtlas> TTextureAtlasPtr;

// A group of images meant to share page textures. Until pages are packed,
// the atlas keeps its images as textures of their own, held as long as the
// atlas lives: whoever asks for an image by name gets the same texture as
// with packing, drawn from its own storage. Main thread.
class TTextureAtlas : public TAsset {
 public:
  QM_SELF_CLASS_ID

  static TTextureAtlasPtr Create(str name);
  ~TTextureAtlas() override;

  const char* GetClassName() const override { return "TTextureAtlas"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TAsset::IsKindOf(id); }

  // Names added after Build are ignored.
  void AddImage(str name);
  // Finishes the atlas once (later calls do nothing): with now, the images
  // are loaded before the call returns, else queued for the loader thread.
  void Build(bool now);

  str GetName() const { return mName; }
  int GetImageCount() const { return static_cast<int>(mNames.size()); }
  bool IsBuilt() const { return mBuilt; }

 private:
  explicit TTextureAtlas(str name) : mName(name) {}

  str mName;
  std::vector<str> mNames;
  std::vector<TAssetPtr> mImages;
  bool mBuilt = false;
};

}  // namespace LS50
