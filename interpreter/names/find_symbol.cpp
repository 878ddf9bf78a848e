/*
 * Turns a typed name into a symbol. FindSymbol decides the route from the name's suffix. One '>'
 * goes to the vector lookup, two to a dyadic and three or more to a triadic. Trailing primes
 * search the derivative trees. Names containing '_' go first through the automatic kinematic
 * quantities, and a frame name followed by a subscript resolves to that frame's basis vector.
 * Anything else is tried in a fixed order: numbered zees, the independent variable, built-in
 * constants, the symbol trees, the imaginary unit and the legacy list words. The matrix lookup
 * comes last and is the only one that creates a symbol at that point.
 */
#include "interpreter/names/find_symbol.h"

#include <cstring>
#include <string>

#include "interpreter/keywords/keyword_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/names/object_lookup.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"

namespace {

// A null symbol, or one without a name, never matches.
bool NameIs(const char* text, const Symbol* symbol) {
  return symbol && symbol->name && CompareNames(text, symbol->name) == 0;
}

// The trees are searched in the order given, and the first match wins, so the order of the list
// decides which of two same-named symbols is found.
Symbol* SearchTrees(const char* name, std::initializer_list<SymbolTreeIndex> trees) {
  for (SymbolTreeIndex tree : trees) {
    if (Symbol* s = FindSymbolInTree(GetTreeRoot(tree), name)) return s;
  }
  return nullptr;
}

// kNotAutomatic tells the caller to go on with the ordinary lookup. kFailed tells it to stop and
// return null.
enum class Resolution { kNotAutomatic, kFound, kFailed };

// An automatic quantity name (its '>' already removed) looked up for a vector ('X'),
// dyadic ('Z') or matrix ('^') name.
Resolution ResolveAutomaticQuantity(const char* name, char lookupKind, bool create, Symbol** result) {
  *result = nullptr;
  // The split is given a writable copy, so the caller's name stays as it was passed.
  std::string copy(name);
  char *u1 = nullptr, *u2 = nullptr;
  const char kind = SplitKinematicQuantityName(copy.data(), &u1, &u2, nullptr);
  // Vector lookups accept kinds 'O' through 'W', dyadic lookups only 'Y', and matrix lookups only
  // '^'.
  const bool suits = (lookupKind == 'X' && kind >= 'O' && kind <= 'W') || (lookupKind == 'Z' && kind == 'Y') ||
                     (lookupKind == '^' && kind == '^');
  if (!suits) return Resolution::kNotAutomatic;
  // For a matrix, the two owners are the text before the first split point and the text after it.
  // For other kinds they are the texts after u1 and after u2, and b is null when there is no u2.
  const char* a = kind == '^' ? copy.data() : u1 + 1;
  const char* b = kind == '^' ? u1 + 1 : (u2 ? u2 + 1 : nullptr);
  *result = GetQuantityOwnerSlot(kind, a, b, !create);
  if (*result) return Resolution::kFound;
  // A quantity that is not found and need not be created falls back to a plain symbol of that
  // name.
  if (!create) return Resolution::kNotAutomatic;
  if (lookupKind == 'X') {
    // The '>' that the caller removed is added back, so message 004 shows the name as it was
    // typed.
    const std::string typed = std::string(name) + '>';
    PrintMessage("004", {typed.c_str()});
  }
  return Resolution::kFailed;
}

bool BeginsWithU(const char* name) { return CompareNameChars(name[0], 'u') == 0; }

// The old names of the dynamic system's lists (legacy dialect only).
Symbol* FindLegacySpeedList(const char* name, bool derivatives) {
  // The legacy list words count only in the legacy dialect, and every one of them begins with 'u'.
  if (!IsLegacyDialect() || !BeginsWithU(name)) return nullptr;
  struct OldList {
    const char* word;
    const char* derivativeWord;
    const char* replacement;
    const char* derivativeReplacement;
    Symbol* (*list)(bool);
  };
  static constexpr OldList kLists[] = {
      {kUAuxiliary, kUAuxiliaryDt, kMotionVariableAuxiliary, kMotionVariableAuxiliaryDt,
       GetAuxiliarySpeedsOrDerivatives},
      {kUDependent, kUDependentDt, kMotionVariableDependent, kMotionVariableDependentDt,
       GetDependentSpeedsOrDerivatives},
      {kUIndependent, kUIndependentDt, kMotionVariableIndependent, kMotionVariableIndependentDt,
       GetIndependentSpeedsOrDerivatives},
      {kUPartials, kUPartialsDt, kMotionVariablePartials, kMotionVariablePartialsDt,
       GetIndependentAndAuxiliarySpeedsOrDerivatives},
  };
  for (const OldList& old : kLists) {
    if (CompareNoCase(name, derivatives ? old.derivativeWord : old.word) != 0) continue;
    // Each use of an old word reports its replacement before the list is returned.
    ReportReplacedKeyword(name, derivatives ? old.derivativeReplacement : old.replacement);
    // The argument is true for the speeds themselves and false for their derivatives. An empty
    // list gives null, so the name stays unresolved here.
    Symbol* list = old.list(!derivatives);
    return list && !IsEmptyList(*list) ? list : nullptr;
  }
  return nullptr;
}

Symbol* FindNumberedZeeVariable(const char* name) {
  // "z12" looks up zee number 12. "z0" and "zq" return null, so they go on to the ordinary lookup.
  if (name[0] != 'z' && name[0] != 'Z') return nullptr;
  if (name[1] < '1' || name[1] > '9') return nullptr;
  return FindZeeVariable(TextToWholeNumber(name + 1));
}

size_t CountTrailing(const char* name, size_t length, char c) {
  size_t n = 0;
  while (n < length && name[length - 1 - n] == c) ++n;
  return n;
}

}  // namespace

Symbol* FindBasisVector(const char* frameName, char subscript) {
  const int axis = GetBasisSubscriptIndex(subscript);
  // An index of 0 means the character is not a basis subscript. Axes 1 to 3 become 0-based for
  // GetBasisVector.
  if (axis == 0 || !frameName || !*frameName) return nullptr;
  ObjectLookup& lookup = GetObjectLookup();
  const ObjectRef frame = lookup.FindBodyOrFrame(frameName);
  return frame ? lookup.GetBasisVector(frame, static_cast<unsigned>(axis - 1)) : nullptr;
}

Symbol* FindBasisVectorByName(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  // For example, "N1>" gives frame "N" and subscript '1'. Names of two characters or fewer cannot
  // hold both a frame and a subscript.
  if (n <= 2 || text[n - 1] != '>') return nullptr;
  const std::string frame(text, n - 2);
  return FindBasisVector(frame.c_str(), text[n - 2]);
}

Symbol* FindVectorSymbol(const char* name, bool create) {
  if (!name || !*name) return nullptr;
  if (std::strchr(name, '_')) {
    Symbol* quantity = nullptr;
    const Resolution r = ResolveAutomaticQuantity(name, 'X', create, &quantity);
    if (r == Resolution::kFound) return quantity;
    // An automatic name that failed while being created returns null and is never made into a
    // plain vector.
    if (r == Resolution::kFailed) return nullptr;
  } else {
    const size_t n = std::strlen(name);
    // Without '_', the last character is tried as a subscript first. "Nx" becomes frame "N" with
    // subscript 'x', so a frame's basis vector takes precedence over a vector of the same name.
    if (n >= 2) {
      const std::string frame(name, n - 1);
      if (Symbol* unit = FindBasisVector(frame.c_str(), name[n - 1])) return unit;
    }
  }
  return create ? FindOrCreateSymbol(kKindVector, name) : FindSymbolInTree(GetTreeRoot(kVectorTree), name);
}

Symbol* FindMatrixSymbol(const char* name, bool create) {
  if (!name || !*name) return nullptr;
  // Only names that parse as a rotation-matrix quantity take the automatic route. There, failure
  // returns null with no fallback.
  if (std::strchr(name, '_') && ParseKinematicQuantityName(name, nullptr, nullptr, false) == '^') {
    Symbol* matrix = nullptr;
    ResolveAutomaticQuantity(name, '^', create, &matrix);
    return matrix;
  }
  return create ? FindOrCreateSymbol(kKindMatrix, name) : FindMatrixByName(name);
}

bool IsImaginaryUnitName(const char* text) { return text && NameIs(text, GetBuiltinSymbols().imaginary); }

Symbol* FindIndependentVariableByName(const char* text) {
  Symbol* independent = GetBuiltinSymbols().independent;
  return text && NameIs(text, independent) ? independent : nullptr;
}

Symbol* FindBuiltinConstantByName(const char* text) {
  if (!text) return nullptr;
  const BuiltinSymbols& b = GetBuiltinSymbols();
  if (NameIs(text, b.tInitial)) return b.tInitial;
  if (NameIs(text, b.tFinal)) return b.tFinal;
  if (NameIs(text, b.tStep) || MatchKeyword(text, kIntegStp)) return b.tStep;
  // The obsolete keyword counts only when the built-in step symbol exists, because its name is
  // what gets reported.
  if (b.tStep && MatchObsoleteKeyword(text, kIntegStep, b.tStep->name, 1)) return b.tStep;
  if (NameIs(text, b.absError) || MatchObsoleteKeyword(text, kAbsErr, kAbsError, 1)) return b.absError;
  if (NameIs(text, b.relError) || MatchObsoleteKeyword(text, kRelErr, kRelError, 1)) return b.relError;
  return nullptr;
}

Symbol* FindSymbol(const char* name, bool create, bool matchImaginary) {
  if (!name || !*name) return nullptr;
  const size_t length = std::strlen(name);
  const size_t arrows = CountTrailing(name, length, '>');
  if (arrows == 1) {
    const std::string base(name, length - 1);
    // The lookup uses the name with its '>' removed.
    return FindVectorSymbol(base.c_str(), create);
  }
  if (arrows >= 3) {
    // A triadic keeps all its '>' in its stored name, whereas vectors and dyadics are stored
    // without them.
    return create ? FindOrCreateSymbol(kKindTriadic, name) : FindSymbolInTree(GetTreeRoot(kTriadicTree), name);
  }
  if (arrows == 2) {
    const std::string base(name, length - 2);
    if (base.empty()) return nullptr;
    if (base.find('_') != std::string::npos) {
      Symbol* dyadic = nullptr;
      const Resolution r = ResolveAutomaticQuantity(base.c_str(), 'Z', create, &dyadic);
      if (r == Resolution::kFound) return dyadic;
      if (r == Resolution::kFailed) return nullptr;
    }
    return create ? FindOrCreateSymbol(kKindDyadic, base.c_str())
                  : FindSymbolInTree(GetTreeRoot(kDyadicTree), base.c_str());
  }
  const size_t primes = CountTrailing(name, length, '\'');
  if (primes > 0) {
    // For example, "q''" searches the second-derivative trees of specified quantities and
    // variables before the first-derivative and plain variable trees.
    Symbol* found = primes >= 2 ? SearchTrees(name, {kSpecifiedDt2Tree, kVariableDt2Tree, kVariableDtTree, kVariableTree})
                                : SearchTrees(name, {kVariableDtTree, kSpecifiedDtTree, kVariableTree});
    return found ? found : FindLegacySpeedList(name, true);
  }
  if (Symbol* zee = FindNumberedZeeVariable(name)) return zee;
  if (Symbol* independent = FindIndependentVariableByName(name)) return independent;
  if (Symbol* builtin = FindBuiltinConstantByName(name)) return builtin;
  if (Symbol* s = SearchTrees(name, {kConstantTree, kVariableTree, kSpecifiedTree, kDefaultTree})) return s;
  // The imaginary unit is matched only when the caller asks, so a user's own symbol of that name
  // found in the trees above is preferred.
  if (matchImaginary && IsImaginaryUnitName(name)) return GetBuiltinSymbols().imaginary;
  if (Symbol* list = FindLegacySpeedList(name, false)) return list;
  // When nothing else matched, the name is treated as a matrix, which is created if create is set.
  return FindMatrixSymbol(name, create);
}

Symbol* FindSymbolWithCaseOption(const char* name, bool create, bool exactCase) {
  // The case rule chosen here applies while the lookup runs. The imaginary unit is never matched
  // on this route.
  const ExactNameCaseScope scope(exactCase);
  return FindSymbol(name, create, false);
}

Symbol* FindInputQuantity(const char* text) {
  Symbol* s = FindSymbol(text, false, false);
  // Only symbols with a nonzero input role count as input quantities.
  return s && GetInputRole(*s) != 0 ? s : nullptr;
}

Symbol* FindVariableHavingDerivative(const char* name) {
  Symbol* s = FindSymbol(name, false, false);
  // Only variables and generalized speeds qualify, and only those that already have a derivative
  // symbol.
  if (!s || !(IsVariableKind(s->kind) || IsGeneralizedSpeedKind(s->kind))) return nullptr;
  return GetDerivativeSymbol(*s) ? s : nullptr;
}
