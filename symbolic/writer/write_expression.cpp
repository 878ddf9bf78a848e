// Writing an expression in the writer's syntax: signs, coefficients of -1, the forms of
// powers, function names, and the rules that keep short pieces on one line.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "interpreter/console/console_output.h"
#include "mechanics/objects/object_names.h"
#include "interpreter/memory/memory_pools.h"
#include "symbolic/expr/atan2_node.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/writer/syntax_writer.h"
#include "symbolic/writer/unnamed_reference.h"
#include "symbolic/writer/wide_powers.h"

namespace {

// A depth that never returns to 0: output expressions and power bases are never written at
// statement level.
constexpr long kNeverTopLevel = 1L << 30;

unsigned PercentOf(unsigned width, unsigned percent) {
  return static_cast<unsigned>(static_cast<uint64_t>(width) * percent / 100);
}
unsigned MinOf(unsigned a, unsigned b) { return a < b ? a : b; }

bool IsFactorStart(uint8_t kind) {
  return kind == kNodeOpen || kind == kNodeNumber || IsFunctionNodeKind(kind) ||
         IsSymbolNodeKind(kind);
}

bool IsScalarSymbolKind(uint8_t kind) { return kind >= kKindImaginary && kind <= kKindUnassignedScalar; }

// The term ends after this node: the list ends, or a plus or ")" follows.
bool EndsTerm(const ExprNode* after, const ExprNode* stop) {
  return !after || after == stop || after->kind == kNodePlus || after->kind == kNodeClose;
}

// At least limit tokens from node on (counting stops there, so the test stays cheap).
bool HasTokensFrom(const ExprNode* node, unsigned limit) {
  unsigned count = 0;
  for (; node && count < limit; node = node->next) ++count;
  return count >= limit;
}

// The factor starting at node is followed by a power and its exponent, inside the range.
bool HasPower(ExprNode* node, const ExprNode* stop) {
  if (!node || node == stop || !IsFactorStart(node->kind)) return false;
  const ExprNode* end = FindFactorEnd(node, false);
  if (!end || !end->next || end->next == stop || end->next->kind != kNodePower) return false;
  return end->next->next && end->next->next != stop;
}

}  // namespace

struct SyntaxWriter::Walk {
  std::FILE* stream;
  long depth;            // parenthesis depth; 0 is statement level
  ExprNode* shortTerm;   // from this node on the width is raised by 40 (null: nowhere)
  // What holds for the whole expression (PrepareWalk): the writer's plain stream (null when
  // every text goes through WriteString), whether the console takes its copy of each text,
  // the width before any raise and whether the writer wraps at all.
  std::FILE* plainStream = nullptr;
  bool consoleCopy = false;
  unsigned baseWidth = 0;
  bool wrapping = false;
};

// ---- Output helpers --------------------------------------------------------------------

void SyntaxWriter::PrepareWalk(Walk& walk) {
  // Nothing an expression's text changes decides where its text goes or how wide the line
  // is (a keep-together raise is added as it comes): found once, not for every token.
  walk.wrapping = IsWrappingEnabled();
  walk.baseWidth = BaseLineWidth();
  walk.plainStream = nullptr;
  walk.consoleCopy = false;
  if (walk.stream == stdout) return;  // the console copy alone
  // WriteString's routing: the console copy while the writer has an output of its own, and
  // WriteText, which puts plain text on its stream.
  walk.plainStream = PlainTextStream();
  walk.consoleCopy = walk.stream == nullptr && OutputStream() != nullptr;
}

bool SyntaxWriter::EmitPlain(Walk& walk, const char* text) {
  if (!walk.plainStream) return false;
  if (walk.plainStream != plainPendingStream_ || walk.consoleCopy != plainPendingConsole_) {
    FlushPlainText();
    plainPendingStream_ = walk.plainStream;
    plainPendingConsole_ = walk.consoleCopy;
  }
  // The text is copied after what is kept while it is checked; it is kept only when it fits.
  // A text that finds no room is tried again after the kept text has gone out.
  for (;;) {
    char* out = plainPending_ + plainLength_;
    char* const end = plainPending_ + sizeof plainPending_;
    const char* p = text;
    for (; *p && out < end; ++p, ++out) {
      const char c = *p;
      if (c == '\n' || c == '\r' || c == '\t') return false;
      *out = c;
    }
    if (*p) {
      if (plainLength_ == 0) return false;  // longer than the room: written as any other
      FlushPlainText();
      continue;
    }
    const size_t length = static_cast<size_t>(p - text);
    const unsigned width = walk.baseWidth > WidthRaiseScope::kMaxRaise - widthRaise
                               ? WidthRaiseScope::kMaxRaise
                               : walk.baseWidth + widthRaise;
    if (length == 0 || static_cast<uint64_t>(Column()) + length + 2 > width) return false;
    plainLength_ += length;
    Column() += static_cast<uint32_t>(length);
    return true;
  }
}

void SyntaxWriter::FlushPlainText() {
  if (plainLength_ == 0) return;
  // What WriteString would have written for each piece: the console copy, then the text on
  // the writer's stream, where bytes written at once are the bytes written one by one.
  const std::string_view text(plainPending_, plainLength_);
  plainLength_ = 0;
  if (plainPendingConsole_) PutConsoleText(text);
  if (text.size() > 32) {
    std::fwrite(text.data(), 1, text.size(), plainPendingStream_);
  } else {
    PutRawText(text, plainPendingStream_);
  }
}

void SyntaxWriter::EmitText(Walk& walk, const char* text, bool unbroken) {
  if (!text || !*text) return;
  if (EmitPlain(walk, text)) return;
  ScopedValue<bool> keep(noBreak, (unbroken && !fixedWidth) || noBreak);
  WriteString(text, walk.stream);
}

void SyntaxWriter::EmitNumber(Walk& walk, const char* text) {
  // A number is never split: one that would cross the width stays on its line.
  std::optional<WidthRaiseScope> keep;
  const unsigned length = static_cast<unsigned>(std::strlen(text));
  const unsigned width = EffectiveLineWidth();
  if (walk.wrapping && Column() < width && Column() + length > width) keep.emplace(*this, length + 2);
  EmitText(walk, text, true);
}

bool SyntaxWriter::IsBreakDue(const ExprNode* following) const {
  if (!IsWrappingEnabled()) return false;
  const unsigned width = EffectiveLineWidth();
  const unsigned limit = MinOf(PercentOf(width, 9), 30);
  const unsigned remaining = width > CurrentColumn() ? width - CurrentColumn() : 0;
  return remaining < limit && HasTokensFrom(following, limit + 1);
}

void SyntaxWriter::WriteSign(Walk& walk, char sign, const ExprNode* following) {
  if (walk.depth != 0) {
    const char plain[2] = {sign, '\0'};
    EmitText(walk, plain);
    return;
  }
  const char spaced[4] = {' ', sign, ' ', '\0'};
  if (!IsBreakDue(following)) {
    EmitText(walk, spaced);
    return;
  }
  // The console copy keeps the plain stream; the writer's copy starts a continuation line
  // with the operator.
  FlushPlainText();
  if (walk.stream == stdout || (walk.stream == nullptr && OutputStream() != nullptr)) {
    PutConsoleText(spaced);
  }
  if (walk.stream != stdout) {
    WriteContinuation();
    WriteText(spaced + 1);
  }
}

// ---- The walk ------------------------------------------------------------------------

namespace {

bool PrintsAsMinusOne(SyntaxWriter& writer, const ExprNode* node) {
  if (node->kind != kNodeNumber || node->Number() > -0.5 || node->Number() < -1.5) return false;
  char text[kNumberTextSize];
  return std::strcmp(writer.FormatNumber(text, node->Number(), false, false, true), "-1") == 0;
}

// A coefficient that the writer's digits show as 1 (1.00000001 on the screen) is written as a
// coefficient of -1 is: not at all, rather than as a stray "1*".
bool PrintsAsOne(SyntaxWriter& writer, const ExprNode* node) {
  if (node->kind != kNodeNumber || node->Number() < 0.5 || node->Number() > 1.5) return false;
  char text[kNumberTextSize];
  return std::strcmp(writer.FormatNumber(text, node->Number(), false, false, true), "1") == 0;
}

bool IsCoefficient(const ExprNode* node, const ExprNode* stop) {
  return node && node != stop && node->next && node->next != stop && node->next->kind == kNodeTimes;
}

}  // namespace

ExprNode* SyntaxWriter::WriteLeadingMinus(Walk& walk, ExprNode* node, const ExprNode* stop) {
  if (IsCoefficient(node, stop) && PrintsAsMinusOne(*this, node)) {
    EmitText(walk, "-");
    return node->next->next;
  }
  if (IsCoefficient(node, stop) && PrintsAsOne(*this, node)) return node->next->next;
  return node;
}

ExprNode* SyntaxWriter::StartFactor(Walk& walk, ExprNode* node, bool first, const ExprNode* stop) {
  return HasPower(node, stop) ? WritePowerFactor(walk, node, first, stop) : node;
}

void SyntaxWriter::WritePowerBase(Walk& walk, ExprNode* first, ExprNode* last, bool wrapNegative) {
  if (first == last && first->kind == kNodeNumber && first->Number() < 0) {
    char text[kNumberTextSize];
    FormatNumber(text, first->Number(), false, false, true);
    if (wrapNegative) EmitText(walk, "(");
    EmitNumber(walk, text);
    if (wrapNegative) EmitText(walk, ")");
    return;
  }
  WriteRange(walk, first, last->next);
}

ExprNode* SyntaxWriter::WritePowerFactor(Walk& walk, ExprNode* factor, bool first,
                                         const ExprNode* stop) {
  ExprNode* baseEnd = FindFactorEnd(factor, false);
  ExprNode* exponent = baseEnd->next->next;
  ExprNode* exponentEnd = FindFactorEnd(exponent, false);
  if (!exponentEnd) exponentEnd = exponent;
  ExprNode* after = exponentEnd->next;
  const bool numeric = exponent->kind == kNodeNumber && exponentEnd == exponent;
  const double e = numeric ? exponent->Number() : 1.0;

  ScopedValue<bool> notTopLevel(topLevel, false);
  if (e >= 0) {
    if (!first) EmitText(walk, "*");
  } else {
    EmitText(walk, first ? "1/" : "/");
  }
  double wideBase = 0.0;
  double wideExponent = 0.0;
  if (WritesProgram() && IsWidePowerOfNumber(factor, exponentEnd, &wideBase, &wideExponent)) {
    // A power of numbers beyond the normal doubles (2^1030, 10^-330, 3.0D-190**3): a compiled
    // power overflows or underflows (and gfortran refuses to fold the underflow), so it is
    // written as a run of normal factors, last in its term (see MoveWidePowersLast).
    const std::vector<double> factors = WidePowerFactors(wideBase, wideExponent);
    const bool negative = wideBase < 0 && std::fmod(wideExponent, 2.0) != 0.0;
    for (size_t i = 0; i < factors.size(); ++i) {
      if (i > 0) EmitText(walk, e >= 0 ? "*" : "/");
      EmitExactRealNumber(walk, i == 0 && negative ? -factors[i] : factors[i]);
    }
    return after;
  }
  if (e == -1) {  // x^-1 is 1/x, or /x after another factor
    WritePowerBase(walk, factor, baseEnd, true);
    return after;
  }
  if (numeric && std::fabs(e) == 0.5) {  // x^0.5 is sqrt(x), x^-0.5 is 1/sqrt(x)
    const bool group = factor->kind == kNodeOpen;
    EmitText(walk, FunctionName(WriterFunction::kSqrt));
    if (!group) EmitText(walk, "(");
    if (LanguageId() == kLanguageFortran && factor == baseEnd && factor->kind == kNodeNumber) {
      EmitRealNumber(walk, factor->Number());  // SQRT(2.0D0): SQRT takes no integer
    } else {
      WritePowerBase(walk, factor, baseEnd, false);
    }
    if (!group) EmitText(walk, ")");
    return after;
  }

  char exponentText[kNumberTextSize] = "";
  size_t exponentLength;
  if (numeric) {
    FormatNumber(exponentText, std::fabs(e), true, false, false);
    exponentLength = std::strlen(exponentText);
  } else {
    exponentLength = MeasureRange(exponent, after);
  }
  const bool singleBase = factor == baseEnd;
  if (IsBreakDue(factor) && !(singleBase && exponentLength >= 1 && exponentLength <= 4) &&
      walk.stream != stdout) {
    FlushPlainText();
    WriteContinuation();
  }
  const char* prefix = PowerPrefix();
  EmitText(walk, prefix);
  // A negative number base needs its own parentheses unless the prefix already encloses it.
  WritePowerBase(walk, factor, baseEnd, *prefix == '\0');

  // The operator and a short exponent stay on the line of their base.
  std::optional<WidthRaiseScope> keep;
  if (!fixedWidth) {
    const unsigned width = EffectiveLineWidth();
    const size_t tail = std::strlen(PowerOperator()) + exponentLength + std::strlen(PowerSuffix());
    if (Column() + tail > width) {
      const size_t overflow = Column() + tail - width;
      const unsigned limit = EndsTerm(after, stop) ? MinOf(PercentOf(width, 20), 21)
                                                   : MinOf(PercentOf(width, 10), 5);
      if (overflow <= limit || exponentLength == 1) {
        keep.emplace(*this, static_cast<unsigned>(overflow + exponentLength + 2));
      }
    }
  }
  EmitText(walk, PowerOperator());
  if (numeric) {
    EmitText(walk, exponentText, true);
  } else {
    WriteRange(walk, exponent, after);
  }
  EmitText(walk, PowerSuffix(), true);
  return after;
}

void SyntaxWriter::WriteRange(Walk& outer, ExprNode* first, const ExprNode* stop) {
  Walk walk{outer.stream, topLevel && walkOperation != kWalkOutputExpressions ? 0 : kNeverTopLevel,
            nullptr};
  PrepareWalk(walk);
  ExprNode* node = WriteLeadingMinus(walk, first, stop);
  node = StartFactor(walk, node, true, stop);
  WalkTokens(walk, node, stop);
}

ExprNode* SyntaxWriter::WritePlus(Walk& walk, ExprNode* plus, const ExprNode* stop) {
  ExprNode* next = plus->next;
  if (next && next != stop && next->kind == kNodeNumber && next->Number() < 0 &&
      !HasPower(next, stop)) {
    WriteSign(walk, '-', next);
    if (PrintsAsMinusOne(*this, next) && next->next && next->next != stop &&
        next->next->kind == kNodeTimes) {
      // After a -1 coefficient the next factor is the first of its term: a - 1/x.
      return StartFactor(walk, next->next->next, true, stop);
    }
    char text[kNumberTextSize];
    EmitNumber(walk, FormatNumber(text, -next->Number(), false, false, true));
    return next->next;
  }
  WriteSign(walk, '+', next);
  if (IsCoefficient(next, stop) && !HasPower(next, stop) && PrintsAsOne(*this, next)) {
    return StartFactor(walk, next->next->next, true, stop);
  }
  return StartFactor(walk, next, true, stop);
}

namespace {

const char* NodeFunctionName(const SyntaxWriter& writer, uint8_t code) {
  switch (code) {
    case kFnCeil: return writer.FunctionName(WriterFunction::kCeil);
    case kFnFloor: return writer.FunctionName(WriterFunction::kFloor);
    case kFnInt: return writer.FunctionName(WriterFunction::kInt);
    case kFnRound: return writer.FunctionName(WriterFunction::kRound);
    case kFnSign: return writer.FunctionName(WriterFunction::kSign);
    case kFnSign0IsPositive1: return writer.FunctionName(WriterFunction::kSign0IsPositive1);
    case kFnSign0IsNegative1: return writer.FunctionName(WriterFunction::kSign0IsNegative1);
    case kFnSignDerivative: return writer.FunctionName(WriterFunction::kSignDerivative);
    case kFnIsNegative: return "IsNegative";
    case kFnIsNegativeOr0: return "IsNegativeOr0";
    case kFnIsPositiveOr0: return "IsPositiveOr0";
    case kFnIsPositive: return "IsPositive";
    case kFnFactorial: return writer.FunctionName(WriterFunction::kFactorial);
    case kFnAbs: return writer.FunctionName(WriterFunction::kAbs);
    case kFnSin: return writer.FunctionName(WriterFunction::kSin);
    case kFnCos: return writer.FunctionName(WriterFunction::kCos);
    case kFnTan: return writer.FunctionName(WriterFunction::kTan);
    case kFnExp: return writer.FunctionName(WriterFunction::kExp);
    case kFnAsin: return writer.FunctionName(WriterFunction::kAsin);
    case kFnAcos: return writer.FunctionName(WriterFunction::kAcos);
    case kFnAtan: return writer.FunctionName(WriterFunction::kAtan);
    case kFnAtan2: return writer.FunctionName(WriterFunction::kAtan2);
    case kFnLog: return writer.FunctionName(WriterFunction::kLog);
    case kFnLog10: return writer.FunctionName(WriterFunction::kLog10);
    case kFnSinh: return writer.FunctionName(WriterFunction::kSinh);
    case kFnCosh: return writer.FunctionName(WriterFunction::kCosh);
    case kFnTanh: return writer.FunctionName(WriterFunction::kTanh);
    default: return "";  // 29 and 30 name no function
  }
}

// Spelling the symbol again gives the same text and notes nothing: it has a name, and it is
// no imaginary unit (which a program counts).
bool SpellsWithoutNotes(const Symbol& symbol) {
  return symbol.kind != kKindImaginary && symbol.name && *symbol.name;
}

bool IsNamedSymbolNode(const ExprNode* node) {
  return node && IsSymbolNodeKind(node->kind) && !IsObjectNodeKind(node->kind) &&
         node->kind != kNodeMatrix && node->GetSymbol();
}

}  // namespace

bool SyntaxWriter::TryClosingTail(Walk& walk, ExprNode* node, const ExprNode* stop,
                                  ExprNode** after) {
  if (!walk.wrapping) return false;
  ExprNode* p = node;
  unsigned closes = 0;
  for (; p && p != stop && p->kind == kNodeClose; p = p->next) ++closes;
  bool times = false;
  if (p && p != stop && p->kind == kNodeTimes) {
    times = true;
    p = p->next;
  }
  if (!p || p == stop) return false;
  ExprNode* symbolNode = nullptr;
  ExprNode* tailEnd = nullptr;
  const char* function = nullptr;
  if (IsNamedSymbolNode(p)) {
    symbolNode = p;
    tailEnd = p;
  } else if (IsFunctionNodeKind(p->kind) && p->next && p->next->kind == kNodeOpen &&
             IsNamedSymbolNode(p->next->next) && p->next->next->next &&
             p->next->next->next->kind == kNodeClose) {
    function = NodeFunctionName(*this, p->kind);
    symbolNode = p->next->next;
    tailEnd = p->next->next->next;
  } else {
    return false;
  }
  // At a symbol reference the name is written here either way, so it is spelled once.
  const bool atSymbol = p == node;
  const Symbol& symbol = *symbolNode->GetSymbol();
  std::string_view name;
  bool spelled = false;
  unsigned limit = 0;
  bool qualifies = EndsTerm(tailEnd->next, stop);
  if (qualifies) {
    unsigned percent = 0;
    if (symbol.kind == kKindUnitVector) {
      percent = 40;
    } else if (IsScalarSymbolKind(static_cast<uint8_t>(symbol.kind))) {
      percent = 13;
    }
    qualifies = percent != 0;
    if (qualifies) {
      const unsigned width = EffectiveLineWidth();
      limit = MinOf(PercentOf(width, percent), 50);
      name = SpellName(symbol);
      spelled = true;
      const size_t length =
          closes + (times ? 1 : 0) + name.size() + (function ? std::strlen(function) + 2 : 0);
      qualifies = Column() + length < static_cast<size_t>(width) + limit;
    }
  }
  if (!qualifies) {
    if (!atSymbol) return false;
    // A spelling that notes what it wrote (an unnamed reference, an imaginary unit in a
    // program) is made again, as each spelling is counted.
    if (!spelled || !SpellsWithoutNotes(symbol)) name = SpellName(symbol);
    EmitText(walk, name.data());
    *after = node->next;
    return true;
  }

  WidthRaiseScope raise(*this, limit + 4);
  for (unsigned i = 0; i < closes; ++i) {
    EmitText(walk, ")");
    --walk.depth;
  }
  if (times) EmitText(walk, "*");
  if (function) {
    EmitText(walk, function);
    EmitText(walk, "(");
    EmitText(walk, name.data());
    EmitText(walk, ")");
  } else {
    EmitText(walk, name.data());
  }
  *after = tailEnd->next;
  return true;
}

ExprNode* SyntaxWriter::WriteCloseRun(Walk& walk, ExprNode* node, const ExprNode* stop) {
  if (IsWrappingEnabled()) {
    const unsigned limit = MinOf(PercentOf(EffectiveLineWidth(), 13), 30);
    unsigned run = 0;
    for (const ExprNode* p = node; p && p != stop && p->kind == kNodeClose; p = p->next) ++run;
    if (run < limit) {
      WidthRaiseScope raise(*this, 2 * limit + 4);
      for (unsigned i = 0; i < run; ++i, node = node->next) {
        EmitText(walk, ")");
        --walk.depth;
      }
      return node;
    }
  }
  EmitText(walk, ")");
  --walk.depth;
  return node->next;
}

size_t SyntaxWriter::MeasureRange(const ExprNode* first, const ExprNode* stop) {
  size_t length = 0;
  char text[kNumberTextSize];
  for (const ExprNode* node = first; node && node != stop; node = node->next) {
    if (node->kind == kNodeNumber) {
      length += std::strlen(FormatNumber(text, node->Number(), false, false, true));
    } else if (IsNamedSymbolNode(node)) {
      length += GetVariableName(*node->GetSymbol()).size();
    } else if (IsFunctionNodeKind(node->kind)) {
      length += std::strlen(NodeFunctionName(*this, node->kind));
    } else {
      length += 1;
    }
  }
  return length;
}

void SyntaxWriter::WalkTokens(Walk& walk, ExprNode* node, const ExprNode* stop) {
  char text[kNumberTextSize];
  while (node && node != stop) {
    if (node == walk.shortTerm) {
      // A short last term of a vector is not broken (restored with the whole expression).
      walk.shortTerm = nullptr;
      widthRaise = widthRaise > WidthRaiseScope::kMaxRaise - 40 ? WidthRaiseScope::kMaxRaise
                                                                : widthRaise + 40;
    }
    const uint8_t kind = node->kind;
    switch (kind) {
      case kNodeOpen: {
        ++walk.depth;
        EmitText(walk, "(");
        ExprNode* next = WriteLeadingMinus(walk, node->next, stop);
        node = StartFactor(walk, next, true, stop);
        continue;
      }
      case kNodeClose:
        if (!TryClosingTail(walk, node, stop, &node)) node = WriteCloseRun(walk, node, stop);
        continue;
      case kNodePlus:
        node = WritePlus(walk, node, stop);
        continue;
      case kNodeTimes:
        if (TryClosingTail(walk, node, stop, &node)) {
          // written with its tail
        } else if (HasPower(node->next, stop)) {
          node = WritePowerFactor(walk, node->next, false, stop);
        } else {
          EmitText(walk, "*");
          node = node->next;
        }
        continue;
      case kNodeDivide:
        EmitText(walk, "/");
        break;
      case kNodePower:
        EmitText(walk, PowerOperator());
        break;
      case kNodeNumber:
        EmitNumber(walk, FormatNumber(text, node->Number(), false, false, true));
        break;
      case kNodeMatrix:
        FlushPlainText();
        if (const Symbol* matrix = node->GetSymbol(); matrix && WriteMatrixInExpression(*matrix, walk.stream)) break;
        // A matrix inside a longer expression has no spelling of its own: an internal fault,
        // counted like a reference without a name.
        NoteUnnamedReferenceWritten();
        EmitText(walk, "[Matrix]");
        break;
      default:
        if (IsFunctionNodeKind(kind)) {
          EmitText(walk, NodeFunctionName(*this, kind));
          if (kind == kFnAtan2 && WriteAtan2Arguments(walk, node, &node)) continue;
          if (WriteOutsideDomainArgument(walk, node, stop, &node)) continue;
          if (WriteRealNumberArgument(walk, node, stop, &node)) continue;
        } else if (IsObjectNodeKind(kind)) {
          const char* name = GetObjectNodeName(*node);
          if (!name) NoteUnnamedReferenceWritten();
          EmitText(walk, name ? name : kUnnamedQuantityText);
        } else if (IsNamedSymbolNode(node)) {
          if (TryClosingTail(walk, node, stop, &node)) continue;
          EmitText(walk, SpellName(*node->GetSymbol()).data());
        } else if (IsSymbolNodeKind(kind)) {
          NoteUnnamedReferenceWritten();
          EmitText(walk, kUnnamedQuantityText);
        }
        break;
    }
    node = node->next;
  }
}

bool SyntaxWriter::WriteOutsideDomainArgument(Walk& walk, ExprNode* function, const ExprNode* stop,
                                              ExprNode** after) {
  // acos(1.0000001) stays unevaluated: shown with the display's digits it would read acos(1),
  // which has a value, so its argument is shown with the digits that give it back.
  if (LanguageId() != kLanguageDisplay || (function->kind != kFnAsin && function->kind != kFnAcos)) return false;
  ExprNode* open = function->next;
  if (!open || open == stop || open->kind != kNodeOpen) return false;
  ExprNode* number = open->next;
  if (!number || number->kind != kNodeNumber || !number->next || number->next->kind != kNodeClose) return false;
  if (!(std::fabs(number->Number()) > 1.0)) return false;
  char text[40];
  FormatArgumentDigits(number->Number(), text, sizeof text);
  EmitText(walk, "(");
  EmitNumber(walk, text);
  EmitText(walk, ")");
  *after = number->next->next;
  return true;
}

bool SyntaxWriter::WritesProgram() const {
  const SyntaxLanguage language = LanguageId();
  return language != kLanguageDisplay && language != kLanguageOdeRun;
}

void SyntaxWriter::EmitExactRealNumber(Walk& walk, double x) {
  // Seventeen digits give the double back exactly; a negative one is grouped.
  char text[40];
  const int n = std::snprintf(text, sizeof text, "%.16e", x);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof text) return;
  if (LanguageId() == kLanguageFortran) {
    if (char* exponent = std::strchr(text, 'e')) *exponent = 'D';
  }
  if (x < 0) EmitText(walk, "(");
  EmitNumber(walk, text);
  if (x < 0) EmitText(walk, ")");
}

void SyntaxWriter::EmitRealNumber(Walk& walk, double x) {
  char text[kNumberTextSize + 8];
  FormatNumber(text, x, false, false, true);
  const bool numeric = std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-';
  if (numeric && !std::strchr(text, '.') && !std::strchr(text, 'D')) std::strcat(text, ".0D0");
  EmitNumber(walk, text);
}

bool SyntaxWriter::WriteRealNumberArgument(Walk& walk, ExprNode* function, const ExprNode* stop, ExprNode** after) {
  // Fortran's intrinsics and the program's own functions take double precision arguments:
  // an argument that is a whole number alone (ATAN(1), FACTORIAL(3)) is written as a real
  // literal, which the compiler accepts where an integer one is an error.
  if (LanguageId() != kLanguageFortran) return false;
  ExprNode* open = function->next;
  if (!open || open == stop || open->kind != kNodeOpen) return false;
  ExprNode* number = open->next;
  if (!number || number == stop || number->kind != kNodeNumber) return false;
  ExprNode* close = number->next;
  if (!close || close == stop || close->kind != kNodeClose) return false;
  EmitText(walk, "(");
  EmitRealNumber(walk, number->Number());
  EmitText(walk, ")");
  *after = close->next;
  return true;
}

bool SyntaxWriter::WriteAtan2Arguments(Walk& walk, ExprNode* function, ExprNode** after) {
  ExprNode* open = function->next;
  ExprNode* close = open ? FindCloseParen(open) : nullptr;
  if (!close) return false;
  // The copies below take arena blocks, whose ceiling may end the session: what is written
  // so far is out first.
  FlushPlainText();
  // The arguments are copies taken apart from the group; the arena is given back after.
  NodeArenaMarkGuard mark;
  ExprNode* y = nullptr;
  ExprNode* x = nullptr;
  if (!SplitAtan2Arguments(open, &y, &x)) return false;
  ScopedValue<bool> notTopLevel(topLevel, false);
  auto argument = [&](ExprNode* list) {
    // Fortran's ATAN2 takes two reals of one kind: a lone whole number is written as one.
    if (LanguageId() == kLanguageFortran && IsNumberExpression(list)) {
      EmitRealNumber(walk, list->Number());
    } else {
      WriteRange(walk, list, nullptr);
    }
  };
  EmitText(walk, "(");
  argument(WritableList(y));
  EmitText(walk, ", ");
  argument(x);
  EmitText(walk, ")");
  *after = close->next;
  return true;
}

void SyntaxWriter::WriteExpression(ExprNode* expression, std::FILE* stream) {
  if (!expression) return;
  if constexpr (kCheckedStatementOrder) orderCheck.CheckReads(expression, assignmentTarget);
  // A program computes a term from left to right: powers beyond the normal doubles go last,
  // on a copy of the expression, so that they scale what the rest of the term computed.
  std::optional<NodeArenaMarkGuard> mark;
  if (WritesProgram() && HoldsWidePower(expression)) {
    mark.emplace();
    ExprNode* copy = CopyExpression(expression, nullptr).first;
    if (copy && MoveWidePowersLast(&copy)) expression = copy;
  }
  ScopedValue<unsigned> restoreWidth(widthRaise, widthRaise);
  // The plain text is out when the expression is done, however it ends.
  struct PlainTextFlush {
    SyntaxWriter& writer;
    ~PlainTextFlush() { writer.FlushPlainText(); }
  } flush{*this};
  Walk walk{stream, topLevel && walkOperation != kWalkOutputExpressions ? 0 : kNeverTopLevel,
            nullptr};
  PrepareWalk(walk);
  ExprNode* node = WriteLeadingMinus(walk, expression, nullptr);
  node = StartFactor(walk, node, true, nullptr);
  if (node) {
    const unsigned zeros = CountZeroVectorProduct(node);
    if (zeros == 2 || zeros == 3) {
      EmitText(walk, zeros == 2 ? "0>>" : "0>>>");
      return;
    }
  }
  if (!fixedWidth) walk.shortTerm = FindLastShortTerm(expression);
  WalkTokens(walk, node, nullptr);
}

// ---- Assignments -----------------------------------------------------------------------

void SyntaxWriter::WriteAssignment(const char* name, ExprNode* expression, std::FILE* stream) {
  if (expression && expression->kind == kNodeMatrix && !expression->next && expression->GetSymbol()) {
    WriteMatrixAssignment(name, *expression->GetSymbol(), stream);
    return;
  }
  if (stream && stream != stdout && stream != GetDisplaySyntaxWriter().OutputStream()) {
    WriteText("\t");
  }
  WriteString(name, stream);
  WriteString(" = ", stream);
  WriteExpression(expression, stream);
  if (assignmentComment) {
    // The note stays on the line it belongs to.
    ScopedValue<bool> unbroken(noBreak, true);
    WriteString(assignmentComment, stream);
  }
  WriteString(GetStatementEnd().c_str(), stream);
}
