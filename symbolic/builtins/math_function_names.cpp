/*
 * Turns a typed function word into a function-node code by scanning a fixed table in order and
 * comparing without regard to case. Several spellings share one code: sin and sine, or the five
 * arcsine forms. "Ln" is checked only after the table fails; it returns the log code after an
 * obsolete-word notice. A null, empty or unknown word gives 0.
 */
#include "symbolic/builtins/math_function_names.h"

#include "interpreter/keywords/old_words.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/expr_node.h"

namespace {

// One spelling paired with its node code; one code may have several entries.
struct MathFunctionWord {
  const char* word;
  uint8_t code;
};

// Tried in this order; the first word equal to the typed one (ignoring case) decides.
constexpr MathFunctionWord kMathFunctionWords[] = {
    {"abs", kFnAbs},
    {"Absolute", kFnAbs},
    {"sin", kFnSin},
    {"sine", kFnSin},
    {"cos", kFnCos},
    {"cosine", kFnCos},
    {"tan", kFnTan},
    {"tangent", kFnTan},
    {"exp", kFnExp},
    {"asin", kFnAsin},
    {"arcSin", kFnAsin},
    {"arcSine", kFnAsin},
    {"invSin", kFnAsin},
    {"invSine", kFnAsin},
    {"acos", kFnAcos},
    {"arcCos", kFnAcos},
    {"arcCosine", kFnAcos},
    {"invCos", kFnAcos},
    {"invCosine", kFnAcos},
    {"atan", kFnAtan},
    {"arcTan", kFnAtan},
    {"arcTangent", kFnAtan},
    {"invTan", kFnAtan},
    {"invTangent", kFnAtan},
    {kLogWord, kFnLog},
    {"log10", kFnLog10},
    {"sinh", kFnSinh},
    {"cosh", kFnCosh},
    {"tanh", kFnTanh},
    {"ceil", kFnCeil},
    {"floor", kFnFloor},
    {"int", kFnInt},
    {"round", kFnRound},
    {"sign", kFnSign},
    {"sign0IsPositive1", kFnSign0IsPositive1},
    {"sign0IsNegative1", kFnSign0IsNegative1},
    {"signDerivative", kFnSignDerivative},
    {"IsNegative", kFnIsNegative},
    {"IsNonPositive", kFnIsNegativeOr0},
    {"IsNegativeOr0", kFnIsNegativeOr0},
    {"IsNonNegative", kFnIsPositiveOr0},
    {"IsPositiveOr0", kFnIsPositiveOr0},
    {"IsPositive", kFnIsPositive},
    {"factorial", kFnFactorial},
};

}  // namespace

uint8_t GetMathFunctionCode(const char* word) {
  if (!word || !*word) return 0;
  for (const MathFunctionWord& entry : kMathFunctionWords) {
    if (CompareNoCase(word, entry.word) == 0) return entry.code;
  }
  // Tried after the table, so a table spelling never triggers the notice.
  if (CompareNoCase(word, "Ln") == 0) {
    NoticeObsoleteKeyword(word, kLogWord);
    return kFnLog;
  }
  return 0;
}
