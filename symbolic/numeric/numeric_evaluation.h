#pragma once
// Numbers from symbolic expressions: every Symbol of an expression is replaced by a number (a
// value under solution, the value of an active integration variable, a cached number, the
// number of its stored definition, or its Input value converted into the unit system) and
// the result is folded to one number.
//
// Numbers of stored definitions are cached in the Symbols (their numeric value) for the
// duration of one numeric operation. A cached number that depends on the values being varied
// (the solution variables, the special symbol, an integration variable) is kept only until
// the next point is evaluated: the solvers and integrators call ClearVaryingNumericValues
// before each evaluation at a new point. The outermost NumericRunScope clears every cache it
// saw written when it ends.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "symbolic/expr_node.h"

struct Symbol;

// An integration in progress, as numeric evaluation sees it: its variable stands for its
// current value. Reading it sets the read flag, except while the integration evaluates its
// own integrand cells: a read from anywhere else (an inner integral's bounds or integrand)
// means that numbers depending on the variable were folded into the scanned integrand.
struct ActiveIntegrationVariable {
  const Symbol* variable;
  const double* value;
  bool* readFlag;
  const bool* evaluatingOwnCells;
};

struct NumericEvaluationState {
  uint32_t runDepth = 0;
  std::vector<Symbol*> classified;  // numeric state set from 0 during the run
  std::vector<Symbol*> varying;     // cached numbers that depend on the varied values
  std::vector<ActiveIntegrationVariable> integrations;  // innermost last
  bool newtonNoteShown = false;     // note 550, once per session
  // Warnings 817 and 818 of integrals over time, once per outermost operation: an inner
  // integral is integrated anew at every point of the outer one.
  bool timeIntegrandWarned = false;
  bool timeBoundsWarned = false;
};
NumericEvaluationState& GetNumericEvaluationState();
void ResetNumericEvaluationState();

// One numeric operation (an evaluation, a solution, an integration). Scopes nest; when the
// outermost ends, every number and dependency class it cached in a Symbol is cleared.
class NumericRunScope {
 public:
  NumericRunScope();
  ~NumericRunScope();
  NumericRunScope(const NumericRunScope&) = delete;
  NumericRunScope& operator=(const NumericRunScope&) = delete;
  bool outermost() const { return outermost_; }

 private:
  bool outermost_;
};

// Clears the cached numbers that depend on the varied values (before a new point).
void ClearVaryingNumericValues();

// The solution variables (a matrix of Symbol references) with their current values, and the
// special symbol with its value, looked up by Symbol.
class NumericBindings {
 public:
  NumericBindings(const Symbol* variables, const double* values, const Symbol* special, double specialValue);
  void SetValues(const double* values) { values_ = values; }
  void SetSpecialValue(double value) { specialValue_ = value; }
  const Symbol* variables() const { return variables_; }
  // True with the bound value when the Symbol is a solution variable or the special symbol.
  bool Lookup(const Symbol* symbol, double* value) const;

 private:
  const Symbol* variables_;
  const double* values_;
  const Symbol* special_;
  double specialValue_;
  std::vector<const Symbol*> listed_;
  std::unordered_map<const Symbol*, uint32_t> index_;  // for long lists only
};

// The number of an expression under the bindings, or kNotANumberMarker (after the
// missing-value report when report is set). The expression is not changed; the node-arena
// mark is restored. A NaN or an infinity is no number.
double EvaluateWithBindings(const ExprNode* expression, const NumericBindings& bindings, bool report);
// Inside a numeric run, the number of a lone scalar quantity that holds a finite cached number
// and that neither the bindings (the caller knows it is none of theirs) nor a running
// integration hold: what EvaluateWithBindings gives for a reference to it, read at once.
// False when the full evaluation is needed.
bool ReadCachedNumberOfUnbound(const Symbol& quantity, double* value);

// The same with the bindings given one by one (variables and special may be null).
double EvaluateExpressionNumerically(const ExprNode* expression, const Symbol* variables, const double* values,
                                     const Symbol* special, double specialValue, bool report);
// With the flags, the cached numbers that are not fixed for the run are cleared before or
// after the evaluation.
double EvaluateNumerically(const ExprNode* expression, const Symbol* variables, const double* values,
                           const Symbol* special, double specialValue, bool report, bool resetBefore,
                           bool resetAfter);
// Every cell of a matrix Symbol in row-major order into out (rows x cols doubles). False at
// the first cell without a number.
bool EvaluateMatrixNumerically(const Symbol& matrix, const Symbol* variables, const double* values,
                               const Symbol* special, double specialValue, double* out, bool resetBefore,
                               bool resetAfter);
bool EvaluateMatrixWithBindings(const Symbol& matrix, const NumericBindings& bindings, double* out, bool report);

// 0: a Symbol without a numeric value, or a recursive definition (after a message); 1: the
// expression is numeric without the solution variables; 2: it depends on them or on the
// special symbol. The classes are kept in the Symbols' numeric state for the run.
int ClassifyDependency(const ExprNode* expression, const Symbol* variables, const Symbol* special);
// Every cell classifies above 0.
bool ClassifyMatrixDependency(const Symbol& matrix, const Symbol* variables);
