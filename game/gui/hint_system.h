#pragma once
// The hint controller of the heads-up display: owns the hint database and
// the recharge of the hint corner, answers a hint request by handing the
// chosen hint to the scripts ("ButterflyHint1"/"ButterflyHint2"), carries
// script changes to the database and saves its state. The display creates
// it, updates it every frame (also in puzzle mode, so the bar recharges),
// draws it, passes it clicks of the hint corner and saves it under its "Gui"
// element. The hint corner's button and bar are sprite trees under the
// system's root sprite.

#include <memory>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"
#include "scene/hint_db.h"

class TButterflyIndicator;
class THintButton;
class THintDB;
class THintWorld;
class TiXmlElement;
namespace LS50 {
struct TPoint;
}

class THintSystem : public THintPermission {
 public:
  // world: not owned; null uses the running game's.
  explicit THintSystem(THintWorld* world);
  ~THintSystem();
  THintSystem(const THintSystem&) = delete;
  THintSystem& operator=(const THintSystem&) = delete;

  // True when a hint was given. Nothing to give keeps the charge.
  bool UseHint();
  // The button, then the indicator.
  void Update(float seconds);
  // The root sprite at the position, with its tree.
  void Draw();
  // A click on the ready hint corner asks for a hint; a given hint empties
  // the bar. True when the click was taken.
  bool OnMouseDown(const LS50::TPoint& point);
  bool OnMouseUp(const LS50::TPoint&) { return false; }
  // Hover over the ready button raises the glow; true over it.
  bool OnMouseMove(const LS50::TPoint& point);

  bool IsHintAllowed(const LS50::str& card, const LS50::str& hint) override;
  void SetCurrentLevel(const LS50::str& scene);
  void SetCurrentCard(const LS50::str& card, bool open);
  void RemoveLevel(const LS50::str& scene);
  void DisableCardHint(const LS50::str& card, const LS50::str& hint);
  void EnableHint(const LS50::str& name, bool active);
  void SetActive(bool active) { mActive = active; }
  bool IsActive() const { return mActive; }

  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  THintDB* GetDB() const { return mDB.get(); }
  THintButton* GetHintButton() const { return mHintButton.get(); }
  TButterflyIndicator* GetIndicator() const { return mIndicator.get(); }
  const LS50::TSpritePtr& GetSprite() const { return mRoot; }

 private:
  THintWorld* World() const;

  bool mActive = true;
  std::unique_ptr<THintDB> mDB;
  LS50::TSpritePtr mRoot;
  std::unique_ptr<THintButton> mHintButton;
  std::unique_ptr<TButterflyIndicator> mIndicator;
  // Stands for the display, the chapter and the open puzzle's frame: the
  // frame's folder lies above this one, which may not include it (layer check).
  THintWorld* mWorld;

 public:
  // Where the display draws the hint corner (it slides with the display).
  LS50::TVec3 mPosition{0, 0, 1};
};
