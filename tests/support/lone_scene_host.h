#pragma once
// A chapter around one scene built on its own (tests, benchmarks, fuzzing):
// lookups of other scenes and objects find nothing; the scene's triggers
// go to a store of its own; complex green objects are kept until the end.
#include <memory>
#include <vector>

#include "scene/global_states.h"
#include "scene/scene_host.h"
#include "scene/scene_object.h"

struct TLoneSceneHost : TSceneHost {
  bool HasScene(const LS50::str&) const override { return bHasScenes; }
  bool LoadScene(const LS50::str&, const LS50::str&) override { return true; }
  TObject* FindObject(const LS50::str&) const override { return nullptr; }
  TZoom* FindZoom(const LS50::str&) const override { return nullptr; }
  TGlobalStates* GetGlobalStates() override { return &store; }
  void AddComplexGreen(TGreenObjectComplex* object) override { complex.emplace_back(object); }
  LS50::TClockPtr GetClock() override { return LS50::TClockPtr(); }
  // Whether neighbour scenes count as known.
  bool bHasScenes = false;
  TGlobalStates store;
  std::vector<std::unique_ptr<TGreenObjectComplex>> complex;
};
