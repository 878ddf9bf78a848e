/*
 * Renames built-in symbols and builds nodes for uses of the imaginary unit. Both renamings go
 * through CheckBuiltinName, then save the new name and call NoteSymbolNamesChanged.
 * NewImaginaryUnitUseNode reads and sets a once-per-session notice flag in the declaration state
 * and changes complex mode AUTO to ON.
 */
#include "interpreter/declarations/builtin_names.h"

#include <string>

#include "interpreter/declarations/declaration_state.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

constexpr char kDefaultImaginaryName[] = "imaginary";

// The name check shared by both renamings; a name taken by another symbol is refused.
bool CheckBuiltinName(const char* keyword, const char* name, const Symbol* builtin) {
  if (!name || !CheckNewIdentifier(name, kMaxAssignedNameLength, 'M', true, false)) {
    return PrintMessage("180", {name ? name : "", keyword}), false;
  }
  const Symbol* existing = FindSymbol(name, false, true);
  // A name held by the same builtin passes, so giving a builtin its current name again is not
  // refused.
  if (existing && existing != builtin) return PrintMessage("114", {name}), false;
  return true;
}

}  // namespace

uint8_t SetImaginaryUnitName(const char* keyword, const char* name) {
  Symbol* imaginary = GetSymbolTable().builtins.imaginary;
  if (!CheckBuiltinName(keyword, name, imaginary)) return 0;
  imaginary->name = SaveString(name);
  NoteSymbolNamesChanged();
  return 1;
}

uint8_t DeclareIndependentVariable(const char* keyword, const char* name) {
  BuiltinSymbols& b = GetSymbolTable().builtins;
  if (!CheckBuiltinName(keyword, name, b.independent)) return 0;
  b.independent->name = SaveString(name);
  // For example, the name "s" gives the companions "sInitial", "sFinal" and "sStep".
  b.tInitial->name = SaveString((std::string(name) + "Initial").c_str());
  b.tFinal->name = SaveString((std::string(name) + "Final").c_str());
  b.tStep->name = SaveString((std::string(name) + "Step").c_str());
  NoteSymbolNamesChanged();
  return 1;
}

ExprNode* NewImaginaryUnitUseNode() {
  Symbol* imaginary = GetSymbolTable().builtins.imaginary;
  DeclarationState& state = GetDeclarationState();
  Settings& settings = GetSettings();
  // The note tells that this use switches complex arithmetic on: said only when it does
  // (SetComplex AUTO), not after SetComplex ON or OFF chose for the user.
  if (settings.complex == kAuto && !state.imaginaryNoticeShown &&
      CompareNoCase(imaginary->name, kDefaultImaginaryName) == 0) {
    state.imaginaryNoticeShown = true;
    PrintMessage("343", {imaginary->name});
  }
  // This happens on every use under AUTO, whether or not the notice was shown or the unit was
  // renamed.
  if (settings.complex == kAuto) settings.complex = kOn;
  return NewImaginaryUnitNode();
}
