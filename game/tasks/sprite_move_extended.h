#pragma once
// Moves a sprite along a path that a script writes as two expressions of
// the elapsed time t: position = start + speed * (x(t), y(t)).

#include <memory>

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/expression_parser.h"
#include "tasks/task_base.h"

class TSpriteMoveExtended : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;
  // Checks an expression once; a malformed one is logged (else a bad path
  // fails unseen) and its axis stays at the start, as failing each frame would.
  bool Check(const LS50::str& expression);

  float mDuration = 1;
  float mTimer = 0;
  LS50::TVec3 mStart, mCurrent;
  LS50::str mExpression[2];
  bool bUsable[2] = {false, false};
  float mValue[2] = {0, 0};
  // A pole of the path has been logged for that axis.
  bool bPoleLogged[2] = {false, false};
  float mSpeed = 1;
  std::unique_ptr<TExpressionParser> mParser;
};
