// The expression scanner: text to an infix token list. Operator precedence is left to the
// expression core, which reads terms between plus tokens and factors between times tokens;
// the scanner only rewrites subtraction into a -1 coefficient and division into powers.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/declarations/builtin_names.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_walks.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/units/unit_parser.h"
#include "interpreter/units/unit_system.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/quantity_name_resolution.h"
#include "symbolic/builtins/function_call.h"
#include "symbolic/builtins/keyword_chain.h"
#include "symbolic/builtins/math_function_names.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/matrix/matrix_expression.h"
#include "symbolic/matrix/symbolic_matrix.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/scanner/indexed_names.h"
#include "symbolic/scanner/scanner_text.h"

namespace {

inline constexpr double kPi = 3.141592653589793;

bool IsIdentifierChar(char c) { return IsLetterOrDigit(static_cast<unsigned char>(c)) || c == '\'' || c == '>' || c == '_'; }

bool IsSystemWord(const char* name) { return MatchNameOrGetFormOrPlural(name, kSystem) != nullptr; }

// "Imaginary", "ImaginaryName", "ImaginaryNumber", each with or without "Get".
bool IsImaginaryWord(const char* name) {
  if (CompareNoCaseN(name, "Get", 3) == 0) name += 3;
  return CompareNoCase(name, "Imaginary") == 0 || CompareNoCase(name, "ImaginaryName") == 0 ||
         CompareNoCase(name, "ImaginaryNumber") == 0;
}

// An exponent typed in parentheses that holds only numbers, x^(-2) or x^(1/2), becomes one
// number node, as x^-2 and x/x^3 give: every operation that reads exponents then meets one
// form of a power, however it was typed.
void FoldNumberExponentGroups(ExprNode* list) {
  for (ExprNode* p = list; p; p = p->next) {
    if (p->kind != kNodePower || !p->next || p->next->kind != kNodeOpen) continue;
    ExprNode* open = p->next;
    ExprNode* q = open->next;
    if (!q || q->kind != kNodeNumber) continue;
    double value = q->Number();
    for (q = q->next; q && (q->kind == kNodeTimes || q->kind == kNodeDivide); q = q->next->next) {
      const ExprNode* operand = q->next;
      if (!operand || operand->kind != kNodeNumber) break;
      // A division by zero is left for the division rewrite to report.
      if (q->kind == kNodeDivide && operand->Number() == 0.0) break;
      value = q->kind == kNodeTimes ? value * operand->Number() : value / operand->Number();
    }
    if (!q || q->kind != kNodeClose || !std::isfinite(value)) continue;
    open->kind = kNodeNumber;
    open->value.number = value;
    open->next = q->next;
  }
}

// The scan state of one call. Nested scans (function arguments, matrix elements, method
// calls) run in scanners of their own, so none can overwrite another's list or position.
class ExpressionScanner {
 public:
  explicit ExpressionScanner(char* text) : text_(text), pos_(text) {}

  ExprNode* Run(char* kindOut, bool* expandOut);

 private:
  bool ScanToken();
  bool ScanName();
  bool ScanNumberToken();
  bool ScanMinus();
  bool ScanBlank();
  bool ResolvePlainName(const char* name);
  bool ReportUnresolvedName(const char* name);
  bool AddFunctionCall(const char* name, char* open);
  bool AddSystemMethodCall(char* open, char* close);

  void Append(ExprNode* node) { AppendRange({node, node}); }
  void AppendRange(ExprRange range);
  // A list added as one factor (wrapped when it is compound); after is the text that
  // follows it.
  void AppendFactor(ExprNode* list, const char* after);
  void AppendOperator(uint8_t kind) { Append(NewOperatorNode(kind)); }
  uint8_t PreviousKind() const { return tail_ ? tail_->kind : 0; }
  // After an operand: close the groups opened for negative exponents that it completes.
  void OperandDone();

  char* text_;
  char* pos_;
  ExprNode* head_ = nullptr;
  ExprNode* tail_ = nullptr;
  bool hasDivision_ = false;
  bool negateNextNumber_ = false;
  int depth_ = 0;
  // Depths of the groups opened for a negated exponent that is not a number ("x^-y" is
  // x ^ (-1 * y)); each closes after its operand.
  std::vector<int> exponentGroups_;
};

void ExpressionScanner::AppendRange(ExprRange range) {
  if (!range.first) return;
  if (tail_) {
    tail_->next = range.first;
  } else {
    head_ = range.first;
  }
  tail_ = range.last ? range.last : FindLastNode(range.first);
  tail_->next = nullptr;
}

void ExpressionScanner::AppendFactor(ExprNode* list, const char* after) {
  ExprRange factor = ParenthesizeIfCompound(list, true);
  // A power is one factor of a product, but it is neither the base nor the exponent of
  // another power without parentheses: sqrt(x)^3 is (x^0.5)^3 and 2^sqrt(x) is 2^(x^0.5).
  // The chain x^0.5^3 is no expression; every operation would read it its own way.
  if (factor.first && (PreviousKind() == kNodePower || (after && *after == '^')) &&
      FindFactorEnd(factor.first, false) != factor.last) {
    factor = WrapInParentheses(factor.first, factor.last);
  }
  AppendRange(factor);
}

void ExpressionScanner::OperandDone() {
  while (!exponentGroups_.empty() && depth_ == exponentGroups_.back() + 1 && *pos_ != '^') {
    AppendOperator(kNodeClose);
    --depth_;
    exponentGroups_.pop_back();
  }
}

ExprNode* ExpressionScanner::Run(char* kindOut, bool* expandOut) {
  const bool expand = IsWholeExpandCall(text_);
  if (expandOut) *expandOut = expand;
  if (kindOut) *kindOut = 0;
  if (!*text_) return nullptr;
  while (*pos_) {
    if (!ScanToken()) return nullptr;
  }
  // A text that ends inside a negated exponent still gets its groups closed; an operator
  // left without an operand is no expression.
  while (!exponentGroups_.empty()) {
    AppendOperator(kNodeClose);
    exponentGroups_.pop_back();
  }
  if (!head_) return nullptr;
  const uint8_t last = tail_->kind;
  if (last == kNodePlus || last == kNodeTimes || last == kNodeDivide || last == kNodePower || last == kNodeOpen ||
      IsFunctionNodeKind(last)) {
    return nullptr;
  }
  FoldNumberExponentGroups(head_);
  if (hasDivision_ && !ConvertDivisionToPowers(head_)) return nullptr;
  char kind = GetExpressionKind(head_);
  ExprNode* result = NormalizeResultByKindWithFactor(head_, &kind, false, expand);
  if (!result) return nullptr;
  if (kindOut) *kindOut = kind;
  return result;
}

bool ExpressionScanner::ScanToken() {
  const char c = *pos_;
  if (IsAsciiLetter(static_cast<unsigned char>(c))) return ScanName();
  if ((c >= '0' && c <= '9') || c == '.') return ScanNumberToken();
  switch (c) {
    case '(':
      AppendOperator(kNodeOpen);
      ++depth_;
      ++pos_;
      return true;
    case ')':
      AppendOperator(kNodeClose);
      --depth_;
      ++pos_;
      OperandDone();
      return true;
    case '+':
      AppendOperator(kNodePlus);
      ++pos_;
      return true;
    case '*':
      AppendOperator(kNodeTimes);
      ++pos_;
      return true;
    case '/':
      AppendOperator(kNodeDivide);
      hasDivision_ = true;
      ++pos_;
      return true;
    case '^':
      AppendOperator(kNodePower);
      ++pos_;
      return true;
    case '-':
      ++pos_;
      return ScanMinus();
    case '[': {
      char* end = nullptr;
      ExprNode* matrix = ParseMatrixLiteral(pos_ + 1, &end);
      if (!matrix) return false;
      Append(matrix);
      pos_ = end;
      OperandDone();
      return true;
    }
    case ' ':
      return ScanBlank();
    default:
      // The scan stops here, so this is an error, not a warning about a character dropped.
      if (c == '"') {
        PrintMessage("684", {pos_});
      } else {
        PrintCharacterMessage("685", c, pos_);
      }
      return false;
  }
}

// Subtraction is the addition of a term with coefficient -1. Right after another operator
// only the coefficient is added (or the following number negated), so that x^-2, a*-b and
// a/-b give well-formed lists.
bool ExpressionScanner::ScanMinus() {
  const uint8_t previous = PreviousKind();
  const bool plainNumber = IsNegatableNumber(pos_);
  if (!tail_ || previous == kNodeOpen || previous == kNodePlus) {
    Append(NewNumberNode(-1.0));
    AppendOperator(kNodeTimes);
    return true;
  }
  if (previous == kNodeTimes || previous == kNodeDivide || previous == kNodePower) {
    if (plainNumber) {
      negateNextNumber_ = true;
      return true;
    }
    if (previous == kNodeTimes) {
      Append(NewNumberNode(-1.0));
      AppendOperator(kNodeTimes);
    } else if (previous == kNodeDivide) {
      // a / -b is a * -1 / b.
      tail_->kind = kNodeTimes;
      Append(NewNumberNode(-1.0));
      AppendOperator(kNodeDivide);
    } else {
      // x ^ -y is x ^ (-1 * y); the group closes after the operand.
      AppendOperator(kNodeOpen);
      exponentGroups_.push_back(depth_);
      ++depth_;
      Append(NewNumberNode(-1.0));
      AppendOperator(kNodeTimes);
    }
    return true;
  }
  AppendOperator(kNodePlus);
  Append(NewNumberNode(-1.0));
  AppendOperator(kNodeTimes);
  return true;
}

bool ExpressionScanner::ScanNumberToken() {
  if (std::strncmp(pos_, "1>>", 3) == 0) {
    Append(NewUnitDyadicNode());
    pos_ += 3;
    OperandDone();
    return true;
  }
  if (pos_[0] == '0' && pos_[1] == '>') {
    Append(NewZeroVectorNode());
    pos_ += 2;
    while (*pos_ == '>') {
      AppendOperator(kNodeTimes);
      Append(NewZeroVectorNode());
      ++pos_;
    }
    OperandDone();
    return true;
  }
  double value = 0.0;
  char* end = ReadDecimalNumber(pos_, &value);
  if (!end) {
    PrintMessage("763", {pos_});
    return false;
  }
  if (negateNextNumber_) {
    value = -value;
    negateNextNumber_ = false;
  }
  Append(NewNumberNode(value));
  pos_ = end;
  OperandDone();
  return true;
}

// A blank ends the scan with an error; a number followed by units gets a hint first.
bool ExpressionScanner::ScanBlank() {
  const char* rest = pos_ + 1;
  if (std::strcmp(rest, "1") != 0 && *rest) {
    UnitExponents exponents{};
    if (ParseUnitExpression(GetActiveUnitSystem(), rest, exponents) != 0.0) PrintMessage("149", {rest});
  }
  PrintMessage("494", {pos_});
  return false;
}

bool ExpressionScanner::ScanName() {
  char name[kIdentifierBufferSize];
  char* after = ReadIdentifier(pos_, name, sizeof name);
  if (!after) return false;
  pos_ = after;
  switch (*pos_) {
    case '(':
      if (const uint8_t code = GetMathFunctionCode(name)) {
        if (pos_[1] == ')') {
          PrintMessage("187", {name});
          return false;
        }
        Append(AllocateExprNode(code));
        return true;  // the argument is scanned as a group of this list
      }
      return AddFunctionCall(name, pos_);
    case '.': {
      char* end = nullptr;
      ExprNode* result = ParseMethodCallInExpression(name, nullptr, pos_, &end);
      if (!result) return false;
      AppendFactor(result, end);
      pos_ = end;
      OperandDone();
      return true;
    }
    case '{': {
      char* end = nullptr;
      ExprNode* matrix = ExpandIndexedNameRange(name, pos_, &end);
      if (!matrix) return false;
      Append(matrix);
      pos_ = end;
      OperandDone();
      return true;
    }
    case '[': {
      char* close = FindClosingBracket(pos_, '[');
      if (!close) return false;
      unsigned count = 0;
      std::vector<char*> indices;
      char* item = pos_ + 1;
      if (!SplitArguments(item, &count, ']', true, true)) return false;
      for (unsigned i = 0; i < count; ++i) {
        indices.push_back(item);
        item += std::strlen(item) + 1;
      }
      ExprNode* result = EvaluateElementReference(name, indices.data(), count);
      *close = ']';
      if (!result) return false;
      AppendFactor(result, close + 1);
      pos_ = close + 1;
      OperandDone();
      return true;
    }
    default:
      if (!ResolvePlainName(name)) return false;
      OperandDone();
      return true;
  }
}

bool ExpressionScanner::AddFunctionCall(const char* name, char* open) {
  char* close = FindClosingBracket(open, '(');
  if (!close) return false;
  if (IsSystemWord(name)) return AddSystemMethodCall(open, close);
  ExprNode* result = EvaluateFunctionCall(name, open + 1);
  if (!result) return false;
  AppendFactor(result, close + 1);
  pos_ = close + 1;
  OperandDone();
  return true;
}

// System(A, B, ...).Method(...): a System built for this call, then the method on it.
bool ExpressionScanner::AddSystemMethodCall(char* open, char* close) {
  if (close[1] != '.' || !IsAsciiLetter(static_cast<unsigned char>(close[2]))) {
    PrintMessage("526", {kSystem, open});
    return false;
  }
  unsigned count = 0;
  std::vector<char*> names;
  char* item = open + 1;
  if (!SplitArguments(item, &count, ')', true, true)) return false;
  for (unsigned i = 0; i < count; ++i) {
    names.push_back(item);
    item += std::strlen(item) + 1;
  }
  SystemObject* system = MakeSystem(names.data(), count);
  *close = ')';
  if (!system) return false;
  char* end = nullptr;
  ExprNode* result = ParseMethodCallInExpression(kSystem, system, close + 1, &end);
  if (!result) return false;
  AppendFactor(result, end);
  pos_ = end;
  OperandDone();
  return true;
}

bool ExpressionScanner::ResolvePlainName(const char* name) {
  if (Symbol* s = FindSymbol(name, false, false)) {
    const char kind = s->kind;
    if ((kind >= kKindPosition && kind <= kKindVector) || kind == kKindInertiaDyadic || kind == kKindDyadic ||
        kind == kKindTriadic) {
      const ExprNode* value = GetSymbolValue(*s);
      if (!value) {
        PrintMessage("966", {name});
        return false;
      }
      AppendFactor(CopyExpression(value, nullptr).first, pos_);
      return true;
    }
    if (kind == kKindMatrix) {
      Symbol* copy = CopyMatrix(*s);
      Append(NewSymbolNode(copy ? copy : s));
      return true;
    }
    Append(NewSymbolNode(s));
    return true;
  }
  if (CompareNoCase(name, "pi") == 0) {
    Append(NewNumberNode(kPi));
    return true;
  }
  if (CompareNoCase(name, "true") == 0) {
    Append(NewTrueNode());
    return true;
  }
  if (CompareNoCase(name, "false") == 0) {
    Append(NewFalseNode());
    return true;
  }
  if (IsImaginaryUnitName(name) || IsImaginaryWord(name)) {
    // Its first use notes the unit's name and switches SetComplex AUTO on.
    Append(NewImaginaryUnitUseNode());
    return true;
  }
  if (Symbol* list = GetSymbolListByRole(name)) {
    Append(NewSymbolNode(list));
    return true;
  }
  bool recognised = false;
  if (ExprNode* quantity = ResolveKinematicQuantityName(name, true, &recognised)) {
    AppendFactor(quantity, pos_);
    return true;
  }
  // A quantity name that was recognised but could not be formed has been reported.
  if (recognised) return false;
  return ReportUnresolvedName(name);
}

// Message 917 and a hint at the name with one '>' less or more; for a reserved word 129 (613
// for another spelling of one) instead. A function or command word standing alone
// names nothing: what is wrong is that its arguments are missing (187); a syntax or help
// word is no value (686, or 614 for another spelling of it). Another spelling of a function
// word (speed of GetSpeed) was more likely meant as a name: 613 says whose form it is.
bool ExpressionScanner::ReportUnresolvedName(const char* name) {
  const KeywordUse use = ClassifyKeywordUse(name);
  if ((use == KeywordUse::kFunction || use == KeywordUse::kCommand) && !IsOtherSpellingOfReservedWord(name)) {
    PrintMessage("187", {name});
    return false;
  }
  // A syntax or help word (Comment, SyntaxForms, TrueFalse) has no value of its own.
  if (use == KeywordUse::kSyntax && ReportWordCalledAsFunction(name)) return false;
  // A word of the language is known, as the word it is: that report says all.
  if (CheckNotReservedName(name)) return false;
  PrintMessage("917", {name});
  std::string other(name);
  if (!other.empty() && other.back() == '>') {
    other.pop_back();
    if (Symbol* s = FindSymbol(other.c_str(), false, false)) {
      const char* number = IsVectorValuedKind(s->kind) ? "912" : IsDyadicKind(s->kind) ? "913" : "911";
      PrintMessage(number, {other.c_str()});
    }
    return false;
  }
  other = name;
  other += '>';
  if (Symbol* s = FindSymbol(other.c_str(), false, false)) {
    const char* number = IsDyadicKind(s->kind) ? "915" : s->kind == kKindTriadic ? "916" : "914";
    PrintMessage(number, {other.c_str()});
  }
  return false;
}

}  // namespace

ExprNode* ParseExpression(char* text, char* kindOut, bool* expandOut) {
  if (kindOut) *kindOut = 0;
  if (expandOut) *expandOut = false;
  if (!text) return nullptr;
  ExpressionScanner scanner(text);
  return scanner.Run(kindOut, expandOut);
}

bool IsWholeExpandCall(const char* text) {
  if (!text || CompareNoCaseN(text, "Expand", 6) != 0 || text[6] != '(') return false;
  const char* close = FindClosingBracket(text + 6, '(');
  return close && close[1] == '\0';
}

const char* ReadIdentifier(const char* text, char* buffer, size_t size) {
  return ReadIdentifierChars(text, buffer, size, IsIdentifierChar);
}

char* ReadIdentifier(char* text, char* buffer, size_t size) {
  return const_cast<char*>(ReadIdentifier(static_cast<const char*>(text), buffer, size));
}
