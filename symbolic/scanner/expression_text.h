#pragma once
// Typed texts into expressions: the scanner and the general evaluation entry with its
// wrappers. The scanner writes NUL bytes into its text while it works (at argument
// separators and element ends): pass writable buffers, never a literal, or ask for a copy.
// The wrappers that take a const text always scan a copy.
#include <cstddef>
#include <cstdint>

#include "symbolic/expr_node.h"

struct Symbol;
struct FrameObject;

// How much EvaluateExpressionText reports: nothing, only a kind mismatch, or everything.
enum class ReportMode : uint8_t { kSilent = 0, kKindMismatchOnly = 1, kFull = 2 };

// Room the scanner gives a name (so at most 199 characters).
inline constexpr size_t kIdentifierBufferSize = 200;

// Scans a text (no blanks) into a token list; null on failure (after a message). kindOut
// receives the expression kind ('M', 'X', 'Z', '[', '^'); expandOut whether the whole text
// is one Expand call. Either may be null. Every call keeps its own scan state, so the
// evaluations nested inside it (arguments, matrix elements, method calls) are safe.
ExprNode* ParseExpression(char* text, char* kindOut, bool* expandOut);

// Scan, simplify when asked, check the kind against expectedKind (0 any), and compact the
// result down to the node-arena mark that held before the call. The arena mark and the
// quiet flag are restored on every path. Without copyFirst the text must be writable.
ExprNode* EvaluateExpressionText(char* text, bool copyFirst, bool simplify, char* kindOut,
                                 char expectedKind, ReportMode reportMode);
// The same on a copy of a read-only text.
ExprNode* EvaluateExpressionCopy(const char* text, bool simplify, char* kindOut, char expectedKind,
                                 ReportMode reportMode);
// Whether a result kind suits an expected kind.
bool CheckExpressionKind(char kind, char expectedKind);

// Wrappers: they copy the text first, simplify unless stated, and report fully.
Symbol* EvaluateMatrixText(const char* text);
Symbol* ParseScalarMatrix(const char* text);
// A 3x3 matrix (message 578 otherwise), then the orientation checks of rotation matrices.
Symbol* ParseRotationMatrixText(const char* text);
bool EvaluateRealNumber(const char* text, double* value);
ExprNode* ParseScalarExpression(const char* context, const char* text, char* kindOut, bool require);
ExprNode* ParseScalarAsMatrix(const char* context, const char* text, char* kindOut, bool require);
// A vector expressed in frame F (frames without names are taken as absent); messages 878
// and 879 when it is given in R.
ExprNode* ParseVectorInFrame(const char* text, FrameObject* f, FrameObject* r);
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
// A whole number written or evaluated from the text up to end (null: the whole text).
// Refusals print 068 (positive flag: values of 0 or less are refused) or 069. Values
// outside the range of long are refused before any conversion.
bool ParseWholeNumber(char* text, char* end, long* value, bool positive);
// ParseWholeNumber over the whole text with the positive flag; 0 on failure.
unsigned long ParseWholeNumberText(const char* text);
// ParseWholeNumberText; 65535 or more gives message 070 and 0.
unsigned long ParseCountArgument(const char* text);
// An index of a matrix element, 1 to 65535: ParseWholeNumberText, a larger value 0 without a
// message of its own (the caller names the valid range).
unsigned long ParseMatrixIndexArgument(const char* text);

bool IsWholeExpandCall(const char* text);
// Copies identifier characters (letters, digits, apostrophe, '>', '_'); null after message
// 244 when size is reached.
const char* ReadIdentifier(const char* text, char* buffer, size_t size);
char* ReadIdentifier(char* text, char* buffer, size_t size);
// Message 129 when the name is an accepted form of a built-in keyword; true then.
bool CheckNotBuiltinName(const char* name);
// For a word of the language called like a function that no expression calls (Plot(x),
// Derivative(y^2, y)): message 686 with its keyword; false, saying nothing, for another word.
bool ReportWordCalledAsFunction(const char* name);
// Message 129 when a new quantity would take a name the language keeps for itself (any word
// of the keyword chain but Time); returns whether it did.
bool CheckNotReservedName(const char* name);
// Whether the name is another spelling of a reserved word (speed of GetSpeed), which a user
// may well have meant as a name of his own.
bool IsOtherSpellingOfReservedWord(const char* name);

// The pieces of the scan, for callers that meet the same forms themselves.
// A matrix literal: text is just after "["; *end receives the position after "]". Cuts the
// element texts in place (and restores their end characters).
ExprNode* ParseMatrixLiteral(char* text, char** end);
// An element reference name[indices]: the indices (index texts, count) of the matrix name.
ExprNode* EvaluateElementReference(const char* name, char** indexTexts, unsigned count);
// A method call in an expression: object (by name, or a System when given) and text at the
// "." after it; *end receives the position after the call's ")". Null after a message.
struct SystemObject;
ExprNode* ParseMethodCallInExpression(const char* objectName, SystemObject* system, char* dot, char** end);
