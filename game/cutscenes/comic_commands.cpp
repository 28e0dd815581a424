// The comic commands that act at once on the comic's named objects.
#include <memory>

#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_registry.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "core/script/lua_value.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "tasks/task_launcher.h"

using LS50::str;

namespace {

// The named field, else the string key (never the array index), else the default.
str NameOf(const LS50::TLuaTable& t) { return t.GetString("name", t.GetString("1")); }
// The script may give a value by name or by place; the place is a string key such as "2", and the
// name wins when both are there.
float NumberOf(const LS50::TLuaTable& t, const char* key, const char* position, float def) {
  return static_cast<float>(t.GetNumber(key, t.GetNumber(position, def)));
}
float Number(const LS50::TLuaTable& t, const char* key, float def) { return static_cast<float>(t.GetNumber(key, def)); }
// A table without a "parent" counts as aimed at the scene; the commands that ask this ignore other
// parents.
bool IsScene(const LS50::TLuaTable& t) { return t.GetString("parent", "scene") == "scene"; }

void MoveTo(const boost::shared_ptr<LS50::TSprite>& sprite, float x, float y) {
  // Replaces the whole translation row and leaves rows 0 and 1 alone, so scale and rotation
  // survive. The 1 keeps the matrix affine.
  if (sprite) sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
}

str ChapterState(const str& key) {
  TChapter* chapter = TGameElements::Instance()->mChapter;
  // Without a chapter the answer is an empty string, the same as for a state that is not set.
  return chapter ? chapter->GetGlobalStateOr(key, str()) : str();
}

}  // namespace

void TATaskLauncher::FXCreate(const LS50::TLuaTable& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry) return;
  const str type = p.GetString("type", "sprite"), name = p.GetString("name"), layer = p.GetString("layer");
  const str texture = p.GetString("texture");
  const float x = Number(p, "x", 0), y = Number(p, "y", 0), cx = Number(p, "centerx", 0), cy = Number(p, "centery", 0);
  const float alpha = Number(p, "alpha", 1);
  const bool useCentre = p.GetBool("kusecenter", false);
  const int slayer = static_cast<int>(Number(p, "slayer", 0));
  const str value = p.GetString("value"), state = p.GetString("globalstate");
  // When the chapter state already holds "value", a sprite without a texture name is made under
  // the same name, whatever "type" and "parent" say, and the normal creation is skipped. Both
  // fields must be filled in, otherwise an unset state would equal an absent value.
  if (value.ByteLength() > 0 && state.ByteLength() > 0 && ChapterState(state) == value) {
    registry->CreateSprite(layer, name, str(), x, y, alpha, slayer, useCentre, cx, cy);
    return;
  }
  // Stands after the state check on purpose of order: the branch above works for other parents
  // too. Below, an unknown type creates nothing, and particles take neither alpha nor centre.
  if (!IsScene(p)) return;
  if (type == "sprite")
    registry->CreateSprite(layer, name, texture, x, y, alpha, slayer, useCentre, cx, cy);
  else if (type == "particle")
    registry->CreateParticle(layer, name, p.GetString("luafile"), x, y, slayer);
  else if (type == "text")
    registry->CreateText(layer, name, p.GetString("text", "notext"), static_cast<int>(Number(p, "size", 8)), x, y,
                         alpha, slayer, useCentre);
  else if (type == "layer")
    registry->CreateLayer(layer, name, x, y, alpha, slayer, useCentre, cx, cy);
  else if (type == "video")
    registry->CreateVideo(layer, name, texture, x, y, alpha, slayer, useCentre, cx, cy, p.GetBool("loop", false),
                          p.GetBool("play", false), static_cast<int>(Number(p, "blendmode", 1)),
                          p.GetString("chromakey"));
}

void TATaskLauncher::FXRemove(const LS50::TLuaTable& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry || !IsScene(p)) return;
  const str type = p.GetString("type", "sprite"), name = p.GetString("name");
  // Texts are removed through the same call as sprites. A type not named in this chain removes
  // nothing.
  if (type == "sprite" || type == "text")
    registry->RemoveSprite(name);
  else if (type == "particle")
    registry->RemoveParticle(name);
  else if (type == "layer")
    registry->RemoveLayer(name);
}

void TATaskLauncher::FXSetXY(const LS50::TLuaTable& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry || !IsScene(p)) return;
  // The kind of object is read from "fxtype" here, not from "type" as in FXCreate and FXRemove. A
  // coordinate left out counts as 0, so the object moves to that edge instead of keeping its old
  // value.
  const str type = p.GetString("fxtype", "sprite"), name = NameOf(p);
  const float x = NumberOf(p, "x", "2", 0), y = NumberOf(p, "y", "3", 0);
  if (type == "sprite") MoveTo(registry->GetSprite(name), x, y);
  if (type == "layer") MoveTo(registry->GetLayer(name), x, y);
}

void TATaskLauncher::SpriteSetXY(const LS50::TLuaTable& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry) return;
  const str name = NameOf(p);
  boost::shared_ptr<LS50::TSprite> target = registry->GetSprite(name);
  // Sprites are searched before layers, so a sprite hides a layer of the same name.
  if (!target) target = registry->GetLayer(name);
  MoveTo(target, NumberOf(p, "x", "2", 0), NumberOf(p, "y", "3", 0));
}

void TATaskLauncher::SpriteSetScaleXY(const LS50::TLuaTable& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  boost::shared_ptr<LS50::TSprite> target = registry ? registry->GetSprite(NameOf(p)) : nullptr;
  if (!target) return;
  // Only the two diagonal entries are written. A factor left out becomes 0 and flattens the
  // sprite, so scripts have to pass both.
  target->mSpec.matrix.row[0].x = NumberOf(p, "scale_x", "2", 0);
  target->mSpec.matrix.row[1].y = NumberOf(p, "scale_y", "3", 0);
}

void TATaskLauncher::SpriteSetParams(const LS50::TLuaTable& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry) return;
  // Alpha and visibility are both written on each call: a table with just a name sets alpha 0 and
  // hides the sprite. For the fader only the alpha counts.
  const float alpha = Number(p, "alpha", 0);
  if (p.GetString("type", "sprite") == "fader") {
    registry->GetFader()->mSpec.alpha = alpha;
    return;
  }
  boost::shared_ptr<LS50::TSprite> target = registry->GetSprite(NameOf(p));
  if (!target) return;
  target->mSpec.alpha = alpha;
  target->SetVisible(p.GetString("visible", "false") == "true");
}

void TATaskLauncher::SpriteBlendMode(const LS50::TLuaTable& p) {
  // The target lookup reads a parameter table made from the script's table.
  const std::unique_ptr<TLuaTableWrapper> params(TLuaTableWrapper::CreateFromLuaTable(&p));
  // The lookup borrows the parameter table, which the unique_ptr frees on return; it is not handed
  // to a task as in a launch.
  boost::shared_ptr<LS50::TSprite> target = mManager->GetSprite(params.get());
  if (target) target->mSpec.blendMode = TTaskLauncher::MapBlendMode(static_cast<int>(Number(p, "blendmode", 0)));
}

void TATaskLauncher::SpritePlay(const LS50::TLuaTable& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry || !IsScene(p)) return;
  // FromSprite may yield null, in which case nothing is played. Only the "name" field is read
  // here, not the "1" that NameOf also accepts.
  LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::FromSprite(registry->GetSprite(p.GetString("name")));
  if (sprite) sprite->PlayAnimation(p.GetString("play", "main"));
}

void TATaskLauncher::ParticleSetVar(const LS50::TLuaTable& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  // The value is passed on as text; turning it into a number, if needed, is left to the registry.
  if (registry && IsScene(p))
    registry->SetParticleVar(p.GetString("name"), p.GetString("varname"), p.GetString("varvalue"));
}

void TATaskLauncher::DialogRemove(const LS50::TLuaTable& p) {
  if (TComicsObjectRegistry* registry = mManager->GetRegistry()) registry->RemoveDialog(NameOf(p));
  // Runs even without a registry, so the dialog's looping tasks are stopped whether or not there
  // was a dialog object to remove.
  mManager->StopLoopingTasks("Comics_dialog");
}

void TATaskLauncher::CancelledTask(const LS50::TLuaTable& p) {
  mManager->CancelTask(p.GetString("task"), p.GetString("sprite_name"));
}
