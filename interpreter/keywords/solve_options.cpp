/*
 * Turns the method words of Solve and of the determinant and inverse built-ins into method codes.
 * MethodCode tries the fixed words first, and the legacy dialect changes what Implicit, Minor(s)
 * and Gauss mean. It then tries a relError= tolerance, but only when an options record is given.
 * ParseSolveMethodOption consumes the matched list item and, unless quiet, passes the code through
 * ReportExplicitMethod.
 */
#include "interpreter/keywords/solve_options.h"

#include "interpreter/arguments/string_list.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/keyword_words.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/input/input_value_parse.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/text/text_utils.h"

namespace {

bool Equal(const char* w, const char* n) { return w && CompareNoCase(w, n) == 0; }
bool EqualOrGet(const char* w, const char* n) { return MatchNameWithPrefix(w, n, "Get", 3) != nullptr; }

int MethodCode(const char* w, SolveMethodOptions* options) {
  const bool legacy = IsLegacyDialect();
  if (EqualOrGet(w, "Explicit")) return kSolveExplicit;
  // In the legacy dialect the bare word gives the Gauss implicit code (3); otherwise it gives 2.
  if (EqualOrGet(w, "Implicit")) return legacy ? kSolveGaussImplicit : kSolveImplicit;
  if (Equal(w, "Minor") || Equal(w, "Minors")) return legacy ? kSolveMinorsExplicit : kSolveMinorsImplicit;
  if (Equal(w, "MinorImplicit") || Equal(w, "MinorsImplicit")) return kSolveMinorsImplicit;
  if (Equal(w, "MinorExplicit") || Equal(w, "MinorsExplicit")) return kSolveMinorsExplicit;
  if (Equal(w, "Gauss")) return legacy ? kSolveGaussExplicit : kSolveGaussImplicit;
  if (Equal(w, "GaussImplicit")) return kSolveGaussImplicit;
  if (Equal(w, "GaussExplicit")) return kSolveGaussExplicit;
  if (EqualOrGet(w, kSvd)) {
    PrintKeywordNotice389(kSvd);
    return kSolveSvd;
  }
  if (options) {
    const char* number = GetNamedOptionText(w, kRelError, '=', false);
    double value = 0.0;
    if (number && CheckRelErrorValueText(kRelError, number, &value)) {
      options->hasRelError = true;
      options->relError = value;
      return kSolveRelError;
    }
    // Reached only when no fixed word matched. The flag is rewritten on every such call, so it
    // reflects the latest item: it is true only when relError= text was present but its value was
    // refused.
    options->relErrorRefused = number != nullptr;
  }
  return 0;
}

}  // namespace

int ParseSolveMethodOption(const char* commandText, const char** item, unsigned* itemsLeft, bool quiet,
                           SolveMethodOptions* options) {
  // With no item or no items left, nothing is read and the item pointers stay as they were.
  if (!item || !*item || !itemsLeft || *itemsLeft == 0) return 0;
  const char* word = *item;
  int code = MethodCode(word, options);
  if (code == 0) return 0;
  *item = NextStringInList(word);
  --*itemsLeft;
  return quiet ? code : ReportExplicitMethod(commandText, word, code);
}

int ReportExplicitMethod(const char* commandText, const char* word, int code) {
  const char* explicitWord = code == kSolveImplicit        ? kExplicit
                             : code == kSolveGaussImplicit  ? kGaussExplicit
                             : code == kSolveMinorsImplicit ? kMinorsExplicit
                                                            : nullptr;
  if (!explicitWord) return code;
  PrintMessage("883", {commandText, word, explicitWord});
  // Relies on each explicit code sitting next to its implicit one: 2 becomes 1, 3 becomes 4 and 5
  // becomes 6.
  return code + (code == kSolveImplicit ? -1 : 1);
}

// Unlike MethodCode, this ignores the dialect and always gives the implicit codes.
int ParseGaussOrMinorsOption(const char* w) {
  if (Equal(w, "Minor") || Equal(w, "Minors")) return kSolveMinorsImplicit;
  if (Equal(w, "Gauss")) return kSolveGaussImplicit;
  return 0;
}

const char* MatchPlotInterfaceWord(const char* w) {
  if (Equal(w, kGnuplot) || Equal(w, "gnuplot.exe")) return kGnuplot;
  if (Equal(w, kChartix)) return kChartix;
  return nullptr;
}
