#include "codegen/code_command.h"

#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "codegen/language_writers.h"
#include "codegen/programs/loop_values.h"
#include "codegen/output/output_column_units.h"
#include "codegen/run/ode_run.h"
#include "codegen/output/output_requests.h"
#include "codegen/programs/pending_program_files.h"
#include "codegen/programs/program_file_names.h"
#include "codegen/programs/quantity_walk.h"
#include "interpreter/arguments/argument_split.h"
#include "interpreter/arguments/assignment_list.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/console_output.h"
#include "interpreter/console/file_services.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/input/input_state.h"
#include "interpreter/input/input_units.h"
#include "interpreter/input/input_values.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/platform/sleep.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_derivatives.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/definition_cycles.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_reports.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/calculus/partial_derivative_store.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/matrix/matrix_builtins.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/solve/solve_equations.h"
#include "symbolic/writer/unnamed_reference.h"

namespace {

constexpr int32_t kClassInput = 3;
constexpr int32_t kClassState = 6;
constexpr int32_t kClassSolvedFor = 13;
constexpr int32_t kClassStateDerivative = 14;
constexpr int32_t kClassUnused = 18;

// Per-command copy of a text.
char* TemporaryCopy(const std::string& text) {
  auto* copy = static_cast<char*>(AllocateTemporaryBytes(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

bool IsAlgebraicWord(const std::string& w) {
  for (const char* k : {"Algebraic", "Algebraics", "Algebra", "Algebras"}) {
    if (CompareNoCase(w.c_str(), k) == 0) return true;
  }
  return false;
}

// The constants a loop bound may use: numbers, operators and functions, and constants
// without a value (the loop variable itself when its units convert).
bool CheckLoopBound(const ExprNode* bound, const char* span, const Symbol& variable, double unitsFactor) {
  for (const ExprNode* p = bound; p; p = p->next) {
    if (!IsSymbolNodeKind(p->kind) || p == GetZeroNode()) continue;
    const Symbol* s = IsObjectNodeKind(p->kind) ? nullptr : p->GetSymbol();
    if (!s || !IsConstantKind(s->kind)) return PrintMessage("080", {span, variable.name}) != 0;
    if (SymbolHasValue(*s) && !(s == &variable && unitsFactor != 0.0 && unitsFactor != 1.0)) {
      return PrintMessage("084", {span, variable.name}) != 0;
    }
  }
  return true;
}

ExprNode* ParseLoopRangeValue(const char* span, const Symbol& variable, double unitsFactor) {
  ExprNode* value = EvaluateExpressionCopy(span, true, nullptr, 'M', ReportMode::kFull);
  if (!value) return nullptr;
  return CheckLoopBound(value, span, variable, unitsFactor) ? value : nullptr;
}

// One loop item "x [units] = start, stop, step".
LoopRange* ParseLoopItem(char* item, const char* restForMessage) {
  char* equals = std::strchr(item, '=');
  if (!equals) {
    PrintMessage("420", {restForMessage});
    return nullptr;
  }
  *equals = '\0';
  char* name = SkipBlanks(item);
  TrimTrailingWhiteSpace(name);
  const char* units = nullptr;
  if (char* blank = std::strchr(name, ' ')) {
    *blank = '\0';
    units = SkipBlanks(blank + 1);
  }
  Symbol* variable = FindSymbol(name, false, false);
  if (!variable || !IsScalarKind(variable->kind)) {
    PrintMessage("420", {restForMessage});
    return nullptr;
  }
  if (GetInputValueTextOfQuantity(variable, nullptr)) PrintMessage("421", {variable->name});
  double factor = 0.0;
  if (units) {
    if (!GetUnitsTextFactor(units, &factor)) return nullptr;
  } else if ((units = GetQuantityUnitsText(variable, nullptr, false)) != nullptr) {
    // Without units of its own the loop counts in the variable's units (those of its Input
    // value, declaration or UNITS assignment): [b = 0, 20, 10] for a b in cm runs over
    // 0, 10 and 20 cm, which its output column then shows.
    factor = GetUnitsTextConversionFactor(units, true);
  }
  char* bounds = equals + 1;
  unsigned count = 0;
  if (!SplitArguments(bounds, &count, '\0', true, false) || count != 3) {
    PrintMessage("420", {restForMessage});
    return nullptr;
  }
  ExprNode* values[3];
  char* span = bounds;
  for (ExprNode*& v : values) {
    char* next = span + std::strlen(span) + 1;  // before the bound is trimmed in place
    char* text = SkipBlanks(span);
    TrimTrailingWhiteSpace(text);
    v = ParseLoopRangeValue(text, *variable, factor);
    if (!v) return nullptr;
    span = next;
  }
  auto* range = static_cast<LoopRange*>(AllocateTemporaryBytes(sizeof(LoopRange)));
  *range = LoopRange{variable, units ? TemporaryCopy(units) : nullptr, values[0], values[1], values[2], nullptr};
  return range;
}

// Program arguments "a, b kg" after the extension: each an existing quantity.
bool ParseCodeArguments(CodeWriterNumber writer, char* text, const char* extension, const char* command,
                        CodeArgument** out) {
  *out = nullptr;
  if (writer != kWriterC && writer != kWriterCpp && writer != kWriterMatlab) {
    return PrintMessage("422", {extension}) != 0;
  }
  unsigned count = 0;
  if (!SplitArguments(text, &count, '\0', true, true)) return false;
  CodeArgument* last = nullptr;
  char* next = text;
  for (unsigned i = 0; i < count; ++i) {
    char* item = next;
    next = item + std::strlen(item) + 1;  // before the units are cut off in place
    char* name = SkipBlanks(item);
    TrimTrailingWhiteSpace(name);
    const char* units = nullptr;
    if (char* blank = std::strchr(name, ' ')) {
      *blank = '\0';
      units = SkipBlanks(blank + 1);
    }
    Symbol* s = *name ? FindSymbol(name, false, false) : nullptr;
    double factor = 0.0;
    if (!s || !IsScalarKind(s->kind) || (units && !GetUnitsTextFactor(units, &factor))) {
      return PrintMessage("181", {command}) != 0;
    }
    for (const CodeArgument* a = *out; a; a = a->next) {
      // One quantity given twice would have the program want two numbers for it.
      if (a->symbol == s) {
        PrintMessage("252", {s->name});
        return PrintMessage("181", {command}) != 0;
      }
    }
    auto* argument = static_cast<CodeArgument*>(AllocateTemporaryBytes(sizeof(CodeArgument)));
    *argument = CodeArgument{nullptr, s, units ? TemporaryCopy(units) : nullptr};
    (last ? last->next : *out) = argument;
    last = argument;
  }
  return true;
}

// The unknowns of the legacy Dynamics word: the time derivatives of the independent speeds,
// unless none exist or any has a value; the equations are then the matrix "Zero".
void TakeDynamicsEquations(Symbol** equations, Symbol** unknowns) {
  *equations = nullptr;
  *unknowns = nullptr;
  DynamicSystem& system = GetDynamicSystem();
  const Symbol& derivatives = system.independentSpeedDerivatives;
  const uint64_t n = derivatives.value.cells ? CountMatrixCells(derivatives) : 0;
  if (n == 0) return;
  for (uint64_t i = 0; i < n; ++i) {
    const Symbol* s = GetMatrixCellSymbol(derivatives, i);
    if (!s || SymbolHasValue(*s)) return;
  }
  Symbol* zero = FindMatrixSymbol("Zero", false);
  if (!zero) return;
  Symbol* list = NewMatrix(static_cast<uint32_t>(n), 1);
  for (uint64_t i = 0; i < n; ++i) list->value.cells[i] = derivatives.value.cells[i];
  *unknowns = list;
  *equations = zero;
}

// The equations as a column, however they were written (a row, a matrix): each cell is one
// equation, and what reads them (the solver, its count, the coefficients) counts equations,
// not rows.
Symbol* EquationsAsColumn(Symbol* equations) {
  if (!equations || equations->cols <= 1 || !equations->value.cells) return equations;
  const uint64_t n = CountMatrixCells(*equations);
  Symbol* column = NewMatrix(static_cast<uint32_t>(n), 1);
  for (uint64_t i = 0; i < n; ++i) column->value.cells[i] = equations->value.cells[i];
  return column;
}

// "equations, unknowns..." of the command: the first item names the equations, the others
// the unknowns. False after message 181.
bool ParseEquationsList(char* text, const char* command, const char* kind, Symbol** equations, Symbol** unknowns) {
  unsigned count = 0;
  if (!SplitArguments(text, &count, '\0', true, true) || count == 0) return PrintMessage("181", {command}) != 0;
  // Kept as typed: the items after it are cut in place below. Equations written inside a
  // matrix literal ("[x + y = 3; x - y = 1]") are read by the equation parser.
  const std::string equationsText = text;
  Symbol* list = nullptr;
  if (count > 1) {
    AssignmentListRequest request;
    request.kindWanted = 'M';
    request.duplicates = DuplicateNames::kRefused;
    AssignmentLists lists;
    char* items = text + std::strlen(text) + 1;
    list = ParseAssignmentList(command, items, count - 1, request, &lists);
    if (!list) return PrintMessage("181", {command}) != 0;
  }
  bool colonEqual = false;
  Symbol* parsed = ParseEquationsKeepingUnknowns(command, equationsText.c_str(), &colonEqual, list);
  if (!parsed) return PrintMessage("181", {command}) != 0;
  if (!list) {
    // Nothing to solve for: most likely a loop range typed inside the parentheses.
    PrintMessage("935", {equationsText.c_str(), kind});
    return PrintMessage("181", {command}) != 0;
  }
  // As many equations as unknowns in every language: with fewer, an unknown would never be
  // assigned (a MATLAB program read it unset); with more, the extra equations would be left
  // out or met only in the least-squares sense.
  if (!CheckEquationCount(*parsed, command, list, false, static_cast<uint32_t>(CountMatrixCells(*list)), 1)) {
    return PrintMessage("181", {command}) != 0;
  }
  *equations = parsed;
  *unknowns = list;
  return true;
}

// A constant or an initial value (a guess) without an Input value is read by the program as
// 0: each is noted, as the run notes it and the defaults of the integration parameters.
void NoteValuesReadAsZero(const SyntaxWriter& writer) {
  const BuiltinSymbols& b = GetBuiltinSymbols();
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass != kClassInput && s.codeGenClass != kClassState) return;
    if (writer.IsProgramArgumentOrLoopVariable(s) || !IsScalarKind(s.kind)) return;
    for (const Symbol* parameter : {b.tInitial, b.tFinal, b.tStep, b.absError, b.relError}) {
      if (parameter == &s) return;  // they have defaults of their own
    }
    GetInputValueText(&s, nullptr, "0.0", InputTextMode::kNoteDefault, nullptr);
  });
  FinishMissingInputNotes();
}

// Message 866 and the quantities the program does not use.
void ListUnusedQuantities() {
  std::string names;
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass != kClassUnused || !s.name || s.name == kZeeVariableName) return;
    names += s.name;
    names += "  ";
  });
  if (names.empty()) return;
  PrintMessage("866");
  names += '\n';
  PutConsoleText(names.c_str());
  SleepMilliseconds(1500);
}

// The file-written message of the language, once the files are in place.
void ReportProgramWritten(CodeWriterNumber writer, const std::string& base, const char* extension) {
  const char* number = writer == kWriterMatlab              ? "049"
                       : writer == kWriterMatlabSFunction ? "048"
                       : writer == kWriterCSFunction      ? "046"
                                                          : "056";
  const std::string file = base + "." + extension;
  const size_t slash = file.rfind('/');
  const std::string shortName = slash == std::string::npos ? file : file.substr(slash + 1);
  PrintMessage(number, {base.c_str(), extension, shortName.c_str()});
  PrintFileCreatedAndDirectory(file.c_str(), nullptr);
}

}  // namespace

bool IsOdeWord(const char* word) {
  return word && (CompareNoCase(word, "ODE") == 0 || CompareNoCase(word, "ODEs") == 0);
}

LoopRange* ParseLoopRanges(char* text) {
  LoopRange* first = nullptr;
  LoopRange* last = nullptr;
  char* item = text;
  while (item) {
    char* end = FindArgumentEnd(item, ';', false, true);
    const std::string rest = item;
    if (end && *end == ';') {
      *end = '\0';
    } else {
      end = nullptr;
    }
    if (*SkipBlanks(item) == '\0') {
      PrintMessage("420", {rest.c_str()});
      return nullptr;
    }
    LoopRange* range = ParseLoopItem(item, rest.c_str());
    if (!range) return nullptr;
    (last ? last->next : first) = range;
    last = range;
    item = end ? end + 1 : nullptr;
  }
  return first;
}

namespace {

// The derivatives that a program defines from the definitions of their quantities are the
// program's: once it is written (or run), the workspace holds them as it did before, so
// that a Code command changes no later result. The kind and value class go back too, since
// an assigned Symbol takes the class of what it holds.
class ProgramDerivativesScope {
 public:
  ProgramDerivativesScope() {
    ForEachProgramQuantity([&](Symbol& s) {
      if (SymbolHasValue(s) || !s.name || !std::strchr(s.name, '\'') || !IsSpecifiedOrVariableKind(s.kind)) return;
      saved_.push_back({&s, s.kind, s.valueClass});
    });
  }
  ~ProgramDerivativesScope() {
    bool changed = false;
    for (const Saved& saved : saved_) {
      Symbol& s = *saved.symbol;
      if (!SymbolHasValue(s)) continue;
      FreeExpression(s.value.expr);
      s.value.expr = nullptr;
      s.kind = saved.kind;
      s.valueClass = saved.valueClass;
      s.zeeMadeValue = 0;
      changed = true;
    }
    // Derivatives taken while the values stood were taken from them.
    if (changed) ClearStoredDerivatives(StoredDerivativesReset::kCachesAndPartials);
  }
  ProgramDerivativesScope(const ProgramDerivativesScope&) = delete;
  ProgramDerivativesScope& operator=(const ProgramDerivativesScope&) = delete;

 private:
  struct Saved {
    Symbol* symbol;
    char kind;
    char valueClass;
  };
  std::vector<Saved> saved_;
};

}  // namespace

bool GenerateCode(SyntaxWriter& writer) {
  const ProgramDerivativesScope programDerivatives;
  const BuiltinSymbols& builtins = GetBuiltinSymbols();
  Symbol* unknowns = writer.solvedFor;
  auto isUnknown = [&](const Symbol& s) {
    if (!unknowns) return false;
    for (uint64_t i = 0; i < CountMatrixCells(*unknowns); ++i) {
      if (GetMatrixCellSymbol(*unknowns, i) == &s) return true;
    }
    return false;
  };
  // 1. Quantities named as derivatives of defined ones take the derivative of the definition.
  ForEachProgramQuantity([&](Symbol& s) {
    if (SymbolHasValue(s) || isUnknown(s) || writer.IsProgramArgumentOrLoopVariable(s)) return;
    if (!s.name || !std::strchr(s.name, '\'') || !IsSpecifiedOrVariableKind(s.kind)) return;
    Symbol* primitive = GetIntegralSymbol(s);
    if (primitive && SymbolHasValue(*primitive)) DefineDerivativeFromPrimitive(s, false);
  });
  // 2. Names, and the base units of the quantities the program reads; every column in units
  // that measure what its quantity measures.
  if (!writer.CheckNames() || !CheckOutputRequestUnits()) return false;
  for (const CodeArgument* a = writer.codeArguments; a; a = a->next) {
    if (const char* u = a->units ? a->units : GetQuantityUnitsText(a->symbol, nullptr, false)) {
      ParseUnitsTextFactor(u, &writer, true);
    }
  }
  for (const LoopRange* r = writer.loopRanges; r; r = r->next) {
    if (r->units) ParseUnitsTextFactor(r->units, &writer, true);
  }
  if (writer.problemKind == kProblemOde) {
    for (Symbol* s : {builtins.tInitial, builtins.tFinal, builtins.tStep}) {
      if (const char* u = GetQuantityUnitsText(s, nullptr, false)) ParseUnitsTextFactor(u, &writer, true);
    }
  }
  // 3. The problem's own quantities.
  if (writer.problemKind == kProblemOde) {
    Symbol* time = GetIndependentVariableSymbol();
    if (time && SymbolHasValue(*time)) {
      PrintMessage("973", {time->name});
      return false;
    }
    if (time) time->codeGenClass = 5;
    if (unknowns) {
      for (uint64_t i = 0; i < CountMatrixCells(*unknowns); ++i) {
        Symbol* u = GetMatrixCellSymbol(*unknowns, i);
        if (!u) continue;
        Symbol* primitive = u->name && std::strchr(u->name, '\'') ? GetIntegralSymbol(*u) : nullptr;
        const bool stateDerivative = primitive && !SymbolHasValue(*primitive) && !isUnknown(*primitive);
        u->codeGenClass = stateDerivative ? kClassStateDerivative : kClassSolvedFor;
      }
    }
    // A program argument or loop variable is read, not integrated: one whose time
    // derivative is defined would leave its equation without its state.
    auto integrated = [&](const Symbol& s) {
      if ((!IsPlainVariableKind(s.kind) && !IsGeneralizedSpeedKind(s.kind)) || SymbolHasValue(s)) return false;
      int links = 0;
      for (Symbol* d = GetDerivativeSymbol(s); d && links < 16; d = GetDerivativeSymbol(*d), ++links) {
        if (SymbolHasValue(*d) || d->codeGenClass == kClassStateDerivative) return true;
      }
      return false;
    };
    for (const CodeArgument* a = writer.codeArguments; a; a = a->next) {
      if (integrated(*a->symbol)) return PrintMessage("938", {a->symbol->name, "a program argument"}), false;
    }
    for (const LoopRange* r = writer.loopRanges; r; r = r->next) {
      if (integrated(*r->variable)) return PrintMessage("938", {r->variable->name, "a loop variable"}), false;
    }
    writer.walkMode = 1;
    const bool found = writer.CollectOdeStates();
    writer.walkMode = 0;
    if (!found) {
      // Quantities defined in a circle (a = b + 1, b = a) leave nothing to integrate, and
      // their derivatives go round the same circle: say which definitions form it.
      bool circleNamed = false;
      ForEachProgramQuantity([&](Symbol& s) {
        // (A value that refers to itself was noted when it was assigned.)
        if (circleNamed || !IsScalarKind(s.kind) || FindDefinitionCycle(s).size() < 2) return;
        ReportRecursiveDefinition(s);
        circleNamed = true;
      });
      if (CountOutputRequests(kOutputRequest) + CountOutputRequests(kOutputPlotRequest) == 0) {
        PrintMessage("092", {"Output", "OutputPlot", "OutputEncode"});
      }
      PrintMessage("091", {"Algebraic", "ODE"});
      return false;
    }
  } else if (writer.problemKind == kProblemAlgebraic) {
    if (unknowns) {
      for (uint64_t i = 0; i < CountMatrixCells(*unknowns); ++i) {
        if (Symbol* u = GetMatrixCellSymbol(*unknowns, i)) u->codeGenClass = kClassSolvedFor;
      }
    }
  } else if (writer.problemKind == kProblemNonlinear && unknowns) {
    writer.counters[6] = static_cast<int32_t>(CountMatrixCells(*unknowns));
    for (uint64_t i = 0; i < CountMatrixCells(*unknowns); ++i) {
      Symbol* u = GetMatrixCellSymbol(*unknowns, i);
      if (!u) continue;
      u->codeGenClass = 6;
      if (const char* units = GetQuantityUnitsText(u, nullptr, false)) {
        ParseUnitsTextFactor(units, &writer, true);
        ParseUnitsTextFactor(units, &writer, false);
      }
    }
  }
  // 4. The coupled linear equations.
  if (!writer.BuildCoupledCoefficientMatrices()) return false;
  // 5. Everything else, and the names the program can write them under.
  writer.ClassifyProgramQuantities();
  // The units of the values the program reads (30 deg for a constant) count among its input
  // units, before anything is written: the program converts them as the in-program run does.
  ForEachProgramQuantity([&](Symbol& s) {
    if (s.codeGenClass != kClassInput && s.codeGenClass != kClassState) return;
    if (const char* units = GetQuantityUnitsText(&s, nullptr, true)) ParseUnitsTextFactor(units, &writer, true);
  });
  // The integration parameters have values in a program that integrates: an ODE program
  // (or run) of its own, not an algebraic or nonlinear one nor a Simulink block.
  const bool integrates = writer.problemKind == kProblemOde && writer.LanguageId() != kLanguageMatlabSFunction;
  if (!integrates && writer.UsesIntegrationParameters()) {
    for (const Symbol* s : {builtins.tInitial, builtins.tFinal, builtins.tStep, builtins.absError, builtins.relError}) {
      if (!s || s->codeGenClass == 0) continue;
      PrintMessage("642", {s->name, writer.problemKind == kProblemAlgebraic ? "an algebraic program"
                                    : writer.problemKind == kProblemNonlinear ? "a nonlinear program"
                                                                              : "a Simulink S-function"});
      return false;
    }
  }
  // Only an ODE program has a time: elsewhere the independent variable has no number.
  if (writer.problemKind != kProblemOde) {
    const Symbol* time = GetIndependentVariableSymbol();
    if (time && time->codeGenClass != 0 && time->codeGenClass != kClassUnused && time->codeGenClass != kClassInput) {
      PrintMessage("939", {time->name, writer.problemKind == kProblemAlgebraic ? "an algebraic program"
                                                                                : "a nonlinear program"});
      return false;
    }
  }
  if (writer.LanguageId() != kLanguageOdeRun && writer.LanguageId() != kLanguageCSFunction) {
    NoteValuesReadAsZero(writer);
  }
  if (writer.LanguageId() != kLanguageOdeRun) writer.AssignProgramNames();
  // 6. The writer's program (or run).
  const uint64_t unnamedBefore = CountUnnamedReferencesWritten();
  WriterSessionState& session = GetWriterSessionState();
  const uint64_t imaginaryBefore = session.imaginaryUnitsWritten;
  // Checked builds follow the program's statements as they are written.
  if (writer.LanguageId() != kLanguageOdeRun) writer.orderCheck.Start();
  const bool generated = writer.Generate();
  writer.orderCheck.Stop();
  if (!generated) return false;
  // A program that cannot compute its numbers is not written.
  if (session.imaginaryUnitsWritten != imaginaryBefore) {
    PrintMessage("342", {session.imaginaryUnitName ? session.imaginaryUnitName : ""});
    return false;
  }
  // A program that names something without a name cannot be used.
  if (CountUnnamedReferencesWritten() != unnamedBefore) return PrintMessage("621", {"the generated program"}), false;
  // 7-8. Listing file, unused quantities. The Code command says the program was written
  // once its files are in place.
  WriteOutputFileListing(writer);
  ListUnusedQuantities();
  return true;
}

uint8_t CodeCommand(char* statement) {
  const std::string command = statement ? statement : "";
  char* p = SkipBlanks(statement);
  // 1. The kind word, and the equations list that may follow it directly.
  char* q = p;
  while (*q && *q != ' ' && *q != '(') ++q;
  const std::string kindWord(p, q);
  char* equationsText = nullptr;
  char* rest = q;
  if (*q == '(') {
    char* close = FindClosingBracket(q, '(');
    if (!close) return PrintMessage("145", {"(", kindWord.c_str(), q + 1});
    *close = '\0';
    equationsText = q + 1;
    if (*SkipBlanks(equationsText) == '\0') equationsText = nullptr;
    rest = close + 1;
  }
  // 2. Loop ranges.
  rest = SkipBlanks(rest);
  if (*rest == ',') rest = SkipBlanks(rest + 1);
  LoopRange* loops = nullptr;
  // Loop groups written one after another, "[a = 1, 2, 0.5], [b = 1, 2, 1]", are one list of
  // nested loops in their order, as "[a = 1, 2, 0.5; b = 1, 2, 1]": none of them is taken
  // for a part of the file name.
  for (LoopRange* lastLoop = nullptr; *rest == '[';) {
    char* close = FindClosingBracket(rest, '[');
    if (!close) return PrintMessage("420", {rest});
    *close = '\0';
    LoopRange* group = ParseLoopRanges(rest + 1);
    if (!group) return 0;
    (lastLoop ? lastLoop->next : loops) = group;
    for (lastLoop = group; lastLoop->next; lastLoop = lastLoop->next) {
    }
    rest = SkipBlanks(close + 1);
    if (*rest == ',') rest = SkipBlanks(rest + 1);
  }
  // 3. The problem kind.
  CodeProblemKind kind = kProblemNone;
  if (CompareNoCase(kindWord.c_str(), "Nonlinear") == 0) {
    kind = kProblemNonlinear;
  } else if (IsAlgebraicWord(kindWord)) {
    kind = kProblemAlgebraic;
  } else if (IsOdeWord(kindWord.c_str())) {
    kind = kProblemOde;
  }
  // 4. The file name.
  std::string nameText = rest;
  TrimTrailingWhiteSpace(nameText.data());
  nameText.resize(std::strlen(nameText.c_str()));
  if (nameText.empty()) {
    if (kind == kProblemOde) {
      nameText = "ODE";
    } else {
      PrintMessage("045");
      char line[501] = "";
      ReadConsoleLine(line, sizeof line);
      nameText = SkipBlanks(line);
      TrimTrailingWhiteSpace(nameText.data());
      nameText.resize(std::strlen(nameText.c_str()));
      if (nameText.empty()) {
        PrintMessage("057");
        return PrintMessage("077", {command.c_str()});
      }
    }
  }
  // 5. The legacy SUBS word after a comma.
  std::string subsWord;
  if (GetSettings().legacyDefaults) {
    if (const char* comma = FindArgumentEnd(nameText.c_str(), ',', true, true); comma && *comma == ',') {
      subsWord = SkipBlanks(comma + 1);
      nameText.resize(static_cast<size_t>(comma - nameText.c_str()));
      while (!nameText.empty() && nameText.back() == ' ') nameText.pop_back();
    }
  }
  // 6. Quotes, extension and program arguments. Quoted text is one name: a '(' in it does
  // not begin the argument list, and a blank in it is meant.
  bool quoted = false;
  size_t argumentsFrom = 0;
  if (!nameText.empty() && nameText.front() == '"') {
    size_t closing = nameText.find('"', 1);
    while (closing != std::string::npos && nameText[closing - 1] == '\\') closing = nameText.find('"', closing + 1);
    if (closing != std::string::npos) {
      nameText = nameText.substr(1, closing - 1) + nameText.substr(closing + 1);
      quoted = true;
      argumentsFrom = closing - 1;
    }
  }
  std::string argumentsText;
  const size_t open = nameText.find('(', argumentsFrom);
  if (open != std::string::npos) {
    const size_t close = nameText.rfind(')');
    argumentsText = nameText.substr(open + 1, close == std::string::npos || close < open ? std::string::npos
                                                                                         : close - open - 1);
    nameText.resize(open);
    TrimTrailingWhiteSpace(nameText.data());
    nameText.resize(std::strlen(nameText.c_str()));
  }
  const size_t dot = nameText.rfind('.');
  const size_t slash = nameText.rfind('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::string baseName = hasExtension ? nameText.substr(0, dot) : nameText;
  std::string typedExtension = hasExtension ? nameText.substr(dot + 1) : std::string();
  // ".c" or "out/": a hidden file of no name, or files named only by their numbers.
  const size_t baseSlash = baseName.rfind('/');
  if ((baseSlash == std::string::npos ? baseName : baseName.substr(baseSlash + 1)).empty()) {
    return PrintMessage("933", {nameText.c_str()});
  }
  CodeWriterSetup setup;
  setup.kind = kind;
  setup.loops = loops;
  CodeExtensionChoice choice{kWriterOdeRun, "", false, false};
  if (hasExtension) {
    if (!ChooseCodeWriter(typedExtension.c_str(), &choice)) {
      return PrintMessage("050", {typedExtension.c_str(), baseName.c_str()});
    }
  } else if (kind != kProblemOde) {
    return PrintMessage("054", {nameText.c_str()});
  }
  if (choice.writer == kWriterMatlabSFunction || choice.writer == kWriterCSFunction) {
    PrintMessage("389", {choice.writer == kWriterMatlabSFunction ? "MSFunction" : "CSFunction"});
  }
  setup.writer = choice.writer;
  setup.fixedForm = choice.fixedForm;
  setup.modernMatlab = choice.modernMatlab;
  // 7. Program arguments. A name without extension runs the ODE here, which has no
  // command line: "ODE() q(x)" most likely meant the file name "q(x)".
  if (open != std::string::npos && setup.writer == kWriterOdeRun) {
    return PrintMessage("651", {(nameText + "(" + argumentsText + ")").c_str()});
  }
  if (!argumentsText.empty()) {
    char* text = TemporaryCopy(argumentsText);
    NormalizeCommandLine(text, argumentsText.size() + 1);
    if (!ParseCodeArguments(setup.writer, text, typedExtension.c_str(), command.c_str(), &setup.arguments)) return 0;
  }
  // 8. SUBS or NOSUBS.
  if (!subsWord.empty() &&
      (setup.writer == kWriterFortran || setup.writer == kWriterC || setup.writer == kWriterCpp)) {
    if (CompareNoCase(subsWord.c_str(), "NOSUBS") == 0) {
      setup.subs = false;
    } else if (CompareNoCase(subsWord.c_str(), "SUBS") != 0) {
      return PrintMessage("180", {subsWord.c_str(), command.c_str()});
    }
  }
  // 9. The legacy Dynamics word.
  Symbol* equations = nullptr;
  Symbol* unknowns = nullptr;
  if (kind == kProblemNone) {
    if (!MatchRenamedName(kindWord.c_str(), "Dynamics", "ODE")) return PrintMessage("936", {kindWord.c_str()});
    if (equationsText) return PrintMessage("181", {command.c_str()});
    kind = setup.kind = kProblemOde;
    TakeDynamicsEquations(&equations, &unknowns);
  }
  // 10. The equations and unknowns.
  if (equationsText) {
    if (!ParseEquationsList(equationsText, command.c_str(), kindWord.c_str(), &equations, &unknowns)) {
      return 0;
    }
    setup.equationsGiven = true;
    if (kind == kProblemOde && unknowns) {
      // An unknown the equations solve for at every step cannot also be given a number.
      bool conflict = false;
      for (uint64_t i = 0; i < CountMatrixCells(*unknowns); ++i) {
        const Symbol* u = GetMatrixCellSymbol(*unknowns, i);
        if (const char* value = u ? GetInputValueTextOfQuantity(u, nullptr) : nullptr) {
          PrintMessage("937", {u->name, value});
          conflict = true;
        }
      }
      if (conflict) return PrintMessage("181", {command.c_str()});
    }
  }
  // 11. What each kind needs.
  if (kind == kProblemNonlinear && !equations) return PrintMessage("181", {command.c_str()});
  if (kind == kProblemAlgebraic && !equations &&
      CountOutputRequests(kOutputRequest) + CountOutputRequests(kOutputPlotRequest) +
              CountOutputRequests(kOutputEncodeRequest) ==
          0) {
    return PrintMessage("058", {"Algebraic", "Output", "OutputPlot", "OutputEncode"});
  }
  const uint32_t requests = CountOutputRequests(kOutputRequest) + CountOutputRequests(kOutputPlotRequest) +
                            CountOutputRequests(kOutputEncodeRequest);
  // An ODE program of the older dialect has no default output file: without a request it
  // would have nothing to write its rows with (and the C and MATLAB programs would not
  // build), so it is not written.
  const bool program = setup.writer == kWriterFortran || setup.writer == kWriterC || setup.writer == kWriterCpp ||
                       setup.writer == kWriterMatlab;
  if (kind == kProblemOde && program && GetSettings().legacyDefaults && requests == 0) {
    return PrintMessage("089", {"Output", "OutputPlot"});
  }
  // Solved equations without a request: the program computes its unknowns and writes no
  // file in any language; say so before it is written.
  if (kind == kProblemAlgebraic && equations && requests == 0) PrintMessage("098", {"Output", "OutputPlot", "OutputEncode"});
  setup.equations = EquationsAsColumn(equations);
  setup.unknowns = unknowns;
  // A program whose loop takes no value writes nothing, and one whose step is 0 never ends:
  // neither is written (the in-program run refuses them as it comes to them).
  if (setup.writer != kWriterOdeRun && !CheckLoopValuesBeforeWriting(loops)) {
    return PrintMessage("077", {command.c_str()});
  }
  // 12. The output files, asked about before anything is generated.
  std::optional<PendingProgramFiles> files;
  if (!CheckProgramFileName(setup.writer, baseName)) return 0;
  // A blank in a name typed without quotes is noted, for a run's output files as for a
  // program: it may have been meant as a separator.
  if (setup.writer == kWriterOdeRun && !quoted && baseName.find(' ') != std::string::npos) {
    PrintMessage("037", {baseName.c_str()});
  }
  if (setup.writer != kWriterOdeRun) {
    const std::string name = baseName + "." + choice.written;
    if (!quoted && name.find(' ') != std::string::npos) PrintMessage("037", {name.c_str()});
    files.emplace();
    setup.file = files->Open(name, true);
    if (!setup.file) return 0;
    if (setup.writer == kWriterCpp) {
      setup.headerFile = files->Open(baseName + ".h", true);
      if (!setup.headerFile) return 0;
    }
  }
  setup.baseName = TemporaryCopy(baseName);
  setup.extension = TemporaryCopy(choice.written);
  // 13. absError against relError's default.
  WarnAbsErrorTooSmall();
  // 14. The run, or the language's writer.
  bool done;
  if (setup.writer == kWriterOdeRun) {
    done = RunOdeInProgram(setup);
  } else {
    const WriterRunResult result = RunLanguageWriter(setup);
    if (result == WriterRunResult::kNotAvailable) {
      files->Discard();
      return PrintMessage("965", {DescribeCodeWriter(setup.writer)});
    }
    done = result == WriterRunResult::kDone && files->Commit();
    if (done) ReportProgramWritten(setup.writer, baseName, choice.written);
  }
  // 15.
  files.reset();
  if (!done) return PrintMessage("077", {command.c_str()});
  GetLoopState().codeCommandSucceeded = true;
  return 1;
}
