#include "cutscenes/model_node.h"

#include "render/sprite.h"

TModel3d::TModel3d(const LS50::str& name, const LS50::str& file, const LS50::TVec3& position, bool visible)
    : mName(name), mFile(file), mPosition(position), mSprite(LS50::TSprite::Create(0, LS50::TTexturePtr())) {
  mSprite->SetVisible(visible);
  mSprite->mSpec.matrix.row[2] = LS50::TVec3(position.x, position.y, 1);
}
