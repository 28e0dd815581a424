#pragma once
// Makes the scene twinkle now and then at places that matter: every few
// seconds it picks a shine and hands it to the scripts ("Shine1"). Shown
// only for players in game mode 0; the cycle runs for everyone. The display
// creates, updates and saves it beside the hint system.

#include <memory>

#include "core/base/str.h"
#include "scene/shine_db.h"

class THintWorld;
class TShineDB;
class TShineItem;
class TiXmlElement;

class TShineSystem : public TShinePermission {
 public:
  // world: not owned; null uses the running game's.
  TShineSystem(THintWorld* world, int gameMode);
  ~TShineSystem();
  TShineSystem(const TShineSystem&) = delete;
  TShineSystem& operator=(const TShineSystem&) = delete;

  void Update(float seconds);
  // Entering a scene: its custom shines come first, 10 s apart, the first
  // 9 s after entering.
  void SetCurrentLevel(const LS50::str& scene);
  void SetCurrentCard(const LS50::str& card, bool open);
  void DisableCardShine(const LS50::str& card, const LS50::str& shine);
  void EnableShine(const LS50::str& name, bool active);
  void RemoveLevel(const LS50::str& scene);
  bool IsShineAllowed(const LS50::str& card, const LS50::str& shine) override;
  // Switching shines on is kept to game mode 0.
  void SetActive(bool active);
  bool IsActive() const { return mActive; }

  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  TShineDB* GetDB() const { return mDB.get(); }
  TShineItem* GetCurrentShine() const { return mCurrentShine; }

 private:
  THintWorld* World() const;
  TShineItem* ChooseNextShine();
  void Show(const TShineItem& shine);

  float mTimer = 0;
  float mDelay = 10.0f;
  int mGameMode;
  bool mActive;
  std::unique_ptr<TShineDB> mDB;
  THintWorld* mWorld;
  TShineItem* mCurrentShine = nullptr;
  bool bEntering = false;
};
