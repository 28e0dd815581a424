#pragma once
// A 3D model placed in a scene by its description: a name, a model
// instance of the file's visual scene, a position and a visible flag, and
// an animation that scripts may start. It is drawn by a sprite under the
// scene's front layer: x and y are the model's middle on the scene picture,
// z its depth (towards the viewer as it grows, which also makes it larger).
// Each mesh draws with its own effect from the file (material, picture),
// lit by the entry's light; a mesh without one takes the entry's material.
// Owned by the scene; main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "model3d/model_instance.h"
#include "render/render_types.h"

namespace LS50 {
class T3dEffect;
class TSprite;
class TTexture;
}

class TSceneModel {
 public:
  // file: the model file, with its "<name>" sub-asset or without (the
  // file's visual scene is taken). A file that gives no mesh logs one line
  // and draws nothing.
  TSceneModel(const LS50::str& name, const LS50::str& file, const LS50::TVec3& position, bool visible);
  ~TSceneModel();
  TSceneModel(const TSceneModel&) = delete;
  TSceneModel& operator=(const TSceneModel&) = delete;

  const LS50::str& GetName() const { return mName; }
  const boost::shared_ptr<LS50::TSprite>& GetSprite() const { return mSprite; }
  const LS50::TModelInstancePtr& GetModel() const { return mModel; }
  const LS50::TVec3& GetPosition() const { return mPosition; }
  void SetPosition(const LS50::TVec3& position);
  const LS50::str& GetAnimation() const { return mAnimation; }
  const LS50::TLight& GetLight() const { return mLight; }
  const LS50::TMaterial& GetMaterial() const { return mMaterial; }
  // Per frame, from the scene.
  bool Update() { return true; }
  // A looping animation ("file<animation>" when the name has no "<")
  // on the game screen's clock; empty plays nothing.
  void PlayAnimation(const LS50::str& animation);

  LS50::str mName;
  // As the description gave it; the sprite's own flag is what draws.
  bool bVisible = false;
  LS50::str mFile;

 private:
  LS50::TModelInstancePtr mModel;
  LS50::TMaterial mMaterial;
  LS50::TLight mLight;
  boost::shared_ptr<LS50::TTexture> mTexture;  // empty
  boost::shared_ptr<LS50::T3dEffect> mEffect;
  // Carried with the entry; nothing reads them.
  float mFactors[4] = {0.3f, 0.0f, 0.0f, 2.0f};
  LS50::TVec3 mPosition;
  LS50::str mAnimation;
  bool mFlags[3] = {false, false, false};
  boost::shared_ptr<LS50::TSprite> mSprite;
};
