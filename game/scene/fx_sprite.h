#pragma once
// Effect sprites: sprites that carry a Lua-described particle system of
// their own ("images/particles/*.lua"). Each system gets two named
// functions, "dLocus" (the sprite's position) and "dUp" (its up direction),
// and the Lua globals "CreateFx" (child effects) and "gParent" (the sprite).
// Sprites do not step themselves: a TFxSpriteAnimTask steps every sprite it
// holds in fixed 12 ms steps. Main thread only.

#include <memory>
#include <set>

#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>
#include <boost/weak_ptr.hpp>

#include "core/base/task.h"
#include "render/particle_function.h"
#include "render/particle_renderer.h"
#include "render/particle_system.h"
#include "render/sprite.h"

class TFxSpriteAnimTask;

// A particle function that pushes one two-float value.
class TEmitterVec2 : public LS50::TParticleFunction {
 public:
  uint8_t ResultSize(uint8_t, const uint8_t*) override { return 2; }
  bool Evaluate(LS50::TParticleRecord&, LS50::TParticleValueStack& stack) override {
    const float floats[2] = {mValue.x, mValue.y};
    stack.Push(floats, 2);
    return true;
  }
  LS50::TVec2 mValue;
};

class TEmitterLocus : public TEmitterVec2 {
 public:
  TEmitterLocus() { mValue = LS50::TVec2(400, 300); }
  // Its class id is its factory, as for every particle function.
  static LS50::TParticleFunction* Create() { return new TEmitterLocus; }
  static LS50::TClassId ClassId() { return reinterpret_cast<LS50::TClassId>(&Create); }
  const char* GetClassName() const override { return "TEmitterLocus"; }
  bool IsKindOf(LS50::TClassId id) const override {
    return id == ClassId() || LS50::TParticleFunction::IsKindOf(id);
  }
};

class TEmitterUp : public TEmitterVec2 {
 public:
  TEmitterUp() { mValue = LS50::TVec2(0, -1); }
  // Its class id is its factory, as for every particle function.
  static LS50::TParticleFunction* Create() { return new TEmitterUp; }
  static LS50::TClassId ClassId() { return reinterpret_cast<LS50::TClassId>(&Create); }
  const char* GetClassName() const override { return "TEmitterUp"; }
  bool IsKindOf(LS50::TClassId id) const override {
    return id == ClassId() || LS50::TParticleFunction::IsKindOf(id);
  }
};

class TFxSprite : public LS50::TSprite {
 public:
  QM_SELF_CLASS_ID

  // An empty name gives a sprite without a description. Without a task a
  // loaded sprite joins the shared one.
  static boost::shared_ptr<TFxSprite> Create(int layer, const LS50::str& name, TFxSpriteAnimTask* task);

  explicit TFxSprite(int layer);
  ~TFxSprite() override;

  const char* GetClassName() const override { return "TFxSprite"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == &ClassId || LS50::TSprite::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Draw(const LS50::TDrawSpec& parentSpec, int depth) override;

  // False when the description does not load; the sprite then joins no task.
  bool Load(const LS50::str& name, TFxSpriteAnimTask* task, bool reset);
  // One step of ms, once the sprite has been drawn since its load.
  void Update(int ms);

  // Sets a global of the particle state from a value given as text: a
  // number, true or false (a Lua boolean), or a string in quotes. Anything
  // else (or a name that is not an identifier) is refused with one log
  // line. Nothing is run as Lua: a "name = value;" statement run as built
  // would run whatever code a saved game's text put into it.
  bool SetVariable(const LS50::str& name, const LS50::str& value);

  LS50::TLuaParticleSystem& GetSystem() { return mSystem; }
  const LS50::str& GetDescription() const { return mName; }
  bool IsDrawn() const { return mDrawn; }
  const LS50::TVec2& GetLocus() const { return mLocus.mValue; }
  const LS50::TVec2& GetUp() const { return mUp.mValue; }
  const LS50::TVec3& GetParentPosition() const { return mParentPosition; }

 private:
  // Sets "CreateFx" and "gParent" in the system's Lua state (fx_sprite_lua.cpp).
  void BindLua();
  // Takes the file, system and loader libraries out of a loaded state and
  // bounds each step's instruction count.
  void LockLua();
  // Interpreted code only, with a fresh instruction budget.
  void GuardLua();
  void ArmBudget();

  TEmitterLocus mLocus;
  LS50::TVec3 mParentPosition{0, 0, 0};
  TEmitterUp mUp;
  // Declared before the system, which draws through it.
  std::unique_ptr<LS50::T2dParticleRenderer2> mRenderer;
  LS50::TLuaParticleSystem mSystem;
  LS50::str mName;
  bool mDrawn = false;
};

typedef boost::shared_ptr<TFxSprite> TFxSpritePtr;

class TFxSpriteAnimTask : public LS50::TAnimTask {
 public:
  static constexpr int kStepMs = 12;
  static constexpr int kMaxSteps = 4;

  explicit TFxSpriteAnimTask(bool keepAlive);
  ~TFxSpriteAnimTask() override;

  bool Animate() override;
  // A sprite is held once.
  void AddSprite(const TFxSpritePtr& sprite) { mSprites.insert(sprite); }
  size_t GetSpriteCount() const { return mSprites.size(); }
  // A task that is not kept alive ends once it holds no live sprite.
  void SetKeepAlive(bool keep) { bKeepAlive = keep; }

 private:
  std::set<boost::weak_ptr<TFxSprite>, boost::owner_less<boost::weak_ptr<TFxSprite>>> mSprites;
  unsigned mLastTick;
  bool bKeepAlive;
};

// The shared task, made and put on the platform task list on first use;
// null when there is no platform to run it.
TFxSpriteAnimTask* GetFxSpriteAnimTask();
// Takes the shared task off the platform list and deletes it (quit, shutdown).
void RemoveFxSpriteTask();
