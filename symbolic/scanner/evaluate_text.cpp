// The general evaluation entry: scan, simplify, check the kind, compact.
#include <cstring>
#include <memory>

#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/settings/scoped_value.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/kind_mismatch.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// Ordinary texts are copied into a buffer on the stack; longer ones into a heap block.
constexpr size_t kCopyBufferSize = 200;

// Scans scanText in place and names reportText in messages. The node arena mark is taken before
// anything is allocated, so every failure path can hand it to CompactExpression with a null result
// to drop what the scan and simplify left behind. In silent mode quietMessages is 1 until return,
// and the ScopedValue then restores the caller's setting.
ExprNode* EvaluateScannable(char* scanText, const char* reportText, bool simplify, char* kindOut,
                            char expectedKind, ReportMode reportMode) {
  if (kindOut) *kindOut = 0;
  const uint64_t mark = GetNodeArenaMark();
  MessageState& messages = GetMessageState();
  const ScopedValue<uint8_t> quiet(messages.quietMessages,
                                   reportMode == ReportMode::kSilent ? uint8_t{1} : messages.quietMessages);
  char kind = 0;
  bool expand = false;
  ExprNode* result = ParseExpression(scanText, &kind, &expand);
  if (result && simplify) {
    Settings& settings = GetSettings();
    // When the whole text is one Expand(...) call, autoFactor is kOff while simplifying so the
    // expansion is not factored back; otherwise it keeps its current value.
    const ScopedValue<const char*> factor(settings.autoFactor, expand ? kOff : settings.autoFactor);
    result = SimplifyByKind(result, kind);
    // Simplification can change the kind, so it is read again from the simplified result.
    if (result) kind = GetExpressionKind(result);
  }
  if (!result) {
    // Message 156 needs both full mode and a report text; a failed in-place scan passes no report
    // text and stays silent here.
    if (reportText && reportMode == ReportMode::kFull) PrintMessage("156", {reportText});
    CompactExpression(nullptr, mark);
    return nullptr;
  }
  // A 1x1 matrix whose only element has the expected kind is accepted as that element rather than
  // reported.
  if (expectedKind != 0 && !CheckExpressionKind(kind, expectedKind)) {
    ExprNode* cell = GetOneByOneMatrixElement(result);
    const char cellKind = cell ? GetExpressionKind(cell) : 0;
    if (cell && CheckExpressionKind(cellKind, expectedKind)) {
      result = cell;
      kind = cellKind;
    } else {
      if (reportMode == ReportMode::kFull && reportText) {
        ReportExpressionKindMismatch(result, expectedKind, reportText, nullptr);
      } else if (reportMode != ReportMode::kSilent) {
        PrintMessage("191");
      }
      CompactExpression(nullptr, mark);
      return nullptr;
    }
  }
  // On success the result goes through CompactExpression with the start mark, and the node it
  // returns is what the caller gets.
  result = CompactExpression(result, mark);
  if (kindOut) *kindOut = kind;
  return result;
}

}  // namespace

// Kinds are single characters compared by code, so several expected kinds accept a range. Expected
// 0 accepts every kind, 'M' accepts any kind up to 'M', 'N' and 'X' both accept 'N' through 'X',
// and '`' accepts 'N' through '\\' plus '^'. An unlisted expected kind must match exactly.
bool CheckExpressionKind(char kind, char expected) {
  switch (expected) {
    case 0: return true;
    case 'M': return kind <= 'M';
    case 'N':
    case 'X': return kind >= 'N' && kind <= 'X';
    case 'Z': return kind == 'Y' || kind == 'Z';
    case '[': return kind == '[';
    case '\\': return kind >= 'N' && kind <= '\\';
    case ']': return kind <= ']';
    case '^': return kind == '^';
    case '_': return kind == '^' || kind == 'Y' || kind == 'Z';
    case '`': return (kind >= 'N' && kind <= '\\') || kind == '^';
    default: return kind == expected;
  }
}

// The scan writes into its text, so a copy is scanned and the untouched original becomes the
// report text. A text of 199 characters fits the 200-byte stack buffer with its terminator; one of
// 200 or more goes to a heap block of length + 1 bytes.
ExprNode* EvaluateExpressionCopy(const char* text, bool simplify, char* kindOut, char expectedKind,
                                 ReportMode reportMode) {
  if (kindOut) *kindOut = 0;
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  char buffer[kCopyBufferSize];
  std::unique_ptr<char[]> block;
  char* copy = buffer;
  if (length >= sizeof buffer) {
    block = std::make_unique<char[]>(length + 1);
    copy = block.get();
  }
  std::memcpy(copy, text, length + 1);
  return EvaluateScannable(copy, text, simplify, kindOut, expectedKind, reportMode);
}

ExprNode* EvaluateExpressionText(char* text, bool copyFirst, bool simplify, char* kindOut, char expectedKind,
                                 ReportMode reportMode) {
  // Without a copy the caller's text is scanned in place and no report text is passed, so a
  // failure prints no 156, and in full mode a kind mismatch gives only 191.
  if (copyFirst) return EvaluateExpressionCopy(text, simplify, kindOut, expectedKind, reportMode);
  if (kindOut) *kindOut = 0;
  if (!text) return nullptr;
  return EvaluateScannable(text, nullptr, simplify, kindOut, expectedKind, reportMode);
}
