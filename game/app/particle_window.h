#pragma once
// A demo window that shows one particle system until the game's effect
// sprites exist: "ParticleWindow" loads the description named by the style
// key "particles", emits from the middle of the window and steps the system
// in fixed 12 ms steps on its window timer. Main thread only.

#include <memory>

#include "render/particle_system.h"
#include "ui/window.h"

class TParticleWindow : public LS50::TWindow {
 public:
  TParticleWindow();
  ~TParticleWindow() override;

  LS50::str GetClassName() const override { return "TParticleWindow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TParticleWindow); }
  static LS50::TClassId ClassId() { return &Create; }
  LS50::TLuaParticleSystem* GetSystem() const { return mSystem.get(); }

  static constexpr int kStepMs = 12;

 private:
  std::unique_ptr<LS50::TLuaParticleSystem> mSystem;
};
