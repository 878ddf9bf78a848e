#pragma once
// The simplifier: brings a scalar expression to the program's normal form by looping over
// its rewrite passes until one whole sweep changes nothing. Every entry CONSUMES its list
// and returns the simplified list, or null after a printed message.
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "symbolic/expr/simplifier_memo.h"
#include "symbolic/expr/simplifier_results.h"
#include "symbolic/expr_node.h"

// The most nodes an expression may take with the values of the names it holds written out in
// it, for the operations that write them out (Solve, the values substituted under SetAutoRhs
// ALL): a chain of definitions that each use the one before twice doubles at every link.
inline constexpr uint64_t kWrittenOutNodeLimit = 2000000;

// The driver: node-count thresholds, the sweeps, the epsilon re-run.
ExprNode* SimplifyExpression(ExprNode* list);
// The fixed-point loop over the passes (the changed flag is saved and restored).
ExprNode* RunSimplifierPasses(ExprNode* list);
// Assigned values substituted (cycles of any length are reported), then simplified.
ExprNode* EvaluateAndSimplify(ExprNode* list);
// The same, leaving references to keep as they are.
ExprNode* EvaluateAndSimplifyKeeping(ExprNode* list, const Symbol* keep);
// By the kind letter of the result: scalars simplified, vectors ordered by unit vectors,
// matrices cleaned up cell by cell (the reference returned).
ExprNode* SimplifyByKind(ExprNode* list, char kind);
ExprNode* SimplifyDeep(ExprNode* list);
ExprNode* SimplifyByExpressionType(ExprNode* list, char zeeHint, bool plain);
ExprNode* AutoZeeOrSimplify(ExprNode* list, char zeeHint);
ExprNode* ApplyAutoZeeOrSimplify(ExprNode* list, char zeeHint, const Symbol* keep);
ExprNode* SimplifyThenZee(ExprNode* list);
// Simplification under temporary SetAutoEpsilon values.
ExprNode* SimplifyWithEpsilons(ExprNode* list, double absolute, double relative);
// The cheap test that keeps trivial lists out of the pass loop.
bool NeedsSimplifying(const ExprNode* list);

void SetSimplifierChanged(uint8_t changed);
uint8_t GetSimplifierChanged();

struct SimplifierState {
  uint8_t changed = 0;
  bool warnedLargeExpression = false;  // messages 051 and 052 were shown this session
  bool likeTermsEnabled = true;        // cleared while the like-terms pass runs
  bool trigCollectRunning = false;     // set while the cos^2-into-sin^2 trial copy is simplified:
                                       // the trigonometric identities are not re-entered
  uint32_t sweepLimit = 500;           // safety net against a pass cycle
  bool unsettled = false;              // a nested simplification hit the sweep limit: the
                                       // enclosing ones stop too (cleared at the outermost)
  uint32_t depth = 0;                  // nesting of the running simplifications (groups)
  uint32_t depthLimit = 300;           // deeper nesting is refused rather than overflowing the stack
  uint32_t deepest = 0;                // the deepest nesting reached by the running sweep
  SimplifierMemo memo;                 // fixed points met in this simplification and command
  SimplifierResults results;           // whole simplifications met in this command
  // Checked builds: a remembered fixed point is simplified again with the memory not consulted
  // at its own depth (0: consulted everywhere); the lists inside it are checked by their own
  // lookups. Each fixed point is checked once in the running outermost simplification.
  uint32_t memoSuspendedDepth = 0;
  std::unordered_set<ListDigest, ListDigestHash> checkedFixedPoints;
  std::unordered_set<ListDigest, ListDigestHash> checkedResults;  // likewise each remembered result
  // The arc sines and cosines of numbers outside their domain noted in this command (note
  // 467 once for each): the command number and the (function, argument) pairs.
  uint32_t domainNoteCommand = UINT32_MAX;
  std::vector<std::pair<uint8_t, double>> domainNotes;
  bool keptNameNoted = false;          // the note on a name kept under SetAutoRhs ALL was given
  uint32_t keptNameNoteCommand = 0;    // in this command
  // Set while numeric evaluation folds an expression at a point: numbers are then folded as a
  // program computes them, a result below the normal numbers included (otherwise such a
  // result is kept as written, as one that overflows is).
  bool foldAsComputed = false;
};
SimplifierState& GetSimplifierState();
void ResetSimplifierState();
