#pragma once
// The effect sprites and particle systems of a scene or zoom view, rooted
// in a sprite of their owner. Stand-in until the effects layer lands: named
// entries are kept as positioned empty sprites under the root (so scenes,
// zooms, hints and tasks find them by name and read their positions), and
// nothing is emitted; the first creation logs one line. Owned by its scene
// or zoom; main thread only.

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TiXmlElement;
namespace LS50 {
class TSprite;
class TWindow;
}  // namespace LS50

class TFXScene {
 public:
  TFXScene(LS50::TWindow* owner, const boost::shared_ptr<LS50::TSprite>& root);
  // Removes every sprite from the root.
  ~TFXScene();
  TFXScene(const TFXScene&) = delete;
  TFXScene& operator=(const TFXScene&) = delete;

  // The entry of that name; an existing one is returned unchanged.
  boost::shared_ptr<LS50::TSprite> CreateParticle(const LS50::str& name, const LS50::str& file, float x, float y,
                                                  int layer, int flags);
  boost::shared_ptr<LS50::TSprite> GetParticle(const LS50::str& name) const;
  bool RemoveParticle(const LS50::str& name);
  void HideParticles();
  void ShowParticles();
  void StopParticles() { bRunning = false; }
  void StartParticles() { bRunning = true; }
  bool IsRunning() const { return bRunning; }
  void Clear();
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);
  size_t GetCount() const { return mParticles.size(); }

 private:
  struct TEntry {
    LS50::str file;
    boost::shared_ptr<LS50::TSprite> sprite;
  };
  LS50::TWindow* mOwner;
  boost::shared_ptr<LS50::TSprite> mRoot;
  std::map<LS50::str, TEntry> mParticles;
  bool bRunning = true;
};
