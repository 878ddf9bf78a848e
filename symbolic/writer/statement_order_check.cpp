#include "symbolic/writer/statement_order_check.h"

#include <cstdio>
#include <cstdlib>

#include "interpreter/symbols/symbol_kinds.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// What a program reads without assigning it: nothing classified, the values it reads in
// (constants, program arguments, loop variables), the independent variable, the integrated
// states, what it does not use, and a quantity still being written (a definition in a circle,
// reported with its name).
bool IsAssignedByProgram(const Symbol& s) {
  switch (s.codeGenClass) {
    case 0: case 3: case 5: case 6: case 18: case 19: return false;
    default: return IsScalarKind(s.kind) && s.kind != kKindBoolean && s.kind != kKindImaginary;
  }
}

const char* NameOf(const Symbol* s) { return s && s->name && *s->name ? s->name : "?"; }

}  // namespace

void StatementOrderCheck::Start() {
  assigned_.clear();
  reported = false;
  // Other builds follow nothing: the statements cost no bookkeeping there.
  active_ = kCheckedStatementOrder;
}

void StatementOrderCheck::Stop() {
  assigned_.clear();
  active_ = false;
}

void StatementOrderCheck::NoteAssigned(const Symbol& symbol) {
  if (active_) assigned_.insert(&symbol);
}

void StatementOrderCheck::CheckRead(const Symbol& s, const Symbol* target) const {
  if (!active_ || reported || &s == target || !IsAssignedByProgram(s) || assigned_.count(&s)) return;
  std::fprintf(stderr, "\nStatement order check failed: %s%s reads %s before the program assigns it\n",
               target ? "the assignment of " : "an expression", target ? NameOf(target) : "", NameOf(&s));
  std::fflush(stderr);
  std::abort();
}

void StatementOrderCheck::CheckReads(const ExprNode* expression, const Symbol* target) const {
  if (!active_ || reported) return;
  for (const ExprNode* p = expression; p; p = p->next) {
    if (!IsSymbolNodeKind(p->kind) || IsObjectNodeKind(p->kind) || p == GetZeroNode()) continue;
    if (const Symbol* s = p->GetSymbol()) CheckRead(*s, target);
  }
}
