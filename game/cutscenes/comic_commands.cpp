// The comic commands that act at once on the comic's named objects.
#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_registry.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "tasks/task_launcher.h"

using LS50::str;

namespace {

// The named field, else the string key, else the default.
str NameOf(const TLuaTableWrapper& params) {
  return params.Has("name") ? params.GetStr("name") : params.GetStr("1");
}
float NumberOf(const TLuaTableWrapper& params, const char* key, const char* position, float def) {
  return params.Has(key) ? params.GetReal(key, def) : params.GetReal(position, def);
}
bool IsScene(const TLuaTableWrapper& params) { return params.GetStr("parent", "scene") == "scene"; }

void MoveTo(const boost::shared_ptr<LS50::TSprite>& sprite, float x, float y) {
  if (sprite) sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
}

str ChapterState(const str& key) {
  TChapter* chapter = TGameElements::Instance()->mChapter;
  return chapter ? chapter->GetGlobalStateOr(key, str()) : str();
}

}  // namespace

void TATaskLauncher::FXCreate(const TLuaTableWrapper& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry) return;
  const str type = p.GetStr("type", "sprite"), name = p.GetStr("name"), layer = p.GetStr("layer");
  const str texture = p.GetStr("texture");
  const float x = p.GetReal("x", 0), y = p.GetReal("y", 0), cx = p.GetReal("centerx", 0), cy = p.GetReal("centery", 0);
  const float alpha = p.GetReal("alpha", 1);
  const bool useCentre = p.GetBool("kusecenter", false);
  const int slayer = static_cast<int>(p.GetReal("slayer", 0));
  const str value = p.GetStr("value"), state = p.GetStr("globalstate");
  if (value.ByteLength() > 0 && state.ByteLength() > 0 && ChapterState(state) == value) {
    registry->CreateSprite(layer, name, str(), x, y, alpha, slayer, useCentre, cx, cy);
    return;
  }
  if (!IsScene(p)) return;
  if (type == "sprite")
    registry->CreateSprite(layer, name, texture, x, y, alpha, slayer, useCentre, cx, cy);
  else if (type == "particle")
    registry->CreateParticle(layer, name, p.GetStr("luafile"), x, y, slayer);
  else if (type == "text")
    registry->CreateText(layer, name, p.GetStr("text", "notext"), static_cast<int>(p.GetReal("size", 8)), x, y,
                         alpha, slayer, useCentre);
  else if (type == "layer")
    registry->CreateLayer(layer, name, x, y, alpha, slayer, useCentre, cx, cy);
  else if (type == "video")
    registry->CreateVideo(layer, name, texture, x, y, alpha, slayer, useCentre, cx, cy, p.GetBool("loop", false),
                          p.GetBool("play", false), static_cast<int>(p.GetReal("blendmode", 1)), p.GetStr("chromakey"));
}

void TATaskLauncher::FXRemove(const TLuaTableWrapper& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry || !IsScene(p)) return;
  const str type = p.GetStr("type", "sprite"), name = p.GetStr("name");
  if (type == "sprite" || type == "text")
    registry->RemoveSprite(name);
  else if (type == "particle")
    registry->RemoveParticle(name);
  else if (type == "layer")
    registry->RemoveLayer(name);
}

void TATaskLauncher::FXSetXY(const TLuaTableWrapper& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry || !IsScene(p)) return;
  const str type = p.GetStr("fxtype", "sprite"), name = NameOf(p);
  const float x = NumberOf(p, "x", "2", 0), y = NumberOf(p, "y", "3", 0);
  if (type == "sprite") MoveTo(registry->GetSprite(name), x, y);
  if (type == "layer") MoveTo(registry->GetLayer(name), x, y);
}

void TATaskLauncher::SpriteSetXY(const TLuaTableWrapper& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry) return;
  const str name = NameOf(p);
  boost::shared_ptr<LS50::TSprite> target = registry->GetSprite(name);
  if (!target) target = registry->GetLayer(name);
  MoveTo(target, NumberOf(p, "x", "2", 0), NumberOf(p, "y", "3", 0));
}

void TATaskLauncher::SpriteSetScaleXY(const TLuaTableWrapper& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  boost::shared_ptr<LS50::TSprite> target = registry ? registry->GetSprite(NameOf(p)) : nullptr;
  if (!target) return;
  target->mSpec.matrix.row[0].x = NumberOf(p, "scale_x", "2", 0);
  target->mSpec.matrix.row[1].y = NumberOf(p, "scale_y", "3", 0);
}

void TATaskLauncher::SpriteSetParams(const TLuaTableWrapper& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry) return;
  const float alpha = p.GetReal("alpha", 0);
  if (p.GetStr("type", "sprite") == "fader") {
    registry->GetFader()->mSpec.alpha = alpha;
    return;
  }
  boost::shared_ptr<LS50::TSprite> target = registry->GetSprite(NameOf(p));
  if (!target) return;
  target->mSpec.alpha = alpha;
  target->SetVisible(p.GetStr("visible", "false") == "true");
}

void TATaskLauncher::SpriteBlendMode(const TLuaTableWrapper& p) {
  boost::shared_ptr<LS50::TSprite> target = mManager->GetSprite(&p);
  if (target) target->mSpec.blendMode = TTaskLauncher::MapBlendMode(static_cast<int>(p.GetReal("blendmode", 0)));
}

void TATaskLauncher::SpritePlay(const TLuaTableWrapper& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  if (!registry || !IsScene(p)) return;
  LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::FromSprite(registry->GetSprite(p.GetStr("name")));
  if (sprite) sprite->PlayAnimation(p.GetStr("play", "main"));
}

void TATaskLauncher::ParticleSetVar(const TLuaTableWrapper& p) {
  TComicsObjectRegistry* registry = mManager->GetRegistry();
  // The table's copy keeps a number (or a string that reads as one) as a
  // number: its text is the value the script gave.
  const bool number = p.GetDouble("varvalue", 0) == p.GetDouble("varvalue", 1);
  const str value = number ? str::Printf("%.17g", p.GetDouble("varvalue", 0)) : p.GetStr("varvalue");
  if (registry && IsScene(p)) registry->SetParticleVar(p.GetStr("name"), p.GetStr("varname"), value);
}

void TATaskLauncher::DialogRemove(const TLuaTableWrapper& p) {
  if (TComicsObjectRegistry* registry = mManager->GetRegistry()) registry->RemoveDialog(NameOf(p));
  mManager->StopLoopingTasks("Comics_dialog");
}

void TATaskLauncher::CancelledTask(const TLuaTableWrapper& p) {
  mManager->CancelTask(p.GetStr("task"), p.GetStr("sprite_name"));
}
