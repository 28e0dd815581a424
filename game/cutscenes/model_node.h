#pragma once
// A 3D model placed in a scene, by name, model file and position. Stand-in
// until the scene's 3D effects land: it keeps its values and an empty
// sprite that ShowModels makes visible; it draws nothing. Owned by the
// scene; main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"

namespace LS50 {
class TSprite;
}

class TModel3d {
 public:
  TModel3d(const LS50::str& name, const LS50::str& file, const LS50::TVec3& position, bool visible);
  const LS50::str& GetName() const { return mName; }
  const boost::shared_ptr<LS50::TSprite>& GetSprite() const { return mSprite; }

  LS50::str mName;
  LS50::str mFile;
  LS50::TVec3 mPosition;

 private:
  boost::shared_ptr<LS50::TSprite> mSprite;
};
