/*
 * Answers one-word listing commands. ExecuteListingCommand tries each recogniser in turn and
 * returns 254 for the first that matches and 255 when none does. The Input and legacy UNITS words
 * instead pass on the results of their own executors. Object listings walk the point, particle,
 * frame and body trees in order, printing each name with the frame it is fixed in. Empty listings
 * give message 450, and filled ones message 451 before the names. ListUnits and ShowUnitConversion
 * print the unit tables and the factor of one unit in the active system.
 */
#include "codegen/output/output_requests.h"
#include "mechanics/systems/system_objects.h"
#include "interpreter/session/workspace_listings.h"

#include <string>
#include <vector>

#include "interpreter/commands/command_keywords.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/console/console_output.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/dispatch/not_available.h"
#include "interpreter/dispatch/statement_keywords.h"
#include "interpreter/input/input_command.h"
#include "interpreter/input/input_units.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/units/unit_dimensions.h"
#include "interpreter/units/unit_format.h"
#include "interpreter/units/unit_listing.h"
#include "interpreter/units/set_unit_system.h"
#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

// The 255 and 254 result codes that the header documents for ExecuteListingCommand.
constexpr uint8_t kNotMine = 255;
constexpr uint8_t kListed = 254;

// In-order walk of an object tree (iterative: a long chain of names does not deepen the stack).
template <typename Object, typename Visit>
void WalkObjects(Object* root, Visit visit) {
  // Explicit stack of ancestors whose left subtrees are being visited; it never grows past the
  // tree's height.
  std::vector<Object*> stack;
  Object* at = root;
  while (at || !stack.empty()) {
    // Descends to the leftmost unvisited node, stacking each ancestor: for root B with left child
    // A and right child C, the visits come in the order A, B, C.
    while (at) {
      stack.push_back(at);
      at = at->left;
    }
    at = stack.back();
    stack.pop_back();
    visit(*at);
    at = at->right;
  }
}

template <typename Object>
void ListTree(const char* word, Object* root) {
  // A null root means no object of that type is declared.
  if (!root) {
    PrintMessage("450", {word});
    return;
  }
  PrintMessage("451", {word});
  WalkObjects(root, [](Object& object) { PrintObjectLabel(object.name, object.fixedIn); });
  PutConsoleText("\n");
}

}  // namespace

// Tried as Point, Particle, RigidFrame, then RigidBody; the messages receive the text that the
// recogniser returns, not the word as typed.
bool ListObjectsOfType(const char* word) {
  MechanicsObjects& objects = GetMechanicsObjects();
  if (const char* k = RecognisePoint(word)) {
    ListTree(k, objects.points);
  } else if (const char* k = RecogniseParticle(word)) {
    ListTree(k, objects.particles);
  } else if (const char* k = RecogniseRigidFrame(word)) {
    ListTree(k, objects.frames);
  } else if (const char* k = RecogniseRigidBody(word)) {
    ListTree(k, objects.bodies);
  } else {
    return false;
  }
  return true;
}

void ListDeclaredSymbols(const char* keyword, const Symbol& list) {
  std::string names;
  // The empty-list check runs before CountMatrixCells on every pass; null cells are skipped, so a
  // list holding only null cells also gets message 450.
  for (uint64_t i = 0; !IsEmptyList(list) && i < CountMatrixCells(list); ++i) {
    if (const Symbol* s = GetMatrixCellSymbol(list, i)) names += GetSymbolName(*s) + "  ";
  }
  if (names.empty()) {
    PrintMessage("450", {keyword});
    return;
  }
  PrintMessage("451", {keyword});
  PutConsoleText(names + "\n");
}

void ListUnits() {
  PrintMessage("458");
  PutConsoleText(ListUnitTable());
  PrintMessage("459");
  PutConsoleText(ListUnitPrefixes());
  PutConsoleText("\n");
}

// A null unit text counts as empty, and a factor of 0 from FormatUnitsInSystem means the unit was
// not recognised, giving the report and 0.
uint8_t ShowUnitConversion(const char* unitText) {
  const std::string text = SkipBlanks(unitText ? unitText : "");
  UnitExponents exponents{};
  std::string formatted;
  const double factor = FormatUnitsInSystem(text, exponents, formatted);
  if (factor == 0.0) {
    ReportUnrecognizedUnit(text);
    return 0;
  }
  // The unit part is appended only when FormatUnitsInSystem produced one, so a result without
  // units ends at the factor.
  PutConsoleText(" 1 " + text + " = " + GetScreenSyntaxWriter().FormatNumber(factor) +
                 (formatted.empty() ? "" : " " + formatted) + "\n");
  return kListed;
}

uint8_t ExecuteListingCommand(const char* word) {
  // A null word is never a listing.
  if (!word) return kNotMine;
  if (ListObjectsOfType(word)) return kListed;
  if (const char* k = RecogniseSystem(word)) {
    if (!HaveDeclaredSystems()) {
      PrintMessage("450", {k});
    } else {
      PrintMessage("451", {k});
      // Each System takes a line of its own, the first one too.
      PutConsoleText("\n");
      ListSystemsInTree();
    }
    return kListed;
  }
  if (RecogniseNewtonianFrame(word)) {
    if (const char* name = GetNewtonianFrameName()) {
      PrintMessage("452", {name});
    } else {
      PrintMessage("453");
    }
    return kListed;
  }
  if (RecogniseOutputEncode(word)) return ListOutputRequests(kOutputEncodeRequest), kListed;
  if (RecogniseOutputPlot(word)) return ListOutputRequests(kOutputPlotRequest), kListed;
  if (RecogniseOutput(word)) return ListOutputRequests(kOutputRequest), kListed;
  // These two hand their own results straight to the caller instead of 254.
  if (MatchNameOrSetFormOrPlural(word, kInput)) return ExecuteInputListing();
  // The UNITS assignment word is a listing only in the legacy dialect.
  if (IsLegacyDialect() && MatchKeyword(word, kUnitsAssignment)) return ExecuteUnitsListing();
  if (const char* k = RecogniseUnitsListing(word)) {
    // A unit-system word alone applies that system with no further arguments and counts as listed
    // whatever the call returns.
    ExecuteSetUnitSystem(k, nullptr, nullptr);
    return kListed;
  }
  if (RecogniseGetUnitSystem(word)) {
    ListUnits();
    return kListed;
  }
  return kNotMine;
}
