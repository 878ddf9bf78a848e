/*
 * Handles the older dialect's NiCheck(SigmaR, ...) call: elsewhere it reports the replacement word
 * and fails; in that dialect it builds a System and returns its energy-check term.
 */
#include "symbolic/builtins/energy_check_row.h"

#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "mechanics/systems/energy_check.h"
#include "mechanics/systems/make_system.h"

CallResult HandleNiCheckSigmaR(BuiltinCall& call) {
  if (!IsLegacyDialect()) {
    ReportReplacedKeyword(call.name, kGetEnergyCheckSigmaR);
    return Failed();
  }
  if (!GetNewtonianFrame()) return Failed();
  // args[0] is SigmaR itself, so the members begin one later and number count - 1.
  SystemObject* system = MakeSystem(call.args + 1, call.count - 1);
  if (!system) return Failed();
  return Done(GetSystemEnergyCheckTerm(*system, call.name));
}
