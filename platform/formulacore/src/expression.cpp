/*
 * Turns formula text into a list of postfix operations and runs that list over a stack of doubles.
 * Compile checks the text and hands it to Parser, whose methods share one cursor, pos_, and emit
 * each operation after its operands. Names become indexes into Program::names, so Evaluate needs
 * its values array in that same order. RewriteNames uses the spans noted during parsing to change
 * names while leaving the rest of the text as written. RND alone carries state from one evaluation
 * to the next, in the caller's RandomState.
 */
#include "expression.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <utility>

#include "basekit/units.h"
#include "formulacore/formulacore.h"

namespace formulacore {

namespace {

struct BuiltinName {
  const wchar_t* name;
  Builtin builtin;
};
constexpr BuiltinName kBuiltins[] = {
    {L"ABS", Builtin::Abs}, {L"ATN", Builtin::Atn}, {L"COS", Builtin::Cos}, {L"EXP", Builtin::Exp},
    {L"FIX", Builtin::Fix}, {L"INT", Builtin::Int}, {L"LOG", Builtin::Log}, {L"RND", Builtin::Rnd},
    {L"SGN", Builtin::Sgn}, {L"SIN", Builtin::Sin}, {L"SQR", Builtin::Sqr}, {L"TAN", Builtin::Tan},
};

bool IsNameStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsNameChar(wchar_t c) { return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'_'; }
// Unit words may also hold the degree sign and the superscript two, which names may not.
bool IsUnitChar(wchar_t c) { return IsNameChar(c) || c == L'\u00B0' || c == L'\u00B2'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A number's unit word in database units per unit, for any unit type; 0 when it is none.
double UnitFactor(const std::wstring& word) {
  const int types[] = {UOM_TYPE_LENGTH, UOM_TYPE_ANGLE, UOM_TYPE_AREA};
  // The word is parsed as the quantity "1 word", so the parsed value is itself the factor. The
  // first type to accept it wins, in the order of the list.
  std::wstring text = L"1 " + word;
  for (int type : types) {
    double value = 0;
    if (ParseUnit(type, 0, text.c_str(), &value)) return value;
  }
  return 0;
}

class Parser {
 public:
  // Keeps a view and a reference, so the text and the program must outlive the parser.
  Parser(std::wstring_view text, Program& program) : text_(text), program_(program) {}

  // "@" selects the link form only as the first character after blanks. Any other formula must use
  // up the whole text: "2 3" parses the 2, then fails because the 3 is left over.
  HRESULT Run() {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == L'@') return Link();
    HRESULT hr = Expression(0);
    if (FAILED(hr)) return hr;
    Skip();
    return pos_ == text_.size() ? S_OK : FML_E_SYNTAX;
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == L' ' || text_[pos_] == L'\t')) ++pos_;
  }
  // Skips blanks even when the character does not match, so the cursor may move on a false result
  // too.
  bool Eat(wchar_t c) {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Emit(Op::Kind kind) { program_.code.push_back(Op{kind}); }

  HRESULT Link() {
    ++pos_;
    Skip();
    // Taken after "@" and any blanks, so the span covers the name alone and a rename keeps the
    // "@".
    size_t start = pos_;
    std::wstring name;
    HRESULT hr = Name(&name);
    if (FAILED(hr)) return hr;
    if (name.find(L'.') != std::wstring::npos) return FML_E_BADNAME;
    Skip();
    if (pos_ != text_.size()) return FML_E_SYNTAX;
    EmitName(name, start);
    program_.link = true;
    return S_OK;
  }

  // One level of left-associative operators: operands that operand parses, joined by any of
  // the operators given, each emitted after its right operand.
  using Operators = std::initializer_list<std::pair<wchar_t, Op::Kind>>;
  // Emitting right after each right operand is what makes the operators left-associative: 7-2-1
  // becomes 7 2 Subtract 1 Subtract, which gives 4.
  HRESULT Joined(int depth, HRESULT (Parser::*operand)(int), Operators operators) {
    HRESULT hr = (this->*operand)(depth);
    while (SUCCEEDED(hr)) {
      auto it = std::find_if(operators.begin(), operators.end(), [this](const auto& op) { return Eat(op.first); });
      if (it == operators.end()) break;
      if (SUCCEEDED(hr = (this->*operand)(depth))) Emit(it->second);
    }
    return hr;
  }
  HRESULT Expression(int depth) {
    // Depth grows by one for each parenthesis, argument list and exponent, which bounds the
    // parser's recursion on hostile or deeply nested text.
    if (depth > kFmlMaxDepth) return FML_E_TOODEEP;
    return Joined(depth, &Parser::Term, {{L'+', Op::Kind::Add}, {L'-', Op::Kind::Subtract}});
  }
  HRESULT Term(int depth) {
    return Joined(depth, &Parser::Factor, {{L'*', Op::Kind::Multiply}, {L'/', Op::Kind::Divide}});
  }
  // Negation binds looser than "^" (-2^2 is -4) and a power's exponent may be negated.
  HRESULT Factor(int depth) {
    // Signs are folded in a loop instead of by recursion: "--3" flips negate twice and emits no
    // Negate. Their number has the same limit as the depth.
    int signs = 0;
    bool negate = false;
    for (;;) {
      if (Eat(L'-')) negate = !negate;
      else if (!Eat(L'+')) break;
      if (++signs > kFmlMaxDepth) return FML_E_TOODEEP;
    }
    HRESULT hr = Primary(depth);
    if (SUCCEEDED(hr) && Eat(L'^')) {
      if (depth + 1 > kFmlMaxDepth) return FML_E_TOODEEP;
      // Reading the exponent with Factor makes "^" right-associative: 2^3^2 becomes 2 3 2 Power
      // Power, which is 2^9 = 512.
      if (SUCCEEDED(hr = Factor(depth + 1))) Emit(Op::Kind::Power);
    }
    if (SUCCEEDED(hr) && negate) Emit(Op::Kind::Negate);
    return hr;
  }
  HRESULT Primary(int depth) {
    Skip();
    if (pos_ >= text_.size()) return FML_E_SYNTAX;
    wchar_t c = text_[pos_];
    if (c == L'(') {
      ++pos_;
      if (depth + 1 > kFmlMaxDepth) return FML_E_TOODEEP;
      HRESULT hr = Expression(depth + 1);
      if (FAILED(hr)) return hr;
      return Eat(L')') ? S_OK : FML_E_SYNTAX;
    }
    if (IsDigit(c) || c == L'.') return Number();
    if (IsNameStart(c)) return NameOrCall(depth);
    return FML_E_SYNTAX;
  }

  // Gathers digits and dots loosely and leaves the judgement to wcstod, which must consume
  // everything gathered: "1.2.3" is taken whole, wcstod stops at the second dot, and the number is
  // refused.
  HRESULT Number() {
    size_t start = pos_;
    while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == L'.')) ++pos_;
    if (pos_ < text_.size() && (text_[pos_] == L'e' || text_[pos_] == L'E')) {
      size_t mark = pos_++;
      if (pos_ < text_.size() && (text_[pos_] == L'+' || text_[pos_] == L'-')) ++pos_;
      if (pos_ < text_.size() && IsDigit(text_[pos_])) {
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      } else {
        pos_ = mark;  // an "e" that starts a unit word
      }
    }
    std::wstring digits(text_.substr(start, pos_ - start));
    wchar_t* end = nullptr;
    errno = 0;
    double value = std::wcstod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size()) return FML_E_SYNTAX;
    // A number too large for a double, such as 1e999, is refused here instead of entering the
    // program as infinity.
    if (errno == ERANGE || !std::isfinite(value)) return FML_E_NOTFINITE;
    Skip();
    // Blanks may stand between number and unit. A digit may not start the unit word but may follow
    // within it.
    if (pos_ < text_.size() && IsUnitChar(text_[pos_]) && !IsDigit(text_[pos_])) {
      size_t unitStart = pos_;
      while (pos_ < text_.size() && IsUnitChar(text_[pos_])) ++pos_;
      double factor = UnitFactor(std::wstring(text_.substr(unitStart, pos_ - unitStart)));
      if (factor == 0) return FML_E_SYNTAX;
      // The unit is applied while compiling, so the program holds database units and Evaluate
      // knows nothing of units.
      value *= factor;
      if (!std::isfinite(value)) return FML_E_NOTFINITE;
    }
    // Builtin::Abs only fills the field here and in the Name and ModuleCall operations; Evaluate
    // reads it for Call alone.
    program_.code.push_back(Op{Op::Kind::Number, Builtin::Abs, 0, value});
    return S_OK;
  }

  // A name, with dots between its parts.
  HRESULT Name(std::wstring* name) {
    if (pos_ >= text_.size() || !IsNameStart(text_[pos_])) return FML_E_SYNTAX;
    size_t start = pos_;
    for (;;) {
      while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
      // A dot joins two parts only when a letter follows it. In "a." the dot stays unread and the
      // caller refuses it.
      if (pos_ + 1 < text_.size() && text_[pos_] == L'.' && IsNameStart(text_[pos_ + 1])) {
        ++pos_;
        continue;
      }
      break;
    }
    if (pos_ - start > kFmlMaxNameLength) return FML_E_BADNAME;
    *name = std::wstring(text_.substr(start, pos_ - start));
    return S_OK;
  }

  // The "(" after the name decides between call and variable, so a builtin's name without one is
  // an ordinary variable name. A dotted name is accepted only as a call.
  HRESULT NameOrCall(int depth) {
    size_t start = pos_;
    std::wstring name;
    HRESULT hr = Name(&name);
    if (FAILED(hr)) return hr;
    if (!Eat(L'(')) {
      if (name.find(L'.') != std::wstring::npos) return FML_E_UNKNOWNNAME;
      EmitName(name, start);
      return S_OK;
    }
    if (depth + 1 > kFmlMaxDepth) return FML_E_TOODEEP;
    int count = 0;
    if (!Eat(L')')) {
      // Arguments are emitted as they are parsed, so the call's operation comes after them. A
      // trailing comma fails, since Expression finds no operand before the ")".
      do {
        if (FAILED(hr = Expression(depth + 1))) return hr;
        ++count;
      } while (Eat(L','));
      if (!Eat(L')')) return FML_E_SYNTAX;
    }
    if (name.find(L'.') != std::wstring::npos) {
      // Module calls compile with any number of arguments, but Evaluate answers them with
      // FML_E_CANNOTEVALUATE.
      program_.code.push_back(Op{Op::Kind::ModuleCall, Builtin::Abs, count});
      return S_OK;
    }
    for (const BuiltinName& builtin : kBuiltins) {
      if (SameName(name, builtin.name)) {
        if (count != 1) return FML_E_ARGUMENTS;
        program_.code.push_back(Op{Op::Kind::Call, builtin.builtin});
        return S_OK;
      }
    }
    return FML_E_UNKNOWNNAME;
  }

  // Adds a name once but a span for each place it stands: "a+A" yields the one name "a" and two
  // spans, both with index 0.
  void EmitName(const std::wstring& name, size_t start) {
    std::int32_t index = 0;
    while (index < static_cast<std::int32_t>(program_.names.size()) && !SameName(program_.names[index], name)) ++index;
    if (index == static_cast<std::int32_t>(program_.names.size())) program_.names.push_back(name);
    program_.spans.push_back(NameSpan{start, name.size(), index});
    program_.code.push_back(Op{Op::Kind::Name, Builtin::Abs, index});
  }

  std::wstring_view text_;
  Program& program_;
  size_t pos_ = 0;
};

// A negative argument reseeds before stepping, so the same negative value always gives the same
// number. Zero repeats the last number without stepping, and a positive argument takes the next
// one.
double NextRandom(RandomState& random, double argument) {
  if (argument < 0) {
    random.seed = static_cast<std::uint32_t>(std::fabs(argument) * 65536.0) & 0xFFFFFF;
  } else if (argument == 0) {
    return random.last;
  }
  // Unsigned wrap at 32 bits does no harm, as only the low 24 bits are kept. Dividing by 2^24 puts
  // the result in [0, 1): for -1 the seed is 65536, the step gives 0xC09EC3, and the result is
  // about 0.752.
  random.seed = (random.seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
  random.last = random.seed / 16777216.0;
  return random.last;
}

// The argument comes by value, so result may point at the stack slot it was read from. FIX cuts
// toward zero and INT goes down: -2.5 gives -2 and -3. The closing test catches overflow, as in
// EXP(1000).
HRESULT Apply(Builtin builtin, double x, RandomState& random, double* result) {
  switch (builtin) {
    case Builtin::Abs: *result = std::fabs(x); break;
    case Builtin::Atn: *result = std::atan(x); break;
    case Builtin::Cos: *result = std::cos(x); break;
    case Builtin::Exp: *result = std::exp(x); break;
    case Builtin::Fix: *result = std::trunc(x); break;
    case Builtin::Int: *result = std::floor(x); break;
    case Builtin::Log:
      if (x <= 0) return FML_E_NOTFINITE;
      *result = std::log(x);
      break;
    case Builtin::Rnd: *result = NextRandom(random, x); break;
    case Builtin::Sgn: *result = x > 0 ? 1 : x < 0 ? -1 : 0; break;
    case Builtin::Sin: *result = std::sin(x); break;
    case Builtin::Sqr:
      if (x < 0) return FML_E_NOTFINITE;
      *result = std::sqrt(x);
      break;
    case Builtin::Tan: *result = std::tan(x); break;
  }
  return std::isfinite(*result) ? S_OK : FML_E_NOTFINITE;
}

}  // namespace

bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// Folds with the same towupper as SameName, so two names have equal folded forms exactly when
// SameName holds.
std::wstring FoldName(std::wstring_view name) {
  std::wstring folded(name);
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towupper(c));
  return folded;
}

bool IsValidName(std::wstring_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(kFmlMaxNameLength) || !IsNameStart(name[0])) return false;
  for (wchar_t c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

HRESULT CheckText(std::wstring_view text) {
  for (wchar_t c : text) {
    // The cast turns a negative wchar_t into a large number that the last test refuses. Surrogates
    // are refused even in pairs.
    auto code = static_cast<std::uint32_t>(c);
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return FML_E_BADTEXT;
  }
  return S_OK;
}

HRESULT Compile(std::wstring_view text, Program& program) {
  if (text.size() > static_cast<size_t>(kFmlMaxFormulaLength)) return FML_E_SYNTAX;
  HRESULT hr = CheckText(text);
  if (FAILED(hr)) return hr;
  // Parsing fills a local program that is moved out only on success, which is how a failure leaves
  // the caller's program as it was.
  Program compiled;
  hr = Parser(text, compiled).Run();
  if (FAILED(hr)) return hr;
  program = std::move(compiled);
  return S_OK;
}

// Text must be the one program was compiled from, and renamed needs an entry for each name. Spans
// run left to right because the parser adds them so, letting one pass do: with a renamed to xy,
// "a+b*a" becomes "xy+b*xy".
std::wstring RewriteNames(const std::wstring& text, const Program& program, const std::vector<bool>& renamed,
                          const std::wstring& newName) {
  std::wstring out;
  size_t at = 0;
  for (const NameSpan& span : program.spans) {
    if (!renamed[span.index]) continue;
    out.append(text, at, span.start - at);
    out += newName;
    at = span.start + span.length;
  }
  out.append(text, at, std::wstring::npos);
  return out;
}

// Needs a program filled by Compile: the operators reach below top without checking, and an empty
// program would leave no result to read.
HRESULT Evaluate(const Program& program, const double* values, RandomState& random, double* result) {
  double stack[2 * kFmlMaxDepth + 8];
  std::vector<double> big;  // a long flat formula can need more than the fixed stack
  double* top = stack;
  double* limit = stack + std::size(stack);
  for (const Op& op : program.code) {
    // One check per operation is enough, since none pushes more than one value. The values are
    // copied before the swap frees the old buffer, and top and limit must then be set anew because
    // they still point into it.
    if (top == limit) {
      size_t used = top - (big.empty() ? stack : big.data());
      std::vector<double> grown(used * 2);
      std::copy(big.empty() ? stack : big.data(), top, grown.begin());
      big.swap(grown);
      top = big.data() + used;
      limit = big.data() + big.size();
    }
    switch (op.kind) {
      case Op::Kind::Number: *top++ = op.number; break;
      case Op::Kind::Name: *top++ = values[op.index]; break;
      case Op::Kind::Negate: top[-1] = -top[-1]; break;
      // After --top the right operand is in top[0] and the left one in top[-1], which takes the
      // result.
      case Op::Kind::Add: --top; top[-1] += top[0]; break;
      case Op::Kind::Subtract: --top; top[-1] -= top[0]; break;
      case Op::Kind::Multiply: --top; top[-1] *= top[0]; break;
      case Op::Kind::Divide:
        --top;
        if (top[0] == 0) return FML_E_DIVIDEBYZERO;
        top[-1] /= top[0];
        break;
      case Op::Kind::Power: --top; top[-1] = std::pow(top[-1], top[0]); break;
      case Op::Kind::Call: {
        HRESULT hr = Apply(op.builtin, top[-1], random, &top[-1]);
        if (FAILED(hr)) return hr;
        break;
      }
      case Op::Kind::ModuleCall: return FML_E_CANNOTEVALUATE;
    }
  }
  // Overflow and the NaN of (-8)^0.5 are not tested where the arithmetic operators produce them,
  // only here on the final value or in Apply.
  double value = top[-1];
  if (!std::isfinite(value)) return FML_E_NOTFINITE;
  *result = value;
  return S_OK;
}

}  // namespace formulacore
