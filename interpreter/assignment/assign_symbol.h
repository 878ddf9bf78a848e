#pragma once
// Storing a value into a Symbol: the question before an old value is overwritten, the
// notes an assignment gives, the persistent copy, and the derivative step.
#include "interpreter/names/object_lookup.h"
#include "interpreter/symbols/symbol.h"

// Stores the value (node arena) into the Symbol and returns it, or null after a message.
// With a display name the assignment is shown under it. Every store empties the derivative
// caches that may hold the Symbol's old meaning. A value that is exactly a reference to the
// Symbol itself (x' = x') defines the Symbol from its primitive instead.
ExprNode* AssignSymbolValue(Symbol& symbol, ExprNode* value, const char* displayName);
// The same without a display (declaration values, internal stores).
ExprNode* AssignSymbolValueQuietly(Symbol& symbol, ExprNode* value);
// The same with the object whose quantity is stored as the current-object context of the
// expression engine for the call.
ExprNode* AssignSymbolValueForObject(Symbol& symbol, ExprNode* value, const char* displayName, ObjectRef object);

// Whether a value may be stored over what the Symbol (or, with no Symbol, the name) holds:
// asks "... has already been defined.  Overwrite it?  (Y/N): " unless SetAutoOverwrite is
// ON or ALL or nothing is at stake; No stops a running command file. noticeType 1 gives,
// once per session after a Yes, message 060 (noticeText, name) or 704; type 2 message 705.
bool ConfirmRedefinition(Symbol* symbol, const char* name, const ExprNode* value, int noticeType,
                         const char* noticeText);
// ConfirmRedefinition, then AssignSymbolValue under the Symbol's own name; null when
// refused.
ExprNode* ConfirmAndAssignSymbol(Symbol& symbol, ExprNode* value, int noticeType);
// The redefinition heading (when the old value differs and SetScreenDisplay is ON) and the
// display under the display name, then the persistent copy replaces the old value (unless
// they are equal) and the workspace-change counter grows.
void ReportRedefinition(Symbol& symbol, ExprNode* value, const char* displayName);
// For a name without a Symbol: with confirm, ConfirmRedefinition's question; otherwise the
// redefinition heading. True when the store may go ahead.
bool ReportRedefinitionOfName(const char* name, bool confirm);

// With SetAutoDifferentiate ON: a specified or variable Symbol that has a value passes its
// time derivative to its derivative Symbol.
void RunDerivativeStep(Symbol& symbol);
