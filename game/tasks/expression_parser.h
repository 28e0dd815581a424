#pragma once
// A small evaluator of arithmetic expressions in one variable "t", for paths
// that scripts write as text: numbers, brackets, registered functions and
// binary operations in three priority levels. The token list is reduced
// step by step, every intermediate result written back into it as text with
// six decimals, as the paths written for it expect.

#include <vector>

#include "core/base/str.h"

struct sParseError {
  int mPosition = -1;
  bool bFailed = false;
  LS50::str mMessage;
  // The same failure said in English, for the log.
  LS50::str mReason;
  // Set when an operation or function gave an infinite or NaN result
  // (division by zero, a root of a negative number); the value is then 0.
  bool bNotFinite = false;
};

class TExpressionParser {
 public:
  typedef double (*TFunction)(double);
  typedef double (*TOperation)(double, double);

  TExpressionParser();

  double Evaluate(const LS50::str& expression, sParseError& error, float t);

  bool AddFunction(const LS50::str& name, TFunction function);
  bool AddOperation(const LS50::str& name, TOperation operation, int priority);
  bool SetBrackets(const LS50::str& open, const LS50::str& close);
  void SetDecimalPoint(const LS50::str& point) { mPoint = point; }
  void SetVariable(float value) { mVariable = value; }
  void ClearFunctions() { mFunctions.clear(); }
  void ClearOperations() { mOperations.clear(); }

 private:
  struct Functions {
    LS50::str name;
    TFunction function;
  };
  struct Operations {
    LS50::str name;
    TOperation operation;
    int priority;
  };

  void Tokenise(const LS50::str& expression);
  double Reduce(std::vector<LS50::str>& tokens, sParseError& error);
  // Reduces the bracket group found from token i into `value` and removes
  // the group and `brackets` more tokens after i; false on a failure.
  bool ReduceGroup(std::vector<LS50::str>& tokens, size_t i, size_t brackets, int failPosition, sParseError& error,
                   double& value);
  // The tokens between the first opening bracket from `from` and its
  // closing one; false when none closes.
  bool FindGroup(const std::vector<LS50::str>& tokens, size_t from, size_t& start, size_t& count) const;
  const Functions* FindFunction(const LS50::str& name) const;
  const Operations* FindOperation(const LS50::str& name) const;
  LS50::str Format(double value, sParseError& error) const;
  static double ReadNumber(const LS50::str& token);
  static void Fail(sParseError& error, const LS50::str& message, const LS50::str& reason, int position);

  std::vector<Functions> mFunctions;
  std::vector<Operations> mOperations;
  std::vector<LS50::str> mTokens;
  LS50::str mOpen, mClose, mPoint, mDigits, mLetters, mOperators;
  float mVariable = 0;
};
