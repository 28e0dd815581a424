/*
 * Computes a text expression in two passes. Tokenise splits it into numbers, names, operators and
 * brackets; Reduce then shrinks a copy of that list, first replacing functions, t and bracket
 * groups, calling itself for what the brackets hold, then applying operators level by level.
 * Format writes each result as text and ReadNumber reads it back, so the two must agree on the
 * notation. A failure noted in sParseError stops the reduction and makes Evaluate return 0.
 */
#include "tasks/expression_parser.h"

#include <cmath>
#include <cstdio>
#include <string>

using LS50::str;

namespace {
const char* const kEmpty = "Пустое выражение не допустимо";
const char* const kBrackets = "Неправильное количество скобок. Не удалось выделить выражение внутри скобок.";
const char* const kBadOperation = "Не правильно задана операция: '";
const char* const kIrreducible = "Выражение не поддается вычислению: ";

double Power(double a, double b) { return std::pow(a, b); }
double Multiply(double a, double b) { return a * b; }
double Divide(double a, double b) { return a / b; }
double Add(double a, double b) { return a + b; }
double Subtract(double a, double b) { return a - b; }

// Whether the character code is one of the (ASCII) characters of a class.
bool InClass(unsigned c, const str& chars) {
  for (int i = 0; i < chars.Length(); ++i)
    if (chars.GetChar(i) == c) return true;
  return false;
}

void AppendChar(std::string& out, unsigned c) {
  // Only ASCII characters reach tokens: every class is ASCII.
  out.push_back(static_cast<char>(c));
}
}  // namespace

TExpressionParser::TExpressionParser()
    : mOpen("("),
      mClose(")"),
      mPoint(","),
      mDigits("0123456789"),
      mLetters("abcdefghijklmnopqrstuvwxyz_"),
      mOperators("*/+-!@#$%^&*") {
  AddFunction("sin", [](double x) { return std::sin(x); });
  AddFunction("cos", [](double x) { return std::cos(x); });
  AddFunction("tan", [](double x) { return std::tan(x); });
  AddFunction("atan", [](double x) { return std::atan(x); });
  // Lower numbers bind first, and operators of one level run left to right: 8-2+1 is 7 and 2^3^2
  // is 64.
  AddOperation("^", Power, 0);
  AddOperation("*", Multiply, 1);
  AddOperation("/", Divide, 1);
  AddOperation("+", Add, 2);
  AddOperation("-", Subtract, 2);
}

bool TExpressionParser::AddFunction(const str& name, TFunction function) {
  if (FindFunction(name)) return false;
  mFunctions.push_back({name, function});
  return true;
}

bool TExpressionParser::AddOperation(const str& name, TOperation operation, int priority) {
  // The cast turns a negative priority into a huge one, so one test refuses both ends. Reduce
  // visits only levels 0 to 2; an operation of another level would never run.
  if (static_cast<unsigned>(priority) > 2 || FindOperation(name)) return false;
  mOperations.push_back({name, operation, priority});
  return true;
}

bool TExpressionParser::SetBrackets(const str& open, const str& close) {
  // Equal brackets are refused because FindGroup tests for the closing one first and would never
  // see a group open. Tokenise uses only the first character of each, while Reduce compares the
  // whole string, so each has to be a single ASCII character.
  if (open == close) return false;
  mOpen = open;
  mClose = close;
  return true;
}

const TExpressionParser::Functions* TExpressionParser::FindFunction(const str& name) const {
  for (const Functions& f : mFunctions)
    if (f.name == name) return &f;
  return nullptr;
}

const TExpressionParser::Operations* TExpressionParser::FindOperation(const str& name) const {
  for (const Operations& o : mOperations)
    if (o.name == name) return &o;
  return nullptr;
}

void TExpressionParser::Fail(sParseError& error, const str& message, const str& reason, int position) {
  error.bFailed = true;
  error.mMessage = message;
  error.mReason = reason;
  // The first position is kept, so the place noted deepest in nested brackets survives the outer
  // calls. It is a token index in the list being reduced at that depth, not a character offset.
  if (position >= 0 && error.mPosition < 0) error.mPosition = position;
}

str TExpressionParser::Format(double value, sParseError& error) const {
  // Six decimals limit the precision: 1/3*3 gives 0.999999, not 1. An infinite result reads back
  // as 0, so 1/0+2 gives 2 with bNotFinite set.
  if (!std::isfinite(value)) error.bNotFinite = true;
  char text[400];
  std::snprintf(text, sizeof text, "%.6f", value);
  return str(text);
}

double TExpressionParser::ReadNumber(const str& token) {
  // The longest prefix in plain decimal notation; "inf", "nan" and names
  // read as 0.
  const char* p = token.c_str();
  std::string prefix;
  if (*p == '-' || *p == '+') prefix.push_back(*p++);
  bool digits = false;
  while (*p >= '0' && *p <= '9') prefix.push_back(*p++), digits = true;
  if (*p == '.') {
    prefix.push_back(*p++);
    while (*p >= '0' && *p <= '9') prefix.push_back(*p++), digits = true;
  }
  if (!digits) return 0;
  return static_cast<float>(std::strtod(prefix.c_str(), nullptr));
}

void TExpressionParser::Tokenise(const str& expression) {
  mTokens.clear();
  unsigned point = mPoint.Length() ? mPoint.GetChar(0) : 0;
  unsigned open = mOpen.Length() ? mOpen.GetChar(0) : 0;
  unsigned close = mClose.Length() ? mClose.GetChar(0) : 0;
  int length = expression.Length();
  int i = 0;
  while (i < length) {
    unsigned c = expression.GetChar(i);
    std::string token;
    if (InClass(c, mDigits)) {
      // With the default point "1,5" is one token, while "1.5" becomes 1 and 5, as the dot is
      // skipped, and then fails for want of an operator.
      while (i < length && (InClass(expression.GetChar(i), mDigits) || expression.GetChar(i) == point))
        AppendChar(token, expression.GetChar(i++));
    } else if (InClass(c, mLetters)) {
      AppendChar(token, c);
      ++i;
      while (i < length && (InClass(expression.GetChar(i), mLetters) || InClass(expression.GetChar(i), mDigits)))
        AppendChar(token, expression.GetChar(i++));
    } else if (InClass(c, mOperators)) {
      while (i < length && InClass(expression.GetChar(i), mOperators)) AppendChar(token, expression.GetChar(i++));
    } else if (c == open || c == close) {
      AppendChar(token, c);
      ++i;
    } else {
      // Blanks, capitals, a leading decimal point and everything else.
      ++i;
      continue;
    }
    // Numbers are read with '.': a number written with another configured
    // point would otherwise read only up to that point (wrong result).
    if (point && point != '.' && InClass(c, mDigits))
      for (char& ch : token)
        if (static_cast<unsigned char>(ch) == point) ch = '.';
    mTokens.push_back(str(token.c_str()));
  }
}

bool TExpressionParser::FindGroup(const std::vector<str>& tokens, size_t from, size_t& start, size_t& count) const {
  int depth = 0;
  start = 0;
  count = 0;
  for (size_t i = from; i < tokens.size(); ++i) {
    const str& token = tokens[i];
    // The closing bracket is tested before counting and the opening one after it, so count leaves
    // out the outer pair but includes inner ones: "(1+(2))" gives start 1, count 5. A closing
    // bracket met before any opening one gives an empty group, which Reduce refuses.
    if (token == mClose) {
      if (depth > 0) --depth;
      if (depth == 0) return true;
    }
    if (depth > 0) ++count;
    if (token == mOpen) {
      if (depth == 0) {
        start = i + 1;
        count = 0;
      }
      ++depth;
    }
  }
  return false;
}

bool TExpressionParser::ReduceGroup(std::vector<str>& tokens, size_t i, size_t brackets, int failPosition,
                                    sParseError& error, double& value) {
  size_t start, count;
  if (!FindGroup(tokens, i, start, count)) {
    Fail(error, kBrackets, "a bracket is not closed", static_cast<int>(i));
    return false;
  }
  std::vector<str> group(tokens.begin() + start, tokens.begin() + start + count);
  value = Reduce(group, error);
  if (error.bFailed) {
    if (error.mPosition < 0) error.mPosition = failPosition;
    return false;
  }
  // Token i is left for the caller to overwrite. For sin(t) at i = 0, count 1 and brackets 2
  // remove tokens 1 to 3; for a plain group, i is the opening bracket itself, so only the closing
  // one is extra.
  tokens.erase(tokens.begin() + i + 1, tokens.begin() + std::min(tokens.size(), i + 1 + count + brackets));
  return true;
}

double TExpressionParser::Reduce(std::vector<str>& tokens, sParseError& error) {
  if (error.bFailed) return 0;
  if (tokens.empty()) {
    Fail(error, kEmpty, "nothing to evaluate", -1);
    return 0;
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (const Functions* function = FindFunction(tokens[i])) {
      // The name, its brackets and what they hold become the result.
      double value;
      if (!ReduceGroup(tokens, i, 2, static_cast<int>(i + 1), error, value)) return 0;
      tokens[i] = Format(function->function(value), error);
    } else if (tokens[i] == "t") {
      tokens[i] = Format(mVariable, error);
    }
    if (tokens[i] == mOpen) {
      double value;
      if (!ReduceGroup(tokens, i, 1, static_cast<int>(i), error, value)) return 0;
      tokens[i] = Format(value, error);
    }
  }
  for (int priority = 0; priority <= 2; ++priority) {
    size_t j = 0;
    while (j < tokens.size()) {
      const Operations* operation = FindOperation(tokens[j]);
      if (!operation || operation->priority != priority) {
        ++j;
        continue;
      }
      // There are no unary operators: a leading minus has no left value and fails, so -2 has to be
      // written 0-2.
      if (j == 0 || j + 1 == tokens.size()) {
        Fail(error, str(kBadOperation) + operation->name + "'",
             "the operation '" + operation->name + "' lacks a value on one side", -1);
        return 0;
      }
      double result = operation->operation(ReadNumber(tokens[j - 1]), ReadNumber(tokens[j + 1]));
      // The result takes the left value's place and j stays, now on the next operator, which gives
      // the left to right order. In 2+3*4 level 1 leaves 2 + 12, and level 2 gives 14.
      tokens[j - 1] = Format(result, error);
      tokens.erase(tokens.begin() + j, tokens.begin() + j + 2);
    }
  }
  if (tokens.size() == 1) return ReadNumber(tokens[0]);
  str rest;
  for (const str& token : tokens) rest = rest + " " + token;
  Fail(error, str(kIrreducible) + rest, "values are left without an operation between them:" + rest, -1);
  return 0;
}

double TExpressionParser::Evaluate(const str& expression, sParseError& error, float t) {
  mVariable = t;
  Tokenise(expression);
  // Reduce consumes its list, so it gets a copy. The caller's error has to be fresh: Reduce does
  // nothing when bFailed is already set.
  std::vector<str> tokens = mTokens;
  double value = Reduce(tokens, error);
  return error.bFailed ? 0 : value;
}
