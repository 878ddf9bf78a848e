#pragma once
// Checked builds: a generated program computes each quantity before the first statement that
// reads it. The writers write a program's statements in the order it runs them at a point
// (constants once, then the quantities of the point, the coupled solve, what follows it, the
// derivatives and the outputs), so a statement that reads a quantity the program assigns
// further on reads the value of the previous point, or none: a trajectory that looks right
// and is not. The check follows the statements as they are written and stops the program
// at the first such read.
#include <unordered_set>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr_node.h"

#ifdef KINETRA_CHECKED_ORDER
inline constexpr bool kCheckedStatementOrder = true;
#else
inline constexpr bool kCheckedStatementOrder = false;
#endif

class StatementOrderCheck {
 public:
  // A program's statements begin: nothing is assigned yet.
  void Start();
  void Stop();
  // The program has written the statement that gives the quantity its value.
  void NoteAssigned(const Symbol& symbol);
  // Stops the program, naming the quantity and the statement, when the statement being
  // written (the assignment of target, or an expression of no quantity when null) reads a
  // quantity the program assigns and has not assigned yet. Reads the writer has reported
  // (a definition in a circle or one that uses itself, a quantity written before what it
  // uses) are the user's to mend and pass.
  void CheckReads(const ExprNode* expression, const Symbol* target) const;
  void CheckRead(const Symbol& symbol, const Symbol* target) const;
  // Set while the writer writes a statement whose missing input it has reported.
  bool reported = false;

 private:
  std::unordered_set<const Symbol*> assigned_;
  bool active_ = false;
};
