/*
 * Turns an XML description into a list of layers and animates them tick by tick. Init and Start
 * each arm the timer, take a first clock reading and load the description. After that the timer
 * hands the milliseconds since the last tick to Step, which runs the key frames of each layer over
 * its scale, alpha and position and copies the result into the layer's sprite. Drawing changes
 * none of this: it paints the tree as the last step left it.
 */
#include "cutscenes/comics_player.h"

#include <tinyxml.h>

#include "core/base/clock.h"
#include "core/files/xml_document.h"
#include "core/script/window_script.h"
#include "base/level_window.h"
#include "base/xml_attributes.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "ui/draw_scope.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

using LS50::str;

TComics::TComics() : mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())) {
  SetName("Comics");
  SetPosition(0, 0);
  SetSize(1024, 768);
}

TComics::~TComics() {
  TLevelSequence* game = bElement ? TLevelSequence::Current() : nullptr;
  if (game) game->OnElementFinished();
}

unsigned TComics::ClockNow() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  return clock ? static_cast<unsigned>(clock->GetTime()) : 0;
}

void TComics::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  SetTimer(13, 1);
  // The base for the first delta: left at 0, the first tick would step by the clock's whole
  // reading and run past early keys.
  mLastClock = ClockNow();
  Load(style.GetString("comics", str()));
}

void TComics::Start() {
  bElement = true;
  SetTimer(13, 1);
  mLastClock = ClockNow();
  Load(mFile);
}

void TComics::Load(const str& file) {
  mDocument.reset(new LS50::TiXmlDocument);
  const LS50::TiXmlDocument& document = *mDocument;
  if (file.ByteLength() == 0 || !mDocument->LoadFile(file)) {
    // The black screen that follows would otherwise give no reason.
    LS50::Trace(str("Comics: cannot read '") + file + "'");
    return;
  }
  for (const TiXmlElement* group = document.FirstChildElement("Sprites"); group;
       group = group->NextSiblingElement("Sprites")) {
    for (const TiXmlElement* sprite = group->FirstChildElement("Sprite"); sprite;
         sprite = sprite->NextSiblingElement("Sprite")) {
      sLayer layer;
      layer.sprite = LS50::TSprite::Create(0, LS50::TTexture::Get(XmlText(sprite, "file")));
      layer.alpha.value = XmlFloat(sprite, "a");
      layer.scale.value = 1;
      layer.x = XmlFloat(sprite, "x");
      layer.y = XmlFloat(sprite, "y");
      layer.name = XmlText(sprite, "name");
      layer.parent = XmlText(sprite, "parent_dead");
      // Needs layer.x and layer.y already set: the sign and slope of a move are worked out from
      // this starting position.
      ReadKeyFrames(layer, sprite);
      mRoot->AddChild(layer.sprite, false);
      mLayers.push_back(layer);
      // Mends a wrong first frame: drawn before its first update, a layer
      // showed centred on (0, 0) at full alpha.
      Recompute(mLayers.back());
    }
  }
}

void TComics::ReadKeyFrames(sLayer& layer, const TiXmlElement* sprite) {
  for (const TiXmlElement* key = sprite->FirstChildElement(); key; key = key->NextSiblingElement()) {
    const str kind = key->Value();
    // The times in the description are seconds, while mElapsed counts milliseconds: 1.5 becomes
    // 1500.
    const float start = XmlFloat(key, "start_time") * 1000, end = XmlFloat(key, "end_time") * 1000;
    TChannel* channel = kind == "Alpha" ? &layer.alpha : kind == "Scale" ? &layer.scale : nullptr;
    if (channel) {
      channel->targets.push_back(XmlFloat(key, kind == "Alpha" ? "a2" : "s2"));
      channel->steps.push_back(XmlFloat(key, kind == "Alpha" ? "da" : "ds"));
      channel->starts.push_back(start);
      channel->ends.push_back(end);
      continue;
    }
    if (kind != "Move") continue;
    const float x2 = XmlFloat(key, "x2"), y2 = XmlFloat(key, "y2");
    float dx = XmlFloat(key, "dx");
    // dx gets its direction here, and the y step follows the same line. From (100, 50) to (40, 20)
    // with dx 5, x steps by -5 and y by (20 - 50) * -5 / (40 - 100) = -2.5, so both arrive after
    // 12 steps.
    if (layer.x > x2) dx = -dx;
    layer.xTargets.push_back(x2);
    layer.yTargets.push_back(y2);
    layer.xSteps.push_back(dx);
    // A purely vertical move has no slope to follow: it does not move.
    layer.ySteps.push_back(x2 != layer.x ? (y2 - layer.y) * dx / (x2 - layer.x) : 0.0f);
    layer.moveStarts.push_back(start);
    layer.moveEnds.push_back(end);
    // One such key frees every move of the layer; its alpha and scale still wait for the parent.
    if (XmlInt(key, "no_parent") != 0) layer.movesIgnoreParent = true;
  }
}

const TComics::sLayer* TComics::FindParent(const sLayer& layer) const {
  // A nameless parent names no layer (it would find the first nameless
  // one, perhaps the layer itself, and wait for ever).
  if (layer.parent.ByteLength() == 0) return nullptr;
  for (const sLayer& other : mLayers)
    if (other.name == layer.parent) return &other;
  return nullptr;
}

void TComics::Pass(std::vector<float>& starts, std::vector<float>& ends, const std::vector<float>& steps,
                   const std::vector<float>& targets, float& value, const sLayer* parent, bool ignoreParent) {
  for (size_t k = 0; k < steps.size(); ++k) {
    if (parent && !parent->gone && !ignoreParent) {
      // While the parent is on the screen, a key that has not begun is pushed back as time runs:
      // an alpha key at 500 stands at 520 after a 20 ms frame, still 500 away. An end of 0 means
      // no end, so it must stay 0.
      starts[k] += mDelta;
      if (ends[k] != 0) ends[k] += mDelta;
    }
    if (mElapsed >= starts[k] && (mElapsed <= ends[k] || ends[k] == 0)) {
      // The step is added once per call, whatever mDelta is, so speed depends on the number of
      // updates. From 0.95, a step of 0.1 towards 1 gives 1.05, cut to 1. A step pointing away
      // from its target jumps there at once.
      value += steps[k];
      if (steps[k] > 0 && value > targets[k]) value = targets[k];
      if (steps[k] < 0 && value < targets[k]) value = targets[k];
    }
  }
}

void TComics::Recompute(sLayer& layer) {
  LS50::TSprite& sprite = *layer.sprite;
  sprite.mSpec.centre = LS50::TVec2(0, 0);
  sprite.mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite.mSpec.matrix = LS50::TMat3();
  sprite.mSpec.matrix.row[0].x = sprite.mSpec.matrix.row[1].y = layer.scale.value;
  sprite.mSpec.matrix.row[2] = LS50::TVec3(layer.x, layer.y, 1);
  sprite.mSpec.alpha = layer.alpha.value;
  const LS50::TTexturePtr& texture = sprite.GetTexture();
  const float width = texture ? static_cast<float>(texture->GetWidth()) : 0;
  const float height = texture ? static_cast<float>(texture->GetHeight()) : 0;
  // Decides whether layers waiting for this one may go on. Alpha 0 still counts as present; -1 or
  // less does not. A picture 200 wide is gone at x = -200 but not at -199. A layer that returns
  // makes the others wait again.
  layer.gone = !(layer.alpha.value > -1 && layer.x < 1024 && layer.y < 768 && layer.x + width > 0 &&
                 layer.y + height > 0);
}

void TComics::Step(float deltaMs) {
  mDelta = deltaMs;
  mElapsed += deltaMs;
  // A parent earlier in the list has already been updated in this step; one later in the list is
  // judged by where the last step left it.
  for (sLayer& layer : mLayers) {
    const sLayer* parent = FindParent(layer);
    Pass(layer.scale.starts, layer.scale.ends, layer.scale.steps, layer.scale.targets, layer.scale.value,
         parent, false);
    Pass(layer.alpha.starts, layer.alpha.ends, layer.alpha.steps, layer.alpha.targets, layer.alpha.value,
         parent, false);
    Pass(layer.moveStarts, layer.moveEnds, layer.xSteps, layer.xTargets, layer.x, parent,
         layer.movesIgnoreParent);
    Pass(layer.moveStarts, layer.moveEnds, layer.ySteps, layer.yTargets, layer.y, parent,
         layer.movesIgnoreParent);
    Recompute(layer);
  }
}

bool TComics::OnTimer() {
  if (LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance()) windows->Invalidate();
  const unsigned now = ClockNow();
  // Unsigned subtraction stays right when the counter wraps: from 4294967290 to 4 gives 10.
  const unsigned delta = now - mLastClock;
  mLastClock = now;
  Step(static_cast<float>(delta));
  return true;
}

void TComics::Draw() {
  LS50::T2dScopeIfNeeded scope;
  if (LS50::TRenderer* renderer = LS50::TRenderer::GetExisting())
    renderer->FillRect(LS50::TRect(0, 0, 1024, 768), LS50::TColor(0, 0, 0, 1), LS50::TTexturePtr());
  mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

bool TComics::OnMouseDown(LS50::TPoint) {
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString("CloseWindow(nil);");
  return true;
}
