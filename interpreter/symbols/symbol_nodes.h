#pragma once
// Small node makers for the symbol table's own results (list cells, derivative nodes).
#include "interpreter/symbols/symbol.h"

// In the ExprNodeArena (valid until the next command or mark reset).
ExprNode* MakeSymbolReferenceNode(Symbol& symbol);
ExprNode* MakeNumberNode(double number);
// In the PersistentByteArena, kept for the session (cells of session-long lists).
ExprNode* MakePersistentSymbolReferenceNode(Symbol& symbol);
// The Symbol a one-node expression refers to, else null.
Symbol* GetSingleReferencedSymbol(const ExprNode* expression);
