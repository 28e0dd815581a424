/*
 * Keeps the sprites of one comic in two ways at once: maps find them by name, and a tree under the
 * root draws them. The create methods build a sprite, place it, enter it in a map and hang it in a
 * layer, so a layer has to exist before what goes into it. Update advances the bars level, the
 * letterbox and the videos; Draw paints the stage from back to front. The bars level, moved by
 * StartBarsMove, and the letterbox, which HideBars sends out, are separate values, and Draw uses
 * the letterbox.
 */
#include "cutscenes/comics_registry.h"

#include "scene/fx_sprite.h"
#include "core/base/str.h"
#include "scene/fx_particle_task.h"
#include "media/movie_path.h"
#include "media/video_player.h"
#include "media/resource_manager.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "tasks/task_launcher.h"
#include "ui/modal_window.h"
#include "ui/text_sprite.h"

using LS50::str;

namespace {

typedef TComicsObjectRegistry::TSpritePtr TSpritePtr;

TSpritePtr MakeFixed(int layer, const LS50::TTexturePtr& texture, float x, float y, float alpha) {
  TSpritePtr sprite = LS50::TSprite::Create(layer, texture);
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  // With the centre at (0, 0), x and y place the picture's corner, so one of 1024 by 768 put at
  // (0, 0) fills the page.
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.alpha = alpha;
  return sprite;
}

TSpritePtr MakeFixed(int layer, const str& key, float x, float y, float alpha) {
  return MakeFixed(layer, TResourceManager::Instance()->GetTexture(key), x, y, alpha);
}

// The comic's own black screen, so that no resource key is needed for it.
LS50::TTexturePtr MakeBlack() {
  LS50::TTexturePtr black = LS50::TTexture::Create(1024, 768, true, 1);
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (black && renderer) renderer->FillRect(LS50::TRect(0, 0, 1024, 768), LS50::TColor(0, 0, 0, 1), black);
  return black;
}

void SetY(const TSpritePtr& sprite, float y) {
  sprite->mSpec.matrix.row[2].x = 0;
  sprite->mSpec.matrix.row[2].y = y;
}

LS50::TDrawSpec Plain() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0); }

}  // namespace

TComicsObjectRegistry::TComicsObjectRegistry(const TSpritePtr& root, bool faderInTree, bool startShown)
    : mRoot(root), mParticleTask(std::make_shared<TFxSpriteAnimTask*>(nullptr)), bFaderInTree(faderInTree),
      bStartShown(startShown) {
  const LS50::TTexturePtr black = MakeBlack();
  // The fader and the background share one texture; the fader starts at alpha 0 and shows nothing
  // until something raises it.
  mFader = MakeFixed(666, black, 0, 0, 0.0f);
  mBackground = MakeFixed(0, black, 0, 0, 1.0f);
  mDialogPanel = MakeFixed(0, LS50::TTexturePtr(), 0, static_cast<float>(768 - mDialogHeight), 1.0f);
  mBarTop = MakeFixed(0, "gui_black_top", 0, 0, 1.0f);
  mBarBottom = MakeFixed(0, "gui_black_bottom", 0, 554, 1.0f);
  mBarLeft = MakeFixed(0, "gui_black_left", 0, 0, 1.0f);
  mBarRight = MakeFixed(0, "gui_black_right", 933, 0, 1.0f);
  // Mends a crash: a registry made without a root drew and filled a null one.
  if (!mRoot) mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  if (bFaderInTree) mRoot->AddChild(mFader, false);
  ResetBars();
}

TComicsObjectRegistry::~TComicsObjectRegistry() {
  // A listener still waiting is told now, or it would wait for ever. This comes before the maps
  // are emptied, so it can still find sprites by name. A move it starts from here is never
  // reported.
  if (TBarsListener* listener = mBarsListener) {
    mBarsListener = nullptr;
    listener->BarsArrived();
  }
  mLayers.clear();
  mSprites.clear();
  mParticles.clear();
  mVideos.clear();
  ReleaseParticleTask(mParticleTask);
}

void TComicsObjectRegistry::ResetBars() { mLetterbox = bStartShown ? 1.0f : 0.0f; }

// Call this before sprites are created: an animated sprite takes the window's clock when it is
// made, and a particle system created without an owner gets no task.
void TComicsObjectRegistry::SetOwner(LS50::TModalWindow* window) {
  mOwner = window;
  if (window) GetParticleTask(window, window->GetClock(), mParticleTask);
}

void TComicsObjectRegistry::Draw() {
  mBackground->Draw(Plain(), -1);
  mRoot->Draw(Plain(), -1);
  // Letterbox 0 puts the bars just off the page, at -142 and 768; 1 puts them fully in, at 0 and
  // 554; 0.5 gives -71 and 661.
  SetY(mBarTop, 142 * mLetterbox - 142);
  SetY(mBarBottom, 768 - 214 * mLetterbox);
  mBarTop->Draw(Plain(), -1);
  mBarBottom->Draw(Plain(), -1);
  mDialogPanel->Draw(Plain(), -1);
  // Mends a fade twice as dark: a fader in the tree was drawn with the root already.
  if (!bFaderInTree) mFader->Draw(Plain(), -1);
}

void TComicsObjectRegistry::Update(float dt) {
  if (bBarsMoving) {
    mBarsLevel += dt * mBarsSpeed;
    if (bBarsRising ? mBarsLevel > mBarsTarget : mBarsLevel < mBarsTarget) {
      mBarsLevel = mBarsTarget;
      bBarsMoving = false;
      // The move is closed and the listener let go before the call, so that BarsArrived can start
      // the next move: StartBarsMove would refuse it while a listener is set, and clearing the
      // flag afterwards would stop it.
      TBarsListener* listener = mBarsListener;
      mBarsListener = nullptr;
      if (listener) listener->BarsArrived();
    }
  }
  if (bHideRequested) {
    mLetterbox -= 0.5f * dt;
    if (mLetterbox < 0) {
      mLetterbox = 0;
      bHidden = true;
    }
  } else {
    mLetterbox += 0.5f * dt;
    if (mLetterbox > 1) mLetterbox = 1;
  }
  for (auto& entry : mVideos) AdvanceVideo(*entry.second, dt);
}

bool TComicsObjectRegistry::HideBars() {
  bHideRequested = true;
  // The flag is set by a later Update, so the first call gives false even when the bars are
  // already out, and the caller has to ask again.
  return bHidden;
}

bool TComicsObjectRegistry::StartBarsMove(float target, float speed, TBarsListener* listener) {
  // A move without a listener, or one whose listener was dropped, does not block: the new move
  // takes over from the level reached so far.
  if (mBarsListener) return false;
  bBarsMoving = true;
  mBarsListener = listener;
  mBarsTarget = target;
  // A target equal to the level counts as falling: the next update passes it, is set back to it
  // and reports. The sign of speed is ignored, but it must not be 0, since the level has to pass
  // the target to arrive.
  bBarsRising = target > mBarsLevel;
  const float magnitude = speed < 0 ? -speed : speed;
  mBarsSpeed = bBarsRising ? magnitude : -magnitude;
  return true;
}

void TComicsObjectRegistry::DropBarsListener(TBarsListener* listener) {
  // Another listener's move is left alone. The bars level itself still goes on to its target, and
  // nobody is told.
  if (mBarsListener == listener) mBarsListener = nullptr;
}

void TComicsObjectRegistry::GetDialogArea(float& left, float& width, float& height) const {
  left = 10.0f;
  width = 1024.0f;
  height = static_cast<float>(mDialogHeight);
}

void TComicsObjectRegistry::Clear() {
  mRoot->RemoveChildren();
  // Mends fades that showed nothing after the first comic scene: the fader
  // in the tree went with the root's children.
  if (bFaderInTree) mRoot->AddChild(mFader, false);
  mDialogPanel->RemoveChildren();
  // The names go with the tree, or lookups would still hand out sprites that are no longer drawn.
  mLayers.clear();
  mSprites.clear();
  mParticles.clear();
}

void TComicsObjectRegistry::Place(const TSpritePtr& sprite, float x, float y, float alpha, bool useCentre, float cx,
                                  float cy) {
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  sprite->mSpec.alpha = alpha;
  if (useCentre) {
    sprite->mSpec.centre = LS50::TVec2(cx, cy);
    sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  }
}

TSpritePtr TComicsObjectRegistry::CreateLayer(const str& parent, const str& name, float x, float y, float alpha,
                                              int layer, bool useCentre, float cx, float cy) {
  TSpritePtr sprite = LS50::TSprite::Create(layer, LS50::TTexturePtr());
  Place(sprite, x, y, alpha, useCentre, cx, cy);
  // The parent is looked up before the name is taken: a layer named as its
  // parent hung under itself, and drawing it recursed until the stack broke.
  TSpritePtr holder = GetLayer(parent);
  // A name used twice now finds the new layer; the old one stays in the tree and is still drawn.
  mLayers[name] = sprite;
  if (holder)
    holder->AddChild(sprite, false);
  else
    mRoot->AddChild(sprite, false);
  return sprite;
}

TSpritePtr TComicsObjectRegistry::CreateSprite(const str& layerName, const str& name, const str& texture, float x,
                                               float y, float alpha, int layer, bool useCentre, float cx, float cy) {
  TResourceManager* resources = TResourceManager::Instance();
  TSpritePtr sprite;
  if (texture.ByteLength() > 0 && resources->IsAnimation(texture)) {
    // Mends "SpritePlay" doing nothing on a comic sprite: an animated texture makes an
    // animated sprite, on the comic's clock so that it pauses with the comic.
    LS50::TAnimatedSpritePtr animated = LS50::TAnimatedSprite::Create(layer);
    animated->SetTexture(resources->GetAnimation(texture));
    if (mOwner) animated->SetClock(mOwner->GetClock());
    sprite = animated;
  } else {
    sprite = LS50::TSprite::Create(layer, texture.ByteLength() > 0 ? resources->GetTexture(texture) : LS50::TTexturePtr());
  }
  Place(sprite, x, y, alpha, useCentre, cx, cy);
  mSprites[name] = sprite;
  // Unlike a layer, which falls back to the root, a sprite whose layer is unknown hangs nowhere:
  // it can be found by name but is not drawn.
  AddToLayer(layerName, sprite);
  return sprite;
}

TSpritePtr TComicsObjectRegistry::CreateText(const str& layerName, const str& name, const str& text, int size,
                                             float x, float y, float alpha, int layer, bool useCentre) {
  auto sprite = LS50::TTextSprite::Create(1024, 768, 0, "fonts/georgia.mvec", size, LS50::TColor(1, 1, 1, 1), layer);
  sprite->SetText(text);
  Place(sprite, x, y, alpha, useCentre, 0, 0);
  // Texts share the sprites' map, so GetSprite and RemoveSprite work on them, and a text and a
  // sprite cannot both keep one name.
  mSprites[name] = sprite;
  AddToLayer(layerName, sprite);
  return sprite;
}

TSpritePtr TComicsObjectRegistry::CreateParticle(const str& layerName, const str& name, const str& file, float x,
                                                 float y, int layer) {
  // The shared FX task is not re-armed: it holds none of the comic's systems, and restarting
  // its timer on every create would only hold back the steps of the systems it does hold.
  TFxSpriteAnimTask* task = mOwner ? GetParticleTask(mOwner, mOwner->GetClock(), mParticleTask) : nullptr;
  boost::shared_ptr<TFxSprite> effect = TFxSprite::Create(layer, file, task);
  effect->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  AddToLayer(layerName, effect);
  mParticles[name] = effect;
  return effect;
}

TSpritePtr TComicsObjectRegistry::CreateVideo(const str& layerName, const str& name, const str& file, float x, float y,
                                              float alpha, int layer, bool useCentre, float cx, float cy, bool loop,
                                              bool play, int blendMode, const str& chromaKey) {
  auto video = std::make_unique<SVideo>();
  video->file = MoviePath(file);
  video->player = std::make_unique<TVideoPlayer>();
  video->player->Play(video->file);
  video->frameRate = video->player->mFps > 0 ? video->player->mFps : 25.0f;
  video->loop = loop ? 1 : 0;
  video->state = play ? 1 : 0;
  if (!play) video->player->Update();
  video->sprite = LS50::TSprite::Create(layer, LS50::TTexturePtr());
  Place(video->sprite, x, y, alpha, useCentre, cx, cy);
  video->sprite->mSpec.blendMode = TTaskLauncher::MapBlendMode(blendMode);
  if (chromaKey.ByteLength() > 0) {
    video->player->mChromaKey = true;
    video->player->SetAlphaChannel(chromaKey);
  }
  // This is the player's texture of the moment; AdvanceVideo has to set it again after a restart.
  video->sprite->SetTexture(video->player->mTexture);
  mSprites[name] = video->sprite;
  AddToLayer(layerName, video->sprite);
  // Copied first, because video is empty once it has been moved into the map. A name used again
  // destroys the earlier player there.
  TSpritePtr sprite = video->sprite;
  mVideos[name] = std::move(video);
  return sprite;
}

void TComicsObjectRegistry::AdvanceVideo(SVideo& video, float dt) {
  video.time += dt;
  video.player->mTime = video.time;
  // Update returning false is taken as the end of the video. The position comes from the summed
  // dt, so a video stands still when the comic's updates stop.
  if (video.player->Update()) return;
  if (video.loop) {
    video.time = 0;
    video.player->mTime = 0;
    video.player->StartVideo(video.file, true);
    video.player->Update();
    video.sprite->SetTexture(video.player->mTexture);
    return;
  }
  // Without this the sprite would keep the last frame. The entry itself remains, so FindVideo can
  // still report state 4.
  video.sprite->SetTexture(LS50::TTexturePtr());
  video.player->Stop();
  video.state = 4;
}

const TComicsObjectRegistry::SVideo* TComicsObjectRegistry::FindVideo(const str& name) const {
  auto it = mVideos.find(name);
  return it == mVideos.end() ? nullptr : it->second.get();
}

TSpritePtr TComicsObjectRegistry::GetLayer(const str& name) const {
  auto it = mLayers.find(name);
  return it == mLayers.end() ? TSpritePtr() : it->second;
}

TSpritePtr TComicsObjectRegistry::GetSprite(const str& name) const {
  auto it = mSprites.find(name);
  return it == mSprites.end() ? TSpritePtr() : it->second;
}

TSpritePtr TComicsObjectRegistry::GetParticle(const str& name) const {
  auto it = mParticles.find(name);
  return it == mParticles.end() ? TSpritePtr() : TSpritePtr(it->second);
}

void TComicsObjectRegistry::AddToLayer(const str& layerName, const TSpritePtr& sprite) {
  if (TSpritePtr layer = GetLayer(layerName)) layer->AddChild(sprite, false);
}

bool TComicsObjectRegistry::RemoveFromLayers(const TSpritePtr& sprite) {
  for (auto& entry : mLayers)
    if (entry.second->RemoveChild(sprite)) return true;
  return false;
}

bool TComicsObjectRegistry::RemoveSprite(const str& name) {
  auto it = mSprites.find(name);
  // A sprite that hangs in no layer keeps its name and gives false.
  if (it == mSprites.end() || !RemoveFromLayers(it->second)) return false;
  mSprites.erase(it);
  return true;
}

bool TComicsObjectRegistry::RemoveParticle(const str& name) {
  auto it = mParticles.find(name);
  if (it == mParticles.end() || !RemoveFromLayers(it->second)) return false;
  mParticles.erase(it);
  return true;
}

bool TComicsObjectRegistry::RemoveLayer(const str& name) {
  auto it = mLayers.find(name);
  if (it == mLayers.end()) return false;
  // Keeps the layer alive while the maps and the tree let go of it.
  TSpritePtr layer = it->second;
  // The names are gathered first because each removal erases from the map being walked, which
  // would break the loop's iterator.
  std::vector<str> children, sprites;
  for (const auto& entry : mLayers)
    if (entry.second->GetParent() == layer.get()) children.push_back(entry.first);
  for (const str& child : children) RemoveLayer(child);
  for (const auto& entry : mSprites)
    if (entry.second->GetParent() == layer.get()) sprites.push_back(entry.first);
  // This must come before the layer leaves mLayers, since RemoveSprite finds a sprite through the
  // layers listed there.
  for (const str& sprite : sprites) RemoveSprite(sprite);
  // Lets go of children the loops did not take, such as particle systems.
  layer->RemoveChildren();
  if (LS50::TSprite* parent = layer->GetParent()) parent->RemoveChild(layer);
  mLayers.erase(name);
  return true;
}

bool TComicsObjectRegistry::SetParticleVar(const str& name, const str& variable, const str& value) {
  auto it = mParticles.find(name);
  if (it == mParticles.end()) return false;
  it->second->SetVariable(variable, value);
  return true;
}
