/*
 * Builds the mask in Start as one holder sprite with all the tiles under it, so the destructor
 * takes the whole mask away by removing the holder alone. SetActive then only toggles the three
 * centre sprites and needs Start to have made them.
 */
#include "cutscenes/fonarik_task.h"

#include "scene/fx_scene.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "tasks/task_chapter.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/sprite.h"
#include "cutscenes/text_flags.h"

using LS50::str;

namespace {

boost::shared_ptr<LS50::TSprite> Tile(int layer, const char* texture, float x, float y) {
  boost::shared_ptr<LS50::TSprite> sprite =
      LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(texture));
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  return sprite;
}

}  // namespace

TFonarikTask::~TFonarikTask() {
  if (mParent && mHolder) mParent->RemoveChild(mHolder);
}

void TFonarikTask::Start() {
  mScene = mParams->GetStr("scene");
  if (mScene.ByteLength() == 0) mScene = mParams->GetStr("1");
  // Without a game owner the mask hangs nowhere.
  TChapter* chapter = mOwner ? TaskChapter(*this) : nullptr;
  TFXScene* layer = chapter ? chapter->FindFxScene(mScene, str()) : nullptr;
  mParent = layer ? layer->GetParent() : boost::shared_ptr<LS50::TSprite>();
  mHolder = LS50::TSprite::Create(666, LS50::TTexturePtr());
  mHolder->mSpec.blendMode = 0;
  if (mParent) mParent->AddChild(mHolder, false);
  mGlow = Tile(667, "gui.fonarik_aa", 0, 0);
  mGlow->mSpec.blendMode = 2;
  mHolder->AddChild(mGlow, false);
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      // Offsets are counted from the centre cell: with 5 cells of 600, index 0 gives -1200, index
      // 2 gives 0 and index 4 gives 1200.
      const float x = kCellSize * (i - kCells / 2), y = kCellSize * (j - kCells / 2);
      // The centre cell gets a lit and a dark tile in the same place; SetActive shows exactly one
      // of them.
      if (i == kCells / 2 && j == kCells / 2) {
        mLight = Tile(666, "gui.fonarik", 0, 0);
        mHolder->AddChild(mLight, false);
        mDarkCentre = Tile(666, "gui.fonarik_dark", 0, 0);
        mHolder->AddChild(mDarkCentre, false);
      } else {
        mHolder->AddChild(Tile(666, "gui.fonarik_dark", x, y), false);
      }
    }
  // Comes last because it reaches into the sprites made above. It also writes the parameter back,
  // so a missing one becomes explicit.
  SetActive(StrToBool(mParams->GetStr("active"), false));
}

bool TFonarikTask::Animate() {
  mNow = GetTime();
  if (!bStarted) bStarted = true;
  mLastTime = mNow;
  return true;
}

void TFonarikTask::SetActive(bool active) {
  mLight->SetVisible(active);
  mGlow->SetVisible(active);
  mDarkCentre->SetVisible(!active);
  mParams->SetStr("active", BoolToStr(active));
}
