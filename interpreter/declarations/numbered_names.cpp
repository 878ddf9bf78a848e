/*
 * Builds numbered names from a base and an optional suffix, checks that they are new, and declares
 * them through DeclareNameList. With a list it also collects them into a one-column matrix of
 * symbol references and announces them.
 */
#include "interpreter/declarations/numbered_names.h"

#include <string>
#include <vector>

#include "interpreter/console/console_output.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// For example base "L", n 2, suffix 'p' gives "L2p". With single set it gives "Lp", and a suffix
// of 0 adds nothing.
std::string NumberedName(const char* base, unsigned n, char suffix, bool single) {
  std::string name(base);
  if (!single) name += std::to_string(n);
  if (suffix) name += suffix;
  return name;
}

}  // namespace

void AnnounceDeclaredNames(const std::vector<std::string>& names) {
  PrintMessage("440");
  std::string text;
  // Five names z1..z5 show as "z1 ... z5", while three show as "z1  z2  z3  ".
  if (names.size() > 3) {
    text = names.front() + " ... " + names.back();
  } else {
    for (const std::string& n : names) text += n + "  ";
  }
  text += "\n\n";
  // Message 440 is printed either way, but the name text is skipped when messages are quiet.
  if (!GetMessageState().quietMessages) PutConsoleText(text);
}

namespace {

Symbol* Declare(const char* keyword, const std::string& name, DeclarationCode code) {
  // DeclareNameList takes a writable buffer, so the name is copied before the call; the Symbol is
  // then looked up by the name.
  std::string text = name;
  if (!DeclareNameList(keyword, text.data(), code, false)) return nullptr;
  return FindSymbol(name.c_str(), false, false);
}

}  // namespace

Symbol* DeclareNumberedNameList(const char* keyword, const char* baseName, char suffix, DeclarationCode code,
                                unsigned count, bool makeList) {
  // A null base or a count of 0 gives null without any message.
  if (!baseName || count == 0) return nullptr;
  const bool single = makeList && count == 1;
  std::vector<std::string> names;
  for (unsigned n = 1; n <= count; ++n) names.push_back(NumberedName(baseName, n, suffix, single));
  if (!makeList) {
    // With count 3 and base "L", only "L3" is checked and only "L1" is declared.
    if (FindSymbol(names.back().c_str(), false, false)) return PrintMessage("114", {names.back().c_str()}), nullptr;
    return Declare(keyword, names.front(), code);
  }
  if (FindSymbol(baseName, false, false)) return PrintMessage("114", {baseName}), nullptr;
  for (const std::string& name : names) {
    if (FindSymbol(name.c_str(), false, false)) return PrintMessage("114", {name.c_str()}), nullptr;
  }
  Symbol* list = NewMatrix(count, 1);
  for (unsigned i = 0; i < count; ++i) {
    Symbol* symbol = Declare(keyword, names[i], code);
    // The first failure gives null, and names declared before it stay declared.
    if (!symbol) return nullptr;
    list->value.cells[i] = NewSymbolNode(symbol);
  }
  AnnounceDeclaredNames(names);
  return list;
}
