#pragma once
// Typed texts into expressions: the scanner and the general evaluation entry with its
// wrappers. The scanner writes NUL bytes into its text while it works (at argument
// separators and element ends): pass writable buffers, never a literal, or ask for a copy.
#include <cstddef>
#include <cstdint>

#include "symbolic/expr_node.h"

struct Symbol;
struct FrameObject;

// How much EvaluateExpressionText reports: nothing, only a kind mismatch, or everything.
enum class ReportMode : uint8_t { kSilent = 0, kKindMismatchOnly = 1, kFull = 2 };

// Scans a text (no blanks) into a token list; null on failure (after a message). kindOut
// receives the expression type ('M', 'X', 'Z', '[', '^'); expandOut whether the whole text
// is one Expand call.
ExprNode* ParseExpression(char* text, char* kindOut, bool* expandOut);

// Scan, simplify when asked, check the kind against expectedKind (0 any), and compact the
// result down to the node-arena mark that held before the call. The arena mark and the
// quiet flag are restored on every path.
ExprNode* EvaluateExpressionText(char* text, bool copyFirst, bool simplify, char* kindOut,
                                 char expectedKind, ReportMode reportMode);
// Whether a result kind suits an expected kind.
bool CheckExpressionKind(char kind, char expectedKind);

// Wrappers: they copy the text first, simplify unless stated, and report fully.
Symbol* EvaluateMatrixText(const char* text);
Symbol* ParseScalarMatrix(const char* text);
bool EvaluateRealNumber(const char* text, double* value);
ExprNode* ParseScalarExpression(const char* context, const char* text, char* kindOut, bool require);
ExprNode* ParseScalarAsMatrix(const char* context, const char* text, char* kindOut, bool require);
ExprNode* EvaluateTextWithAutoRhsOff(const char* text);  // not simplified, SetAutoRhs OFF
ExprNode* EvaluateTextOfKind(const char* text, char kind);
ExprNode* EvaluateScalarText(const char* text);
ExprNode* EvaluateVectorText(const char* text);
ExprNode* EvaluateTextAnyKind(const char* text, char* kindOut);
ExprNode* EvaluateAnyText(const char* text);
ExprNode* EvaluateTextUnsimplified(const char* text);
// The text up to end, with both SetAutoEpsilon tolerances 0 for the call.
ExprNode* EvaluateTextSpan(char* text, char* end);
// The number of the span; kNotANumberMarker (after message 081) when it is none.
double EvaluateNumberInTextSpan(char* text, char* end, bool allowExpression);
// A whole number written or evaluated from the text up to end; refusals print 068/069.
bool ParseWholeNumber(char* text, char* end, long* value, bool positive);
// ParseWholeNumber over the whole text with the positive flag; 0 on failure.
unsigned long ParseWholeNumberText(const char* text);
// ParseWholeNumberText; 65535 or more gives message 070 and 0.
unsigned long ParseCountArgument(const char* text);

bool IsWholeExpandCall(const char* text);
// Copies identifier characters (letters, digits, apostrophe, '>', '_'); null after message
// 244 when size is reached.
const char* ReadIdentifier(const char* text, char* buffer, size_t size);
// Message 129 when the name is an accepted form of a built-in keyword; true then.
bool CheckNotBuiltinName(const char* name);
