#pragma once
// A flat numeric program compiled from scalar expressions, for evaluating the same
// expressions at many points (the derivative calls of an ODE run) without walking them.
//
// Numeric evaluation replaces the symbols of an expression by numbers and folds the list
// through the simplifier: the contents of every group first, then the functions of numbers,
// the powers, the factors of each term from left to right and the terms from left to right
// (snapping a cancellation residue). The tape performs exactly those operations, in that
// order and with the same library calls, so its numbers are the tree's to the last bit.
// Wherever the fold would do something else at some point (a function outside its domain, a
// power of a negative number to a fraction, 0 to a power that is not positive, an overflow),
// the tape steps aside and the caller evaluates by the tree from there on, with the tree's
// messages. Expressions outside that path (objects, vectors, the imaginary unit, truth
// values, atan2 and the sign tests, chained powers) are not compiled at all.
//
// Values live in slots: the bound values (the states and the independent variable), the
// numbers written in the expressions, the values fixed for a pass (read and combined once,
// by the prologue) and the values of one point. Every slot is written by one operation; an
// operation already on the tape with the same operands is not repeated, and a symbol's value
// stored by an earlier block is read from that block's slot.
//
// On x86-64 the operations run as machine code made from them (numeric_tape_native.cpp),
// which gives the interpreter's numbers, stops and ways aside to the bit; elsewhere, where
// the system refuses executable memory, or with KINETRA_NO_NATIVE_TAPE set in the
// environment, the interpreter runs them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "symbolic/expr_node.h"

struct Symbol;
class NumericBindings;
class ExecutableMemory;

class NumericTape {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Below this magnitude a number in a Symbol's numeric value is a number, not a marker.
  static constexpr double kCachedLimit = 9e305;
  // The quick test that an angle lies clear of the special ones (where the sine and cosine
  // are made exact): its multiple of a sixth of pi below kClearLimit and off a whole number
  // by more than kClearMargin + kClearSlope times it.
  static constexpr double kClearLimit = 2e9;
  static constexpr double kClearMargin = 1e-12;
  static constexpr double kClearSlope = 1e-14;
  // A sum whose magnitude is within this many times the larger term's of a whole number is
  // a cancellation residue (see SnapResidue).
  static constexpr double kSnapTolerance = 4.936051567483446e-16;
  enum class Outcome : uint8_t {
    kValue,   // the block's number
    kFailed,  // a symbol without a number (reported by numeric evaluation, as the tree does)
    kAside,   // the tree must evaluate this block, and everything after it at this point
  };

  // bound: the Symbols bound to the state values, in order (a matrix Symbol, or null); time:
  // the Symbol bound to the independent variable. bindings: the same bindings as the tree
  // evaluation sees them, for the symbols the tape reads through numeric evaluation.
  NumericTape(const Symbol* bound, const Symbol* time, const NumericBindings& bindings);
  NumericTape(const NumericTape&) = delete;
  NumericTape& operator=(const NumericTape&) = delete;
  ~NumericTape();

  // Before compiling: a Symbol that some block or the caller writes at every point (its
  // number is not fixed for the pass even when it is now).
  void MarkWrittenAtPoint(const Symbol* symbol);
  // Compiles one expression into the next block; kNone when the tree must evaluate it. With a
  // target, the block stores its value there (with the evaluation state) as the tree's
  // instruction would, and later blocks read it from the block's slot. The numbers of Symbols
  // that are fixed for the run now are read once per pass.
  uint32_t Compile(const ExprNode* expression, Symbol* target = nullptr, int32_t state = 0);
  // The caller stores a value the tape does not know into the Symbol at this position of
  // every point (an expression left to the tree, the solution of the coupled equations):
  // later blocks read it from the Symbol.
  void NoteStoredOutside(const Symbol* symbol);
  // From now on the block checks its value but does not store it in its target: the caller
  // stores it (from the block's slot) when something is to read the target.
  void LeaveTargetToCaller(uint32_t block);
  // The slot that holds the Symbol's value at this position, kNone when only the Symbol has it.
  uint32_t SlotOf(const Symbol* symbol) const;
  // The Symbols whose values operations of a point read from the Symbols themselves.
  std::vector<const Symbol*> SymbolsReadAtPoint() const;
  // Called before the tape has numeric evaluation find a number at a point, with the block
  // in which that happens (the caller may owe the tree the values of that point first).
  void SetBeforeTreeEvaluation(void (*hook)(void* context, uint32_t block), void* context) {
    beforeTree_ = hook;
    beforeTreeContext_ = context;
  }

  // At the start of every pass, after the values fixed for the run are set: reads them and
  // computes what depends on them only. False when the tape cannot serve this pass.
  bool RunPrologue();
  // At the start of every point.
  void SetPoint(const double* state, double t);
  // Runs the blocks first to end - 1 (consecutive) of the current point. On kFailed or
  // kAside, stopped is the block at which it stopped; the blocks before it are done.
  Outcome RunBlocks(uint32_t first, uint32_t end, uint32_t* stopped);
  double BlockValue(uint32_t block) const { return slots_[blocks_[block].result]; }
  uint32_t BlockResultSlot(uint32_t block) const { return blocks_[block].result; }
  double SlotValue(uint32_t slot) const { return slots_[slot]; }

  // Whether the operations now run as machine code (made at the first run after the last
  // compilation) rather than through the interpreter.
  bool RunsMachineCode() const { return native_ != nullptr; }

  // The operations of a point and of a pass, their checks and stores not counted.
  size_t PointOperationCount() const;
  size_t PassOperationCount() const { return prologue_.size(); }
  size_t BlockCount() const { return blocks_.size(); }

 private:
  enum class Op : uint8_t {
    kMultiply,
    kAdd,
    kAddSnapping,
    kPower,
    kPowerByNumber,  // to a number written in the expression, other than 0 and 1 (code 1: 0.5,
                     // code 2: 2, code 3: -1)
    kFunction,
    kLoadSymbol,
    kLoadFixed,
    kCheckLong,  // a long block: the simplifier's one-time note on long expressions may be due
    kEndBlock,   // the block's value (slot a) checked, and stored in target b (kNone: none);
                 // a block whose value is known to be fit and goes nowhere has none
  };
  // Small, so that the operations of a point stay in the cache: what does not fit a slot
  // index is in a table (loadNodes_ for the loads, targets_ for the ends of blocks).
  struct Operation {
    Op op;
    uint8_t code;  // function code; the end of a block: the evaluation state stored
    uint32_t out;
    uint32_t a;
    uint32_t b;
  };
  struct Block {
    uint32_t begin;  // its operations, the closing kEndBlock (if any) included
    uint32_t end;
    uint32_t result;
  };
  struct OperationKey {
    uint64_t head;  // operation, code and first operand
    uint32_t b;
    bool operator==(const OperationKey&) const = default;
  };
  struct OperationKeyHash {
    size_t operator()(const OperationKey& k) const { return std::hash<uint64_t>()(k.head * 31 + k.b); }
  };
  // What one compilation added, so that a block that cannot be compiled leaves nothing.
  struct Undo {
    size_t ops, prologue, slots, nodes, targets;
    std::vector<OperationKey> operations;
    std::vector<uint64_t> constants;
    std::vector<std::pair<const Symbol*, uint32_t>> current;  // previous slot or kNone
  };
  enum class Status : uint8_t { kDone, kAside, kFailed };

  uint32_t NewSlot(double value, bool fixed, bool checked = false);
  uint32_t BlockOfOperation(size_t index) const;
  uint32_t Constant(double value);
  uint32_t LoadSymbol(const ExprNode* reference);
  uint32_t BoundSlot(const Symbol* symbol) const;
  void SetCurrent(const Symbol* symbol, uint32_t slot);
  uint32_t Emit(Op op, uint8_t code, uint32_t a, uint32_t b);
  uint32_t Sum(const ExprNode*& p, const ExprNode* stop);
  uint32_t Term(const ExprNode*& p, const ExprNode* stop);
  uint32_t Factor(const ExprNode*& p, const ExprNode* stop);
  uint32_t Base(const ExprNode*& p, const ExprNode* stop);
  void Rollback();
  Status Execute(const Operation& operation);
  Status LoadSymbolValue(const Operation& operation);
  // One operation of a point, as both the interpreter and the machine code run it.
  Status RunOperation(const Operation& operation, double* s);
  // The operations begin to end - 1 of the point: 0 when all are done, else the status and
  // the index of the operation that stopped, as (status << 32) | index.
  uint64_t Interpret(uint32_t begin, uint32_t end);
  // Called from the machine code for the operations it does not do itself.
  static uint64_t NativeStep(NumericTape* tape, uint32_t index);
  static double SnapResidue(double a, double b, double s);
  static double AddSnapping(double a, double b);
  // The machine code for every operation of a point (numeric_tape_native.cpp); false where
  // the machine or the system does not allow it, and then the interpreter runs.
  bool BuildNative();
  // Machine code that can be entered at operation begin and returns at operation end: made
  // again when this range is new to it.
  bool NativeFor(uint32_t begin, uint32_t end);

  const Symbol* bound_;
  uint32_t boundCount_;
  const Symbol* time_;
  const NumericBindings& bindings_;
  bool degrees_;
  bool usable_;  // the settings allow the tape at all
  std::vector<double> slots_;
  std::vector<uint8_t> fixed_;    // per slot: the value is fixed for the pass
  std::vector<uint8_t> checked_;  // per slot: a finite number below the no-value markers
  std::vector<Operation> prologue_;
  std::vector<Operation> ops_;
  std::vector<Block> blocks_;
  std::unordered_map<OperationKey, uint32_t, OperationKeyHash> operations_;
  std::unordered_map<uint64_t, uint32_t> constants_;         // by the bits of the number
  std::unordered_map<const Symbol*, uint32_t> current_;      // the slot of a Symbol's value here
  std::unordered_set<const Symbol*> writtenAtPoint_;
  std::deque<ExprNode> loadLists_;        // one-node lists for the loads (their addresses stay)
  std::vector<const ExprNode*> loadNodes_;  // by the load's b
  std::vector<Symbol*> targets_;            // by the end of a block's b
  // During one compilation.
  Undo undo_;
  std::vector<uint32_t> atoms_;  // the slots of the number and symbol nodes, in list order
  size_t nextAtom_ = 0;
  bool snapping_ = true;
  bool compileFailed_ = false;
  // The machine code of the operations, made again for each range new to it since the last
  // compilation, and the place of each operation in it.
  bool nativeWanted_ = true;
  std::unique_ptr<ExecutableMemory> native_;
  std::vector<uint32_t> nativeEntries_;
  std::vector<uint8_t> nativeEntryMarks_;  // by operation: a range the code serves begins here
  std::vector<uint8_t> nativeExits_;       // by operation: a range the code serves ends here
  uint32_t nativeBuilds_ = 0;
  std::exception_ptr nativeException_;
  void (*beforeTree_)(void*, uint32_t) = nullptr;
  void* beforeTreeContext_ = nullptr;
};
