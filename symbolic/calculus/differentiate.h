#pragma once
// Differentiation of expressions with respect to a scalar Symbol or to time. The operands
// are only read; results come from the node arena, compacted to the caller's mark. A zero
// derivative is the zero sentinel (GetZeroNode()); null means failure after a message.
#include <cstdint>
#include <optional>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

struct FrameObject;

// The core: d(list)/d(variable), or the time derivative in frame when variable is null.
// zeeHint: 0, 'D' or 'I' (a time derivative takes it from the highest scalar kind). With
// partial set the frame is ignored. With keepZeroOrder a zero result is the zero of the
// list's order (0, 0> or 0> * 0>). mark: the arena mark to compact to (the mark at entry
// when none is given).
ExprNode* Differentiate(const ExprNode* list, const Symbol* variable, FrameObject* frame, char zeeHint,
                        bool partial, bool keepZeroOrder, std::optional<uint64_t> mark = std::nullopt);
// The checks (message 008 for a vector without frame or speed variable), the AutoZee of a
// vector time derivative in a frame, Differentiate with keepZeroOrder, and for vector
// results the collection by unit vectors.
ExprNode* ComputeDerivative(const ExprNode* list, const Symbol* variable, FrameObject* frame, char zeeHint,
                            bool partial, bool vectorResult);
// The time derivative of a copy of the expression, simplified; null when it cannot be
// formed, after the message that says why (the derivative a derivative Symbol takes from
// its primitive's value).
ExprNode* DifferentiateWithRespectToTime(const ExprNode* expression);

// The recursive steps, for callers that walk expressions themselves. complete is cleared
// when a stored shortcut was used. Each works in the context of the running Differentiate.
ExprNode* DifferentiateSum(const ExprNode* first, const ExprNode* stop, bool& complete);
ExprNode* DifferentiateTerm(const ExprNode* first, const ExprNode* last, bool& complete);
ExprNode* DifferentiateFactor(const ExprNode* first, const ExprNode* last, bool& complete);
ExprNode* DifferentiateSymbol(Symbol& symbol, bool& complete);
ExprNode* DifferentiateUnitVector(Symbol& unitVector, bool& complete);

// The derivative with respect to symbol (zee hint from SetAutoZee), simplified deep; message
// 002 when it still contains the symbol.
ExprNode* GetSimplifiedPartialDerivative(const ExprNode* list, const Symbol& symbol);
// The linear coefficient of symbol (linearOnly) or its simplified partial derivative. A
// result holding a Symbol of forbidden prints 025; no result with a name given prints 200.
ExprNode* GetCoefficientForm(const ExprNode* list, const Symbol& symbol, bool linearOnly, const char* name,
                             const Symbol* forbidden);

// Matrices of derivatives, one column per generalized coordinate (or coordinate rate q'),
// one row per cell of the list (a matrix reference or one expression). Null after message
// 424 (derivative failed) or 425 (simplification failed) naming the symbol. With
// constrainedFree (without frame) they are the partials of the dynamics: the speeds
// Constrain solved for are taken as free, their values not followed.
ExprNode* DifferentiateByGeneralizedCoordinates(const ExprNode* list, FrameObject* frame, bool negate,
                                                bool constrainedFree = false);
ExprNode* DifferentiateByCoordinateRates(const ExprNode* list, bool byFrame, bool constrainedFree = false);
ExprNode* DifferentiateByList(const ExprNode* list, const Symbol& symbols, bool check, bool byFrame,
                              FrameObject* frame, bool negate, bool zeeFlag, bool constrainedFree = false);
// The partial velocities of a list (or of each cell of a row or column matrix) with respect
// to all generalized speeds or to those named in speedsText (null: all), as a matrix
// reference. name is the calling function's name for messages 180, 181, 426, 427.
ExprNode* GetPartialVelocityMatrix(const ExprNode* list, const char* name, const char* speedsText);

// Quiet tests: no messages, SetAutoZee OFF, the arena mark restored.
bool IsDifferentiableNTimes(const ExprNode* list, unsigned n);
bool IsTextDifferentiableNTimes(const char* text, unsigned n);
// Only the measure numbers must be differentiable: unit vectors count as 1.
bool IsVectorDifferentiableNTimes(const ExprNode* list, unsigned n);
