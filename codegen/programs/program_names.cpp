// The names of the quantities in a generated program. A quantity keeps its own spelling
// unless the program cannot use it: a word of the language or of the program itself, a name
// another quantity already has there (Fortran ignores letter case), or a name longer than
// the language takes. Such a quantity is written as its name with "_" (and a number when
// that is taken as well), the same everywhere in the program and its input file.
#include <cctype>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "interpreter/console/console_output.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

constexpr int32_t kClassUnused = 18;

const char* LanguageName(SyntaxLanguage language) {
  switch (language) {
    case kLanguageFortran: return "Fortran";
    case kLanguageCpp: return "C++";
    case kLanguageMatlab:
    case kLanguageMatlabSFunction: return "MATLAB";
    default: return "C";
  }
}

}  // namespace

void SyntaxWriter::AssignProgramNames() {
  programNames_.clear();
  const bool fold = FoldsNameCase();
  const size_t longest = MaxNameLength();
  auto key = [fold](std::string name) {
    if (fold) {
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
  };
  const BuiltinSymbols& b = GetBuiltinSymbols();
  const std::pair<const Symbol*, const char*> parameters[] = {{b.tInitial, "tInitial"}, {b.tFinal, "tFinal"},
                                                                {b.tStep, "tStep"},       {b.absError, "absError"},
                                                                {b.relError, "relError"}};
  auto isParameter = [&](const Symbol* s) {
    for (const auto& [symbol, name] : parameters) {
      if (symbol == s) return true;
    }
    return false;
  };
  // Every quantity's own spelling stays reserved to it, so a changed name never becomes the
  // name of another quantity, in the program or out of it.
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  std::unordered_set<std::string> spelled;
  std::string natural;
  for (uint64_t i = 0; i < pool.count; ++i) {
    const Symbol* s = ElementAt<Symbol>(pool, i);
    if (!IsScalarKind(s->kind) || !s->name || s->name == kZeeVariableName) continue;
    MakeDerivativeName(*s, natural);
    spelled.insert(key(natural));
  }
  std::unordered_set<std::string> given;
  for (const auto& [symbol, name] : parameters) {
    if (symbol) programNames_[symbol] = name;
    given.insert(key(name));
  }
  std::vector<std::pair<std::string, std::string>> changed;
  for (uint64_t i = 0; i < pool.count; ++i) {
    const Symbol* s = ElementAt<Symbol>(pool, i);
    if (!IsScalarKind(s->kind) || !s->name || s->name == kZeeVariableName || isParameter(s)) continue;
    if (s->codeGenClass == 0 || s->codeGenClass == kClassUnused) continue;
    MakeDerivativeName(*s, natural);
    const bool tooLong = longest && natural.size() > longest;
    if (!tooLong && !IsProgramWord(natural) && given.insert(key(natural)).second) continue;
    std::string stem = natural;
    if (longest && stem.size() + 5 > longest) stem.resize(longest - 5);
    std::string name;
    for (unsigned n = 1;; ++n) {
      name = stem + "_" + (n > 1 ? std::to_string(n) : std::string());
      const std::string k = key(name);
      if (!IsProgramWord(name) && !spelled.count(k) && given.insert(k).second) break;
    }
    programNames_[s] = name;
    changed.emplace_back(natural, name);
  }
  if (changed.empty()) return;
  PrintMessage("641", {LanguageName(LanguageId())});
  std::string list;
  for (const auto& [from, to] : changed) list += from + " as " + to + "  ";
  list += '\n';
  PutConsoleText(list.c_str());
}
