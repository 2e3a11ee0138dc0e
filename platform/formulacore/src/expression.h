// Formulas: a hand-written recursive-descent parser (the grammar is in formulacore.h) that
// compiles a text into a postfix program, and an evaluator that runs a program over a value
// stack, without recursion. Names are kept as written; the table resolves them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace formulacore {

enum class Builtin : std::uint8_t { Abs, Atn, Cos, Exp, Fix, Int, Log, Rnd, Sgn, Sin, Sqr, Tan };

struct Op {
  enum class Kind : std::uint8_t { Number, Name, Negate, Add, Subtract, Multiply, Divide, Power, Call, ModuleCall };
  Kind kind;
  Builtin builtin = Builtin::Abs;
  std::int32_t index = 0;  // Name: the name's index; ModuleCall: the argument count
  double number = 0;
};

// Where a name stands in the text (for renames).
struct NameSpan {
  size_t start;
  size_t length;
  std::int32_t index;
};

struct Program {
  std::vector<Op> code;
  std::vector<std::wstring> names;  // each name once (the first spelling met)
  std::vector<NameSpan> spans;
  bool link = false;  // the formula is "@name"
};

// Compiles text; S_OK or the status that refuses it (program untouched then).
HRESULT Compile(std::wstring_view text, Program& program);
// FML_E_BADTEXT for NUL characters or code points that are no UTF-16 text.
HRESULT CheckText(std::wstring_view text);
// Whether a name follows the naming rules.
bool IsValidName(std::wstring_view name);
// Compares names ignoring case.
bool SameName(std::wstring_view a, std::wstring_view b);
std::wstring FoldName(std::wstring_view name);
// The text with every span of a name whose index is in renamed written as newName.
std::wstring RewriteNames(const std::wstring& text, const Program& program, const std::vector<bool>& renamed,
                          const std::wstring& newName);

// The sequence of RND: BASIC's linear congruential generator on 24 bits.
struct RandomState {
  std::uint32_t seed = 327680;
  double last = 0;
};

// Runs program with values[i] the value of names[i]; S_OK and *result, or the failing status.
HRESULT Evaluate(const Program& program, const double* values, RandomState& random, double* result);

}  // namespace formulacore
