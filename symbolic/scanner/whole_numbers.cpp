// Numbers read from texts: spans, whole numbers and counts.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/builtins/builtin_words.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "symbolic/builtins/keyword_chain.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/numeric/numeric_evaluation.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Doubles at or beyond 2^63 have no long value; they are refused before any conversion.
constexpr double kLongLimit = 9223372036854775808.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain run of digits from text to end: its value, refusing overflow.
bool ReadPlainWholeNumber(const char* text, const char* end, long* value) {
  if (text == end) return false;
  unsigned long long v = 0;
  for (const char* p = text; p != end; ++p) {
    if (!IsDigit(*p)) return false;
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (v > (static_cast<unsigned long long>(INT64_MAX) - digit) / 10) return false;
    v = v * 10 + digit;
  }
  *value = static_cast<long>(v);
  return true;
}

// A finite, integer-valued double inside the range of long.
bool WholeValueOf(double x, long* value) {
  if (!std::isfinite(x) || x >= kLongLimit || x < -kLongLimit || x != std::floor(x)) return false;
  *value = static_cast<long>(x);
  return true;
}

// The number a scalar result stands for: a number, or one reference to a Symbol whose
// stored value is one.
bool NumberOfResult(const ExprNode* result, double* x) {
  if (!result) return false;
  if (IsNumberExpression(result)) {
    *x = result->Number();
    return true;
  }
  const Symbol* s = GetSingleReferencedSymbol(result);
  if (!s) return false;
  const ExprNode* stored = GetSymbolValue(*s);
  if (stored && IsNumberExpression(stored)) {
    *x = stored->Number();
    return true;
  }
  return false;
}

}  // namespace

double EvaluateNumberInTextSpan(char* text, char* end, bool allowExpression) {
  const char saved = end ? *end : '\0';
  if (end) *end = '\0';
  double value = kNotANumberMarker;
  char kind = 0;
  const ExprNode* result = EvaluateExpressionCopy(text, true, &kind, kTypeScalar,
                                                  allowExpression ? ReportMode::kFull : ReportMode::kSilent);
  if (result && IsNumberExpression(result)) {
    value = result->Number();
  } else if (result && allowExpression) {
    value = EvaluateExpressionNumerically(result, nullptr, nullptr, nullptr, 0.0, true);
  }
  if (value == kNotANumberMarker) PrintMessage("081", {text});
  if (end) *end = saved;
  return value;
}

bool ParseWholeNumber(char* text, char* end, long* value, bool positive) {
  if (!text) return false;
  if (!end) end = text + std::strlen(text);
  const char saved = *end;
  *end = '\0';
  const std::string shown(text);
  long v = 0;
  bool ok = false;
  if (IsDigit(*text) && ReadPlainWholeNumber(text, end, &v)) {
    ok = true;
  } else if (*text) {
    char kind = 0;
    const ExprNode* result = EvaluateExpressionCopy(text, true, &kind, kTypeScalar, ReportMode::kFull);
    double x = 0.0;
    ok = NumberOfResult(result, &x) && WholeValueOf(x, &v);
  }
  *end = saved;
  if (ok && positive && v <= 0) ok = false;
  if (!ok) return PrintMessage(positive ? "068" : "069", {shown.c_str()});
  *value = v;
  return true;
}

unsigned long ParseWholeNumberText(const char* text) {
  if (!text) return 0;
  std::string copy(text);
  long value = 0;
  if (!ParseWholeNumber(copy.data(), nullptr, &value, true)) return 0;
  return static_cast<unsigned long>(value);
}

unsigned long ParseCountArgument(const char* text) {
  const unsigned long value = ParseWholeNumberText(text);
  if (value >= 65535) {
    char shown[32];
    const int n = std::snprintf(shown, sizeof shown, "%lu", value);
    if (n < 0 || static_cast<size_t>(n) >= sizeof shown) return 0;
    PrintMessage("070", {shown, "65535"});
    return 0;
  }
  return value;
}

unsigned long ParseMatrixIndexArgument(const char* text) {
  const unsigned long value = ParseWholeNumberText(text);
  return value > 65535 ? 0 : value;
}

namespace {

// The word with an optional Get or Set prefix and an optional plural s taken off.
std::string SpellingCore(const char* word) {
  std::string core(word);
  if (core.size() > 3 && (CompareNoCaseN(word, "Get", 3) == 0 || CompareNoCaseN(word, "Set", 3) == 0)) {
    core.erase(0, 3);
  }
  if (core.size() > 1 && (core.back() == 's' || core.back() == 'S')) core.pop_back();
  return core;
}

// Whether the word is a spelling of the keyword (its Get or Set form, plural or singular)
// and not the keyword itself: only then does naming the keyword tell the user something.
// Words the chain files under another keyword's help topic (max under min, Step under
// Spline) are words of their own and are not called forms of it.
bool IsOtherSpellingOf(const char* word, const char* keyword) {
  if (CompareNoCase(word, keyword) == 0) return false;
  return CompareNoCase(SpellingCore(word).c_str(), SpellingCore(keyword).c_str()) == 0;
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Nothing the user could refer to by the name: no word of the language, Symbol, object or
// System.
bool IsFreeName(const std::string& name) {
  if (GetReservedNameKeyword(name.c_str()) || FindSymbol(name.c_str(), false, false)) return false;
  ObjectLookup& objects = GetObjectLookup();
  if (objects.FindPointOrParticle(name.c_str()) || objects.FindBodyOrFrame(name.c_str())) return false;
  return FindSystemByName(name.c_str()) == nullptr;
}

// A name like the refused one that the user can take: a one-letter word doubled (d gives
// dd), otherwise the word with a number after it (Mass1, Kane1), the first that is free.
std::string ProposeFreeName(const char* word) {
  std::string base;
  for (const char* p = word; *p && base.size() < 40; ++p) {
    if (IsNameCharacter(*p)) base += *p;
  }
  if (base.empty() || !((base[0] >= 'a' && base[0] <= 'z') || (base[0] >= 'A' && base[0] <= 'Z'))) {
    base = "q" + base;
  }
  if (base.size() == 1 && IsFreeName(base + base)) return base + base;
  for (int n = 1; n < 1000; ++n) {
    const std::string candidate = base + std::to_string(n);
    if (IsFreeName(candidate)) return candidate;
  }
  return base + "_1";
}

bool ReportReservedName(const char* name, const char* keyword) {
  const std::string proposal = ProposeFreeName(name);
  if (IsOtherSpellingOf(name, keyword)) {
    PrintMessage("613", {name, keyword, proposal.c_str()});
  } else {
    PrintMessage("129", {name, proposal.c_str()});
  }
  return true;
}

}  // namespace

bool CheckNotBuiltinName(const char* name) {
  const char* keyword = GetCanonicalKeywordQuietly(name);
  return keyword && ReportReservedName(name, keyword);
}

bool ReportWordCalledAsFunction(const char* name) {
  const char* keyword = GetReservedNameKeyword(name);
  if (!keyword) return false;
  if (IsOtherSpellingOf(name, keyword)) {
    PrintMessage("614", {name, keyword});
  } else {
    PrintMessage("686", {name});
  }
  return true;
}

bool IsOtherSpellingOfReservedWord(const char* name) {
  const char* keyword = GetReservedNameKeyword(name);
  return keyword && IsOtherSpellingOf(name, keyword);
}

bool CheckNotReservedName(const char* name) {
  const char* keyword = GetReservedNameKeyword(name);
  return keyword && ReportReservedName(name, keyword);
}
