// The registration of generalized speeds from MotionVariable declarations.
#include "mechanics/equations/generalized_speed_names.h"

#include <cstring>
#include <string>
#include <vector>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/generalized_variables.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// A variable named with its primes: the base first, then each derivative in turn.
Symbol* CreateMotionVariableSymbol(const std::string& name) {
  // This counts trailing primes. For x'' the count is 2 and the base is x, so the loop below finds
  // or creates x, then x' with kKindVariableDt and x'' with kKindVariableDt2, and returns the last
  // one, the name as written.
  size_t primes = 0;
  while (primes < name.size() && name[name.size() - 1 - primes] == '\'') ++primes;
  const std::string base = name.substr(0, name.size() - primes);
  Symbol* symbol = FindOrCreateSymbol(kKindVariable, base.c_str());
  for (size_t k = 1; k <= primes; ++k) {
    const std::string derivative = base + std::string(k, '\'');
    symbol = FindOrCreateSymbol(k == 1 ? kKindVariableDt : kKindVariableDt2, derivative.c_str());
  }
  return symbol;
}

// Cells keep the order of names, one symbol node per name, in a temporary array given to
// MakeColumnMatrix.
Symbol* MakeList(const std::vector<std::string>& names) {
  auto** cells = static_cast<ExprNode**>(AllocateTemporaryBytes(names.size() * sizeof(ExprNode*)));
  for (size_t i = 0; i < names.size(); ++i) cells[i] = NewSymbolNode(CreateMotionVariableSymbol(names[i]));
  return MakeColumnMatrix(cells, static_cast<uint32_t>(names.size()));
}

}  // namespace

bool AddGeneralizedSpeedNames(const char* command, const char* const* names, unsigned count, char role) {
  if (HasConstrainedSpeeds()) return PrintMessage("393", {command}), false;
  DynamicSystem& system = GetDynamicSystem();
  const bool haveSpeeds = !IsEmptyList(system.speeds);
  const bool haveDerivatives = !IsEmptyList(system.speedDerivatives);
  // With kRoleSpeed, a call is allowed only while no derivatives are registered; with any other
  // role, it is refused only when speeds exist without derivatives. So after speeds alone, a call
  // with derivatives gets 394, and after derivatives, a speeds-only call does.
  const bool allowed = role == kRoleSpeed ? !haveDerivatives : !(haveSpeeds && !haveDerivatives);
  std::vector<std::string> speeds, derivatives;
  for (unsigned i = 0; i < count; ++i) {
    std::string name = names[i];
    // A derivative name such as u1' is kept whole and stripped to u1 for the speed list, so both
    // lists stay parallel. A missing prime stops with 391 before the 394 check.
    if (role == kRoleSpeedDerivative) {
      if (name.empty() || name.back() != '\'') return PrintMessage("391", {names[i], command}), false;
      derivatives.push_back(name);
      name.pop_back();
    }
    speeds.push_back(name);
  }
  if (!allowed) return PrintMessage("394", {command}), false;
  // Every name is checked for a clash before anything is stored.
  for (const std::string& name : speeds) {
    if (CheckGeneralizedVariableClash(name.c_str(), command)) return false;
  }
  if (!SetVariableRoleKinds(system.speeds, false, *MakeList(speeds), kRoleSpeed)) return false;
  // Speeds are stored before derivatives, so a failure here leaves the speeds appended.
  if (!derivatives.empty() && !SetVariableRoleKinds(system.speedDerivatives, false, *MakeList(derivatives),
                                                    kRoleSpeedDerivative)) {
    return false;
  }
  return true;
}
