// Built-in functions of expressions, vectors and matrices whose work is small or shared:
// AutoExpress, the speed forms of AutoZee, GetBasisVector, Convolve of two expressions,
// GetElement, Exclude, GetMagnitude and Squared of scalars, row and column counts, zero,
// identity and diagonal matrices, TSTAR, the System quantities and the legacy-only words.
#include <cstdio>
#include <string>
#include <vector>

#include "interpreter/commands/reserved_keywords.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/method_call.h"
#include "interpreter/names/object_lookup.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/builtins/builtin_handlers.h"
#include "symbolic/builtins/builtin_table.h"
#include "symbolic/builtins/builtin_words.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/calculus/builtin_operations.h"
#include "symbolic/calculus/substitution.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_coefficients.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/wide_number_value.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/matrix/matrix_operations.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/scanner/expression_text.h"

namespace {

const char* TypeName(char type) {
  switch (type) {
    case kTypeScalar: return "scalar";
    case kTypeMatrix: return "matrix";
    case kTypeDyadic: return "dyadic";
    default: return "vector";
  }
}

// The terms that involve a listed Symbol dropped (the zero of the order when none remain),
// from every cell of a matrix.
ExprNode* ExcludeSymbols(const ExprNode* value, const char* name, const Symbol& list) {
  return ApplyBuiltinOperation(value, name, BuiltinOperation::kExclude, nullptr, &list, nullptr, 0, 0);
}

// Only the terms that involve the listed Symbols. The names whose values involve them are
// written out first, as Exclude looks through them, so that the terms kept and the terms
// dropped add up to the expression.
ExprNode* IncludeSymbols(const ExprNode* value, const char* name, const Symbol* list) {
  // (An empty list would have every value written out; no term involves it anyway.)
  if (list && !IsEmptyList(*list)) {
    value = SubstituteSymbolValues(value, SubstitutionMode::kValuesInvolving, list, nullptr);
    if (!value) return nullptr;
  }
  return ApplyBuiltinOperation(value, name, BuiltinOperation::kTermsWithSymbols, nullptr, list, nullptr, 0, 0);
}

bool ReadMatrixCount(const BuiltinCall& call, unsigned i, uint32_t* out) {
  const unsigned long n = ReadCountArgument(call.args[i]);
  if (n == 0) {
    PrintMessage("180", {call.args[i], call.name});
    return false;
  }
  *out = static_cast<uint32_t>(n);
  return true;
}


}  // namespace

CallResult HandleAutoZeeSpeeds(BuiltinCall& call) {
  const bool accelerations = call.keyword == kAutoZeeA || MatchKeyword(call.name, kAutoZeeA) ||
                             MatchKeyword(call.name, kZeeA);
  const bool zeeForm = MatchKeyword(call.name, kZeeV) || MatchKeyword(call.name, kZeeA);
  ExprNode* value = zeeForm ? GetStoredValueOrParse(call.args[0], nullptr) : ScanArgument(call.args[0], nullptr);
  if (!value) return Refused();
  const char hint = accelerations ? kKindSpeedDtFromVariable : kKindSpeedFromVariable;
  if (!zeeForm) {
    ExprNode* result = ApplyAutoZee(value, hint);
    return result ? Done(result) : Refused();
  }
  const ScopedValue<const char*> zeeOn(GetSettings().autoZee, kOn);
  const ScopedValue<const Symbol*> typed(GetCalculusState().zeeTypedName, GetStoredValueName(call.args[0]));
  ExprNode* result = ApplyAutoZee(value, hint);
  if (!result) return RefuseWith("181", call.name);
  return Done(result);
}

CallResult HandleGetBasisVector(BuiltinCall& call) {
  ObjectRef frame;
  if (!ReadFrameArgument(call, call.args[0], &frame)) return Refused();
  double axis = 0;
  if (!ReadNumberArgument(call.args[1], &axis)) return Failed();
  if (axis != 1 && axis != 2 && axis != 3) return FailWith("180", call.args[1], call.name);
  return Done(NewSymbolNode(GetObjectLookup().GetBasisVector(frame, static_cast<unsigned>(axis) - 1)));
}

CallResult HandleConvolve(BuiltinCall& call) {
  char kindA = 0;
  char kindB = 0;
  ExprNode* a = EvaluateArgument(call.args[0], 0, &kindA);
  if (!a) return Failed();
  ExprNode* b = EvaluateArgument(call.args[1], 0, &kindB);
  if (!b) return Failed();
  const bool matrixA = kindA == kTypeMatrix;
  const bool matrixB = kindB == kTypeMatrix;
  if (!matrixA && !matrixB) {
    ExprNode* product = MultiplySumsExpanded(a, b);
    return Done(product ? SimplifyExpression(product) : nullptr);
  }
  const Symbol* ma = matrixA ? MatrixOfNode(a) : nullptr;
  const Symbol* mb = matrixB ? MatrixOfNode(b) : nullptr;
  auto isList = [](const Symbol* m) { return m && (m->rows == 1 || m->cols == 1); };
  if (!isList(ma) || !isList(mb)) return FailWith("181", call.name);
  Symbol* product = MultiplyCoefficientLists(*ma, *mb);
  if (!product) return FailWith("181", call.name);
  return Done(NewMatrixReferenceNode(product));
}

CallResult HandleGetElement(BuiltinCall& call) {
  return Done(EvaluateElementReference(call.args[0], call.args + 1, call.count - 1));
}

CallResult HandleExcludeSpeeds(BuiltinCall& call) {
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return Failed();
  const bool accelerations = MatchKeyword(call.name, kExcludeA) || MatchKeyword(call.name, kIncludeA);
  const Symbol* speeds = GetIndependentSpeedsOrDerivatives(!accelerations);
  if (call.keyword == kIncludeA) return Done(IncludeSymbols(value, call.name, speeds));
  return Done(ExcludeSymbols(value, call.name, *speeds));
}

CallResult HandleVelocityRemainder(BuiltinCall& call) {
  ExprNode* value = EvaluateArgument(call.args[0], 0, nullptr);
  if (!value) return FailWith("180", call.args[0], call.name);
  return Done(ExcludeSymbols(value, call.name, *GetIndependentSpeedsOrDerivatives(true)));
}

CallResult HandleExclude(BuiltinCall& call) {
  ExprNode* value = GetStoredValueOrParse(call.args[0], nullptr);
  if (!value) return Failed();
  const Symbol* list = ReadSymbolListArguments(call, 1, false);
  if (!list) return Failed();
  if (call.keyword == kInclude) return Done(IncludeSymbols(value, call.name, list));
  return Done(ExcludeSymbols(value, call.name, *list));
}

// A scalar or a matrix given to a function meant for vectors is taken only after the
// question.
CallResult HandleGetMagnitude(BuiltinCall& call) {
  char kind = 0;
  ExprNode* value = EvaluateArgument(call.args[0], 0, &kind);
  if (!value) return FailWith("180", call.args[0], call.name);
  const bool squared = call.keyword == kGetMagnitudeSquared;
  if (kind == kTypeScalar) {
    if (!AskVectorQuestion(call.name, TypeName(kTypeScalar), TypeName(kTypeVector))) return Failed();
    ExprNode* abs = NewAbsoluteValueNode();
    abs->next = WrapInParentheses(value, FindLastNode(value)).first;
    return Done(squared ? SquareExpression(abs) : abs);
  }
  if (kind == kTypeMatrix) {
    const Symbol* m = MatrixOfNode(value);
    if (m && (m->rows == 1 || m->cols == 1) && CountMatrixCells(*m) > 1) {
      if (!AskVectorQuestion(call.name, TypeName(kTypeMatrix), TypeName(kTypeVector))) return Failed();
      ExprNode* norm = GetVectorNorm(*m, call.args[0], squared);
      return Done(norm ? SimplifyExpression(norm) : nullptr);
    }
  }
  if (kind >= 'N' && kind <= 'X') {
    ExprNode* magnitude = squared ? GetMagnitudeSquared(value, true) : GetMagnitudeToPower(value, 1, true);
    if (magnitude && ReportNumberOutOfRange(magnitude, squared ? "The squared magnitude" : "The magnitude")) {
      return Failed();
    }
    return Done(magnitude);
  }
  return FailWith("180", call.args[0], call.name);
}

CallResult HandleSquared(BuiltinCall& call) {
  char kind = 0;
  ExprNode* value = EvaluateArgument(call.args[0], 0, &kind);
  if (!value) return RefuseWith("180", call.args[0], call.name);
  if (kind == kTypeScalar) return Done(SquareExpression(ParenthesizeIfCompound(value, true).first));
  if (kind == kTypeMatrix) {
    if (!AskVectorQuestion(call.name, TypeName(kTypeMatrix), TypeName(kTypeVector))) return Failed();
    const Symbol* m = MatrixOfNode(value);
    if (!m) return Failed();
    Symbol* product = MultiplyMatrices(*m, *m);  // reports a shape that does not fit
    return product ? Done(NewMatrixReferenceNode(product)) : Refused();
  }
  if (kind >= 'N' && kind <= 'X') {
    ExprNode* square = GetMagnitudeSquared(value, true);  // v.v
    return square ? Done(square) : Refused();
  }
  return RefuseWith("180", call.args[0], call.name);
}

CallResult HandleRowsColumns(BuiltinCall& call) {
  char kind = 0;
  ExprNode* value = EvaluateArgument(call.args[0], 0, &kind);
  const Symbol* m = MatrixOfNode(value);
  if (!m) return RefuseWith("180", call.args[0], call.name);
  const bool rows = call.keyword == kGetRows;
  if (call.count == 1) return Done(NewNumberNode(rows ? m->rows : m->cols));
  // The rows or columns chosen by the index texts i or i:j, in the order given.
  std::vector<uint32_t> chosen;
  const uint32_t limit = rows ? m->rows : m->cols;
  for (unsigned i = 1; i < call.count; ++i) {
    long range[2] = {kUnsetRange, kUnsetRange};
    if (ParseWholeNumberRanges(call.args[i], range, 2, true) < 1) return Refused();
    if (range[0] < 1 || range[1] < range[0] || range[1] > static_cast<long>(limit)) {
      return RefuseWith("180", call.args[i], call.name);
    }
    for (long k = range[0]; k <= range[1]; ++k) chosen.push_back(static_cast<uint32_t>(k - 1));
  }
  Symbol* selected = SelectRowsAndColumns(*m, rows ? &chosen : nullptr, rows ? nullptr : &chosen);
  return Done(selected ? NewMatrixReferenceNode(selected) : nullptr);
}

CallResult HandleZeroIdentityMatrix(BuiltinCall& call) {
  uint32_t rows = 0;
  uint32_t cols = 0;
  if (!ReadMatrixCount(call, 0, &rows)) return Refused();
  if (call.count == 2 && !ReadMatrixCount(call, 1, &cols)) return Refused();
  if (call.count == 1) cols = rows;
  Symbol* m = call.keyword == kGetIdentityMatrix ? MakeIdentityMatrixOf(rows, cols) : MakeZeroMatrix(rows, cols);
  return Done(m ? NewMatrixReferenceNode(m) : nullptr);
}

CallResult HandleDiagonalMatrixOfValue(BuiltinCall& call) {
  if (call.count == 1) return NotMine();
  uint32_t rows = 0;
  uint32_t cols = 0;
  if (!ReadMatrixCount(call, 0, &rows)) return Refused();
  if (call.count == 3 && !ReadMatrixCount(call, 1, &cols)) return Refused();
  if (call.count == 2) cols = rows;
  const char* valueText = call.args[call.count - 1];
  ExprNode* value = EvaluateArgument(valueText, ']', nullptr);
  if (!value) return RefuseWith("180", valueText, call.name);
  Symbol* m = MakeDiagonalMatrixOf(rows, cols, value);
  return Done(m ? NewMatrixReferenceNode(m) : nullptr);
}

CallResult HandleDiagonalMatrixOfMatrix(BuiltinCall& call) {
  ExprNode* value = EvaluateArgument(call.args[0], 0, nullptr);
  const Symbol* m = MatrixOfNode(value);
  if (!m) return RefuseWith("180", call.args[0], call.name);
  const uint64_t cells = CountMatrixCells(*m);
  if (m->rows == 1 || m->cols == 1) {
    const uint32_t n = static_cast<uint32_t>(cells);
    Symbol* d = MakeZeroMatrix(n, n);
    for (uint32_t i = 0; i < n; ++i) d->value.cells[uint64_t{i} * n + i] = m->value.cells[i];
    return Done(NewMatrixReferenceNode(d));
  }
  const uint32_t n = m->rows < m->cols ? m->rows : m->cols;
  Symbol* d = MakeZeroMatrix(n, 1);
  for (uint32_t i = 0; i < n; ++i) d->value.cells[i] = m->value.cells[uint64_t{i} * m->cols + i];
  return Done(NewMatrixReferenceNode(d));
}

std::string MakeTstarText(const char* body, const char* frame, const char* massCentre, bool legacy) {
  char text[1024];
  const int n = legacy ? std::snprintf(text, sizeof text,
                                       "AutoZeeA(-Dot(ALF_%s_%s>,%s.GetInertiaDyadic(%s))-Cross(W_%s_%s>,"
                                       "Dot(%s.GetInertiaDyadic(%s),W_%s_%s>)))",
                                       body, frame, body, massCentre, body, frame, body, massCentre, body, frame)
                       : std::snprintf(text, sizeof text, "-AutoZeeA(%s.%s(%s,%s))", body,
                                       kGetMomentOfEffectiveForce, massCentre, frame);
  if (n < 0 || static_cast<size_t>(n) >= sizeof text) return std::string();
  return text;
}

// TSTAR(body, frame): the moment of the effective forces, written in the current words and
// scanned.
CallResult HandleTstar(BuiltinCall& call) {
  FrameObject* b = FindObjectOrReport(call.args[0], call.name);
  if (!b) return Failed();
  if (!b->massCentre) return FailWith("180", call.args[0], call.name);
  std::string text = MakeTstarText(call.args[0], call.args[1], b->massCentre->name, IsLegacyDialect());
  if (text.empty()) return FailWith("180", call.args[0], call.name);
  return Done(ParseExpression(text.data(), nullptr, nullptr));
}

// A System quantity called as a function: the method on the default System, returned as is.
CallResult HandleSystemQuantity(BuiltinCall& call) {
  if (call.keyword == kSystemMembersQuantity) return HandleMemberListQuantity(call);
  // The word was recognised (and an older form of it noted) by the function rows already.
  const ReplacedWordNotedScope noted(call.name);
  ExprNode* result = EvaluateMethodCall(GetDefaultSystemName(), nullptr, call.name, call.args, call.count);
  return result ? Done(result) : Refused();
}

// The words of the older dialect only: outside it message 030 with the current name; Mass and
// NiCheck then end the call, the others let the name go on to the later rows.
CallResult HandleLegacyOnly(BuiltinCall& call) {
  if (!IsLegacyDialect()) {
    const char* replacement = kGetInertiaDyadic;
    bool goesOn = true;
    switch (call.row->number) {
      case 52: replacement = kGetTranslationalMomentum; break;
      case 84: replacement = kGetMass; goesOn = false; break;
      case 85: replacement = kGetEnergyCheckSigmaR; goesOn = false; break;
      case 86: replacement = kCMReplacement; break;
      default: break;
    }
    // Inertia's notice comes from the inertia-query words the later rows try; printing it
    // here too would show it twice.
    if (call.row->number != 47) ReportReplacedKeyword(call.name, replacement);
    return goesOn ? NotMine() : Failed();
  }
  return ReportNotAvailable(call);  // System operations of the mechanics
}
