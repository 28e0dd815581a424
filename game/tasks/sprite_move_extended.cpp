#include "tasks/sprite_move_extended.h"

#include <cmath>

#include "core/base/str.h"
#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;
using LS50::str;
using namespace TaskUtil;

namespace {
double Power(double a, double b) { return std::pow(a, b); }
double Multiply(double a, double b) { return a * b; }
double Divide(double a, double b) { return a / b; }
double Add(double a, double b) { return a + b; }
double Subtract(double a, double b) { return a - b; }

// A path written as a plain number ("0", "-20") reaches the parameters as a
// number, which as text would read empty and put that axis at 0 whatever the
// number: its text is that number's.
str EquationText(const TLuaTableWrapper* equation, const char* key) {
  if (!equation) return str();
  if (equation->GetStr(key).ByteLength() > 0) return equation->GetStr(key);
  const double none = std::nan("");
  const double number = equation->GetDouble(key, none);
  return std::isnan(number) ? str() : str::Printf("%.6f", number);
}
}  // namespace

void TSpriteMoveExtended::Read(bool restoring) {
  mSprite = GetSprite();
  mDuration = mParams->GetReal("dur", 1);
  mSpeed = mParams->GetReal("speed", 1);
  mTimer = 0;
  const TLuaTableWrapper* equation = mParams->FindChild("equation");
  mExpression[0] = EquationText(equation, "1");
  mExpression[1] = EquationText(equation, "2");

  mParser.reset(new TExpressionParser);
  mParser->ClearFunctions();
  mParser->AddFunction("cos", [](double x) { return std::cos(x); });
  mParser->AddFunction("atan", [](double x) { return std::atan(x); });
  mParser->AddFunction("tan", [](double x) { return std::tan(x); });
  mParser->AddFunction("sin", [](double x) { return std::sin(x); });
  mParser->AddFunction("acos", [](double x) { return std::acos(x); });
  mParser->AddFunction("asin", [](double x) { return std::asin(x); });
  mParser->SetDecimalPoint(".");
  mParser->SetBrackets("(", ")");
  mParser->SetVariable(0);
  mParser->ClearOperations();
  mParser->AddOperation("^", Power, 0);
  mParser->AddOperation("*", Multiply, 1);
  mParser->AddOperation("/", Divide, 1);
  mParser->AddOperation("+", Add, 2);
  mParser->AddOperation("-", Subtract, 2);
  for (int axis = 0; axis < 2; ++axis) bUsable[axis] = Check(mExpression[axis]);

  TVec2 here = GetPosition(*mSprite);
  if (restoring) {
    mStart = LS50::TVec3(mParams->GetReal("start_pos_x", here.x), mParams->GetReal("start_pos_y", here.y), 1);
    mTimer = mParams->GetReal("timer", 0);
  } else {
    mStart = LS50::TVec3(here.x, here.y, 1);
    mParams->SetReal("start_pos_x", here.x);
    mParams->SetReal("start_pos_y", here.y);
  }
  mCurrent = mStart;
}

bool TSpriteMoveExtended::Check(const str& expression) {
  sParseError error;
  mParser->Evaluate(expression, error, 0);
  if (!error.bFailed) return true;
  LS50::Trace(str::Printf("SpriteMoveExtended: expression '%s' refused (%s); that axis stays where it starts",
                          expression.c_str(), error.mReason.c_str()));
  return false;
}

void TSpriteMoveExtended::SaveProgress() { mParams->SetReal("timer", mTimer); }

bool TSpriteMoveExtended::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  mTimer += StepSeconds(now, mPrevTime);
  mPrevTime = now;
  bool end = false;
  if (mDuration <= mTimer) {
    mTimer = mDuration;
    end = true;
  }
  for (int axis = 0; axis < 2; ++axis) {
    if (!bUsable[axis]) {
      mValue[axis] = 0;
      continue;
    }
    sParseError error;
    double value = mParser->Evaluate(mExpression[axis], error, mTimer);
    if (error.bNotFinite || !std::isfinite(value)) {
      // A division by zero or the like: that step reads 0 where the
      // reduction goes on with it (10/(t-1)+5 gives 5 at t = 1), only
      // that frame, and the move goes on; said once per axis. An overflow
      // read back as infinite is set to 0, not thrown to an infinite place.
      if (!bPoleLogged[axis])
        LS50::Trace(str::Printf("SpriteMoveExtended: expression '%s' has no finite value at t = %.3f; 0 is used",
                                mExpression[axis].c_str(), mTimer));
      bPoleLogged[axis] = true;
      if (!std::isfinite(value)) value = 0;
    }
    mValue[axis] = static_cast<float>(value);
  }
  mCurrent = mStart + LS50::TVec3(mSpeed * mValue[0], mSpeed * mValue[1], 0);
  SetPosition(*mSprite, TVec2(mCurrent.x, mCurrent.y));
  return !end;
}
