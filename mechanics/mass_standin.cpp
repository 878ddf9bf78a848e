// Stand-in for mass, charge and inertia until they land.
#include "mechanics/mass_standin.h"

#include <cstring>
#include <string>

#include "interpreter/arguments/argument_split.h"
#include "symbolic/scanner/expression_text.h"
#include "interpreter/declarations/mass_declarations.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/object_trees.h"
#include "symbolic/expr/expr_copy.h"

// AssignMassPropertyValue declares the names in the text first; if it fails, nothing is evaluated
// and the stored mass is left as it was.
ExprNode* SetMassFromText(PointObject& particle, const char* command, const char* /*objectName*/, const char* text) {
  if (AssignMassPropertyValue(command, text, 0, MassUnits()) == MassPropertyResult::kFailed) return nullptr;
  // "m = 2" sets the mass to m; a plain text is the mass itself.
  std::string value(text);
  char compound = 0;
  // For "m = 2" the text is cut just before the assignment sign, leaving "m ", so the mass becomes
  // the symbol m rather than the number.
  if (const char* equals = FindAssignment(value.c_str(), &compound)) value.resize(equals - value.c_str());
  TrimTrailingWhiteSpace(value.data());
  // TrimTrailingWhiteSpace only writes a terminator into the buffer, so the string's length is
  // brought back in line with it.
  value.resize(std::strlen(value.c_str()));
  // Nodes made while evaluating are released when this guard leaves scope, which is why the result
  // is copied to persistent storage before it is returned.
  const NodeArenaMarkGuard mark;
  char kind = 0;
  ExprNode* mass = EvaluateExpressionText(value.data(), false, true, &kind, kTypeScalar, ReportMode::kFull);
  if (!mass) return PrintMessage("180", {text, command}), nullptr;
  // The old mass is freed only after the new value has been evaluated, so a failed evaluation
  // keeps the previous mass.
  FreeExpression(particle.mass);
  particle.mass = MakePersistentExpression(mass);
  return particle.mass;
}

uint8_t ExecuteInertiaDeclaration(const char* command, char* text) {
  unsigned count = 0;
  SplitArguments(text, &count, 0, true, true);
  // At least four parts are needed: the body name and three measures.
  if (count < 4) return PrintMessage("187", {command});
  std::string body(SkipBlanks(text));
  // The body name is the text before the first '(' or '_'; for "B(F)_P, I1, I2, I3" this is "B".
  const size_t cut = body.find_first_of("(_");
  if (cut != std::string::npos) body.resize(cut);
  TrimTrailingWhiteSpace(body.data());
  body.resize(std::strlen(body.c_str()));
  // An unknown body returns code 0, and the note is not printed.
  if (!FindBodyByName(body.c_str(), command)) return 0;
  return PrintLiteralMessage("\\nNote: inertia cannot be set yet; the Inertia declaration is not carried out.\\n");
}
