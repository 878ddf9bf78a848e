// The operations of a point as x86-64 machine code. The products and sums are the same
// SSE2 instructions the compiled interpreter runs (the build contracts no multiply-add, and
// SSE2 double arithmetic rounds every operation as IEEE 754 says), with the same operands in
// the same order, so the numbers are the interpreter's to the bit. The snapping sum, the
// squares, the reciprocals, the loads and the ends of blocks take their quick way inline;
// whatever is off that way, and every other operation, is the interpreter's own code called
// for that one operation, so the two cannot drift apart.
//
// The code is one function for all operations: uint64_t (slots, tape, entry, end). It jumps
// to entry (the place of an operation that begins a range it was made for) and returns 0 at
// operation end (where such a range ends), or what the interpreter returns where it stops.
// Recent values stay in registers between the entries and the calls.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "interpreter/platform/executable_memory.h"
#include "interpreter/symbols/symbol.h"
#include "symbolic/expr/numeric_fold.h"
#include "symbolic/numeric/numeric_tape.h"

#if defined(__x86_64__)

namespace {

// The registers the code keeps across the calls it makes (saved by the callee in the ABI).
// rbx: the slots; r12: the tape; r13: the operation at which to return. Between calls
// xmm13 holds the bound of cached numbers, xmm14 the bound of snapping sums, xmm15 the mask
// of magnitudes.
class Assembler {
 public:
  std::vector<uint8_t> code;

  size_t Here() const { return code.size(); }
  void Byte(uint8_t b) { code.push_back(b); }
  void Bytes(std::initializer_list<uint8_t> bytes) { code.insert(code.end(), bytes); }
  void Int32(uint32_t v) {
    for (int k = 0; k < 4; ++k) Byte(static_cast<uint8_t>(v >> (8 * k)));
  }
  void Int64(uint64_t v) {
    for (int k = 0; k < 8; ++k) Byte(static_cast<uint8_t>(v >> (8 * k)));
  }
  void Patch32(size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) code[at + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  // A 32-bit displacement to be filled with the distance to a label; returns its place.
  size_t Rel32() {
    const size_t at = Here();
    Int32(0);
    return at;
  }
  void Bind(size_t rel, size_t target) { Patch32(rel, static_cast<uint32_t>(static_cast<int64_t>(target) - static_cast<int64_t>(rel + 4))); }

  // SSE2 scalar double with a slot operand: prefix F2 0F op, [rbx + disp32].
  void SlotOp(uint8_t op, int xmm, uint32_t slot) {
    Byte(0xF2);
    if (xmm >= 8) Byte(0x44);
    Bytes({0x0F, op, static_cast<uint8_t>(0x83 | ((xmm & 7) << 3))});
    Int32(slot * 8);
  }
  // movsd xmm, [rax] (load) or [rax], xmm (store).
  void AtRax(uint8_t op, int xmm) {
    Byte(0xF2);
    if (xmm >= 8) Byte(0x44);
    Bytes({0x0F, op, static_cast<uint8_t>((xmm & 7) << 3)});
  }
  void LoadSlot(int xmm, uint32_t slot) { SlotOp(0x10, xmm, slot); }
  void StoreSlot(int xmm, uint32_t slot) { SlotOp(0x11, xmm, slot); }
  // An instruction with a [rip + disp32] operand: the bytes before the ModRM byte, then the
  // ModRM byte's register field; the displacement is bound to a constant later.
  size_t RipOp(std::initializer_list<uint8_t> opcode, int xmm) {
    // The prefix, REX for xmm8-15, then the rest of the opcode.
    const uint8_t* op = opcode.begin();
    Byte(*op++);
    if (xmm >= 8) Byte(0x44);
    while (op != opcode.end()) Byte(*op++);
    Byte(static_cast<uint8_t>(0x05 | ((xmm & 7) << 3)));
    return Rel32();
  }
  // Register to register: prefix, REX for xmm8-15, 0F, op, ModRM 11 d s.
  void RegOp(uint8_t prefix, uint8_t op, int d, int s) {
    Byte(prefix);
    if (d >= 8 || s >= 8) Byte(static_cast<uint8_t>(0x40 | (d >= 8 ? 4 : 0) | (s >= 8 ? 1 : 0)));
    Bytes({0x0F, op, static_cast<uint8_t>(0xC0 | ((d & 7) << 3) | (s & 7))});
  }
  size_t Jcc(uint8_t cc) {
    Bytes({0x0F, static_cast<uint8_t>(0x80 | cc)});
    return Rel32();
  }
  size_t Jmp() {
    Byte(0xE9);
    return Rel32();
  }
  void MoveRax(uint64_t v) {
    Bytes({0x48, 0xB8});
    Int64(v);
  }
  void CallAbsolute(const void* f) {
    MoveRax(reinterpret_cast<uintptr_t>(f));
    Bytes({0xFF, 0xD0});  // call rax
  }
};

constexpr uint8_t kOpAdd = 0x58;
constexpr uint8_t kOpMultiply = 0x59;
constexpr uint8_t kOpDivide = 0x5E;
// Condition codes after ucomisd x, y: above is x > y (never when unordered), below is x < y
// or unordered.
constexpr uint8_t kBelow = 0x2;
constexpr uint8_t kBelowOrEqual = 0x6;
constexpr uint8_t kAbove = 0x7;
constexpr uint8_t kEqual = 0x4;
constexpr uint8_t kNotEqual = 0x5;

// The constants the code compares with, after the code, 16-byte aligned.
enum Pooled : uint8_t {
  kPoolAbsMask,
  kPoolSnapBound,
  kPoolCachedLimit,
  kPoolSmallest,
  kPoolLargest,
  kPoolOne,
  kPoolHalfPi,
  kPoolSixthsPerRadian,
  kPoolClearLimit,
  kPoolClearMargin,
  kPoolClearSlope,
  kPoolSnapTolerance,
  kPoolCount
};

// The library's sine and cosine, the very functions the interpreter calls.
double (*const kSine)(double) = &std::sin;
double (*const kCosine)(double) = &std::cos;

}  // namespace

bool NumericTape::BuildNative() {
  nativeEntries_.assign(ops_.size() + 1, 0);
  // Slot displacements are 32-bit: a tape beyond that is left to the interpreter.
  if (slots_.size() >= (uint64_t{1} << 28) || ops_.size() >= (uint64_t{1} << 31)) {
    nativeWanted_ = false;
    return false;
  }
  Assembler as;
  std::vector<std::pair<size_t, Pooled>> constantUses;
  auto useConstant = [&](std::initializer_list<uint8_t> opcode, int xmm, Pooled c) {
    constantUses.emplace_back(as.RipOp(opcode, xmm), c);
  };
  std::vector<size_t> toExit;  // jumps to the common return (rax holds the result)
  std::vector<size_t> toDone;  // jumps to the return of 0
  // Out-of-line paths, written after the main line: what each needs.
  enum class Slow : uint8_t { kStep, kSnap, kAside };
  struct SlowPath {
    Slow kind;
    size_t from;  // the jump into it
    size_t back;  // where it returns (its jump is patched to here)
    uint32_t index;
  };
  std::vector<SlowPath> slow;
  constexpr int kLimitRegister = 13, kSnapRegister = 14, kMaskRegister = 15;
  auto loadConstants = [&] {
    useConstant({0x66, 0x0F, 0x28}, kMaskRegister, kPoolAbsMask);     // movapd xmm15, mask
    useConstant({0xF2, 0x0F, 0x10}, kSnapRegister, kPoolSnapBound);   // movsd xmm14, 0.1
    useConstant({0xF2, 0x0F, 0x10}, kLimitRegister, kPoolCachedLimit);  // movsd xmm13, limit
  };

  // Prologue: save the registers kept across calls (leaves the stack 16-byte aligned at every
  // call), then go to the entry.
  as.Bytes({0x53, 0x41, 0x54, 0x41, 0x55});  // push rbx; push r12; push r13
  as.Bytes({0x48, 0x89, 0xFB});              // mov rbx, rdi
  as.Bytes({0x49, 0x89, 0xF4});              // mov r12, rsi
  as.Bytes({0x49, 0x89, 0xCD});              // mov r13, rcx
  loadConstants();
  as.Bytes({0xFF, 0xE2});                    // jmp rdx

  // The values of recent slots in xmm2-xmm12: every result is stored as well, so the
  // registers only save loads, and forgetting them (at an entry, at a call) loses nothing.
  // An out-of-line path that calls a function loads them again before it returns.
  constexpr int kFirstCached = 2, kLastCached = 12;
  struct Cache {
    uint32_t slot[16] = {};
    uint64_t used[16] = {};
    uint64_t clock = 0;
    void Forget() {
      for (uint32_t& v : slot) v = kNone;
    }
    int Find(uint32_t s) const {
      for (int r = kFirstCached; r <= kLastCached; ++r) {
        if (slot[r] == s) return r;
      }
      return -1;
    }
    void Touch(int r) { used[r] = ++clock; }
    // The register least recently used, other than keep.
    int Take(int keepA, int keepB) {
      int best = -1;
      for (int r = kFirstCached; r <= kLastCached; ++r) {
        if (r == keepA || r == keepB) continue;
        if (slot[r] == kNone) return r;
        if (best < 0 || used[r] < used[best]) best = r;
      }
      return best;
    }
    void Set(int r, uint32_t s) {
      slot[r] = s;
      Touch(r);
    }
  } cache;
  cache.Forget();
  std::vector<std::vector<std::pair<int, uint32_t>>> snapshots;  // by slow path
  std::vector<uint8_t> snapRegister;  // by slow path: where a snapping sum has its s
  auto snapshot = [&] {
    std::vector<std::pair<int, uint32_t>> live;
    for (int r = kFirstCached; r <= kLastCached; ++r) {
      if (cache.slot[r] != kNone) live.emplace_back(r, cache.slot[r]);
    }
    return live;
  };
  auto addSlow = [&](Slow kind, size_t from, uint32_t index) {
    slow.push_back(SlowPath{kind, from, 0, index});
    snapshots.emplace_back();
    return slow.size() - 1;
  };
  // Ends the out-of-line paths begun for this operation at the current place, with the
  // registers as they are here.
  auto joinHere = [&](size_t firstPath) {
    const auto live = snapshot();
    for (size_t k = firstPath; k < slow.size(); ++k) {
      slow[k].back = as.Here();
      snapshots[k] = live;
    }
  };
  // Operand a into register r (from the register that holds it, or from its slot).
  auto loadInto = [&](int r, uint32_t s) {
    const int held = cache.Find(s);
    if (held == r) return;
    if (held >= 0) {
      as.RegOp(0x66, 0x28, r, held);  // movapd r, held
      cache.Touch(held);
    } else {
      as.LoadSlot(r, s);
    }
  };
  auto callStep = [&](uint32_t index) {
    as.Bytes({0x4C, 0x89, 0xE7});  // mov rdi, r12
    as.Byte(0xBE);                 // mov esi, index
    as.Int32(index);
    as.CallAbsolute(reinterpret_cast<const void*>(&NumericTape::NativeStep));
    as.Bytes({0x48, 0x85, 0xC0});  // test rax, rax
    toExit.push_back(as.Jcc(kNotEqual));
    loadConstants();
  };
  // The value in register r is a cached number (below the markers, no NaN); else to a slow
  // path (returned).
  auto checkCached = [&](Slow kind, int r, uint32_t index) {
    as.RegOp(0x66, 0x28, 1, r);               // movapd xmm1, r
    as.RegOp(0x66, 0x54, 1, kMaskRegister);   // andpd xmm1, mask
    as.RegOp(0x66, 0x2E, kLimitRegister, 1);  // ucomisd limit, xmm1
    return addSlow(kind, as.Jcc(kBelowOrEqual), index);
  };
  for (uint32_t i = 0; i <= ops_.size(); ++i) {
    if (nativeExits_[i]) {
      as.Bytes({0x41, 0x81, 0xFD});  // cmp r13d, i
      as.Int32(i);
      toDone.push_back(as.Jcc(kEqual));
    }
    if (nativeEntryMarks_[i]) cache.Forget();
    nativeEntries_[i] = static_cast<uint32_t>(as.Here());
    if (i == ops_.size()) break;
    const Operation& o = ops_[i];
    switch (o.op) {
      case Op::kMultiply:
      case Op::kAdd:
      case Op::kAddSnapping: {
        const int ra = cache.Find(o.a);
        const int rb = cache.Find(o.b);
        const int r = cache.Take(ra, rb);
        loadInto(r, o.a);
        const uint8_t code = o.op == Op::kMultiply ? kOpMultiply : kOpAdd;
        if (rb >= 0) {
          as.RegOp(0xF2, code, r, rb);
          cache.Touch(rb);
        } else {
          as.SlotOp(code, r, o.b);
        }
        as.StoreSlot(r, o.out);
        cache.Set(r, o.out);
        if (o.op == Op::kAddSnapping) {
          // Only |s| < 0.1 (and s not 0) may snap: then the residue test, s in r.
          as.RegOp(0x66, 0x28, 1, r);              // movapd xmm1, r
          as.RegOp(0x66, 0x54, 1, kMaskRegister);  // andpd xmm1, mask
          as.RegOp(0x66, 0x2E, kSnapRegister, 1);  // ucomisd 0.1, xmm1
          const size_t path = addSlow(Slow::kSnap, as.Jcc(kAbove), i);
          joinHere(path);
          snapRegister.resize(slow.size(), 0);
          snapRegister[path] = static_cast<uint8_t>(r);
        }
        break;
      }
      case Op::kPowerByNumber:
        if (o.code == 2 || o.code == 3) {
          // A square or a reciprocal that is a normal number came from a finite base other
          // than 0, where the interpreter computes it the same way; anything else is its own.
          const int ra = cache.Find(o.a);
          const int r = cache.Take(ra, -1);
          loadInto(r, o.a);
          if (o.code == 2) {
            as.RegOp(0xF2, kOpMultiply, r, r);  // mulsd r, r
          } else {
            useConstant({0xF2, 0x0F, 0x10}, 1, kPoolOne);  // movsd xmm1, 1
            as.RegOp(0xF2, kOpDivide, 1, r);              // divsd xmm1, r
            as.RegOp(0x66, 0x28, r, 1);                   // movapd r, xmm1
          }
          as.RegOp(0x66, 0x28, 1, r);                          // movapd xmm1, r
          as.RegOp(0x66, 0x54, 1, kMaskRegister);              // andpd xmm1, mask
          useConstant({0x66, 0x0F, 0x2E}, 1, kPoolSmallest);   // ucomisd xmm1, DBL_MIN
          const size_t first = addSlow(Slow::kStep, as.Jcc(kBelow), i);
          useConstant({0xF2, 0x0F, 0x10}, 0, kPoolLargest);    // movsd xmm0, DBL_MAX
          as.RegOp(0x66, 0x2E, 0, 1);                          // ucomisd xmm0, xmm1
          addSlow(Slow::kStep, as.Jcc(kBelow), i);
          as.StoreSlot(r, o.out);
          cache.Set(r, o.out);
          joinHere(first);
          break;
        }
        cache.Forget();
        callStep(i);
        break;
      case Op::kFunction:
        if (!degrees_ && (o.code == kFnSin || o.code == kFnCos)) {
          // Clear of the special angles (the interpreter's own test, operation for
          // operation), the library's sine or cosine; anywhere else the interpreter's step.
          loadInto(0, o.a);
          cache.Forget();  // the call takes every register
          as.RegOp(0x66, 0x28, 1, 0);  // movapd xmm1, xmm0
          if (o.code == kFnCos) useConstant({0xF2, 0x0F, 0x58}, 1, kPoolHalfPi);  // addsd xmm1, pi/2
          useConstant({0xF2, 0x0F, 0x59}, 1, kPoolSixthsPerRadian);  // mulsd xmm1, 6/pi: v
          as.RegOp(0x66, 0x28, 2, 1);                                // movapd xmm2, xmm1
          as.RegOp(0x66, 0x54, 2, kMaskRegister);                    // andpd xmm2, mask: |v|
          useConstant({0xF2, 0x0F, 0x10}, 3, kPoolClearLimit);       // movsd xmm3, limit
          as.RegOp(0x66, 0x2E, 3, 2);                                // ucomisd xmm3, |v|
          const size_t first = addSlow(Slow::kStep, as.Jcc(kBelowOrEqual), i);
          as.Bytes({0xF2, 0x48, 0x0F, 0x2C, 0xC1});  // cvttsd2si rax, xmm1
          as.RegOp(0x66, 0x57, 3, 3);                // xorpd xmm3, xmm3
          as.Bytes({0xF2, 0x48, 0x0F, 0x2A, 0xD8});  // cvtsi2sd xmm3, rax
          as.RegOp(0xF2, 0x5C, 1, 3);                // subsd xmm1, xmm3
          as.RegOp(0x66, 0x54, 1, kMaskRegister);    // andpd xmm1, mask: f
          useConstant({0xF2, 0x0F, 0x59}, 2, kPoolClearSlope);   // mulsd xmm2, slope
          useConstant({0xF2, 0x0F, 0x10}, 3, kPoolClearMargin);  // movsd xmm3, margin
          as.RegOp(0xF2, kOpAdd, 3, 2);                          // addsd xmm3, xmm2: margin
          as.RegOp(0x66, 0x2E, 1, 3);                            // ucomisd f, margin
          addSlow(Slow::kStep, as.Jcc(kBelowOrEqual), i);
          useConstant({0xF2, 0x0F, 0x10}, 4, kPoolOne);  // movsd xmm4, 1
          as.RegOp(0xF2, 0x5C, 4, 3);                    // subsd xmm4, margin
          as.RegOp(0x66, 0x2E, 4, 1);                    // ucomisd 1 - margin, f
          addSlow(Slow::kStep, as.Jcc(kBelowOrEqual), i);
          as.CallAbsolute(reinterpret_cast<const void*>(o.code == kFnSin ? kSine : kCosine));
          as.StoreSlot(0, o.out);
          loadConstants();
          joinHere(first);
          break;
        }
        cache.Forget();
        callStep(i);
        break;
      case Op::kLoadSymbol: {
        const Symbol* symbol = loadNodes_[o.b]->GetSymbol();
        const int r = cache.Take(-1, -1);
        as.MoveRax(reinterpret_cast<uintptr_t>(&symbol->numericValue));
        as.AtRax(0x10, r);  // movsd r, [rax]
        const size_t first = checkCached(Slow::kStep, r, i);
        as.StoreSlot(r, o.out);
        cache.Set(r, o.out);
        joinHere(first);
        break;
      }
      case Op::kEndBlock: {
        const int held = cache.Find(o.a);
        const int r = held >= 0 ? held : 0;
        if (held < 0) as.LoadSlot(0, o.a);
        checkCached(Slow::kAside, r, i);
        if (o.b != kNone) {
          Symbol* target = targets_[o.b];
          as.MoveRax(reinterpret_cast<uintptr_t>(&target->numericValue));
          as.AtRax(0x11, r);  // movsd [rax], r
          static_assert(sizeof(target->numericState) == 4);
          const auto* value = reinterpret_cast<const char*>(&target->numericValue);
          const auto* state = reinterpret_cast<const char*>(&target->numericState);
          as.Bytes({0xC7, 0x80});  // mov dword [rax + offset], state
          as.Int32(static_cast<uint32_t>(static_cast<int32_t>(state - value)));
          as.Int32(static_cast<uint32_t>(static_cast<int32_t>(o.code)));
        }
        break;
      }
      default:
        cache.Forget();
        callStep(i);
        break;
    }
  }
  // Past the last operation (no range ends beyond it).
  toDone.push_back(as.Jmp());

  for (size_t k = 0; k < slow.size(); ++k) {
    const SlowPath& p = slow[k];
    as.Bind(p.from, as.Here());
    const Operation& o = ops_[p.index];
    switch (p.kind) {
      case Slow::kStep:
        callStep(p.index);
        break;
      case Slow::kSnap: {
        // A sum of 0 is 0; else the residue test on a, b and s (in its register).
        as.RegOp(0x66, 0x57, 0, 0);  // xorpd xmm0, xmm0
        as.RegOp(0x66, 0x2E, 1, 0);  // ucomisd |s|, 0 (s is no NaN here)
        as.Bind(as.Jcc(kEqual), p.back);
        // Nothing to snap when |s| lies above the tolerance of the larger term and below 1
        // by more than it: the residue test gives s then, whichever way it goes.
        as.LoadSlot(0, o.a);
        as.RegOp(0x66, 0x54, 0, kMaskRegister);  // andpd xmm0, mask: |a|
        as.LoadSlot(kLimitRegister, o.b);
        as.RegOp(0x66, 0x54, kLimitRegister, kMaskRegister);  // andpd xmm13, mask: |b|
        as.RegOp(0xF2, 0x5F, 0, kLimitRegister);              // maxsd xmm0, xmm13: big
        useConstant({0xF2, 0x0F, 0x59}, 0, kPoolSnapTolerance);  // mulsd xmm0, tolerance: t
        as.RegOp(0x66, 0x2E, 1, 0);                              // ucomisd |s|, t
        const size_t near = as.Jcc(kBelowOrEqual);
        useConstant({0xF2, 0x0F, 0x10}, kLimitRegister, kPoolOne);  // movsd xmm13, 1
        as.RegOp(0xF2, 0x5C, kLimitRegister, 1);                    // subsd xmm13, |s|
        as.RegOp(0x66, 0x2E, kLimitRegister, 0);                    // ucomisd 1 - |s|, t
        const size_t nearOne = as.Jcc(kBelowOrEqual);
        useConstant({0xF2, 0x0F, 0x10}, kLimitRegister, kPoolCachedLimit);  // movsd xmm13, limit
        as.Bind(as.Jmp(), p.back);
        as.Bind(near, as.Here());
        as.Bind(nearOne, as.Here());
        as.RegOp(0x66, 0x28, 2, snapRegister[k]);  // movapd xmm2, s
        as.LoadSlot(0, o.a);
        as.LoadSlot(1, o.b);
        as.CallAbsolute(reinterpret_cast<const void*>(&NumericTape::SnapResidue));
        as.StoreSlot(0, o.out);
        loadConstants();
        break;
      }
      case Slow::kAside:
        as.MoveRax((uint64_t{static_cast<uint8_t>(Status::kAside)} << 32) | p.index);
        toExit.push_back(as.Jmp());
        continue;
    }
    // The registers the main line goes on with, from their slots.
    for (const auto& [r, s] : snapshots[k]) as.LoadSlot(r, s);
    as.Bind(as.Jmp(), p.back);
  }

  const size_t done = as.Here();
  as.Bytes({0x31, 0xC0});  // xor eax, eax
  const size_t exit = as.Here();
  as.Bytes({0x41, 0x5D, 0x41, 0x5C, 0x5B, 0xC3});  // pop r13; pop r12; pop rbx; ret
  for (size_t j : toDone) as.Bind(j, done);
  for (size_t j : toExit) as.Bind(j, exit);

  while (as.Here() % 16) as.Byte(0xCC);
  const size_t pool = as.Here();
  double constants[kPoolCount * 2] = {};
  const uint64_t absMask = 0x7FFFFFFFFFFFFFFFull;
  std::memcpy(&constants[kPoolAbsMask * 2], &absMask, 8);
  std::memcpy(&constants[kPoolAbsMask * 2 + 1], &absMask, 8);
  constants[kPoolSnapBound * 2] = 0.1;
  constants[kPoolCachedLimit * 2] = kCachedLimit;
  constants[kPoolSmallest * 2] = DBL_MIN;
  constants[kPoolLargest * 2] = DBL_MAX;
  constants[kPoolOne * 2] = 1.0;
  constants[kPoolHalfPi * 2] = kHalfPi;
  constants[kPoolSixthsPerRadian * 2] = 1.0 / kSixthPi;
  constants[kPoolClearLimit * 2] = kClearLimit;
  constants[kPoolClearMargin * 2] = kClearMargin;
  constants[kPoolClearSlope * 2] = kClearSlope;
  constants[kPoolSnapTolerance * 2] = kSnapTolerance;
  const size_t poolBytes = sizeof constants;
  as.code.resize(pool + poolBytes);
  std::memcpy(as.code.data() + pool, constants, poolBytes);
  for (const auto& [at, c] : constantUses) as.Bind(at, pool + static_cast<size_t>(c) * 16);

  auto memory = std::make_unique<ExecutableMemory>();
  if (!memory->Load(as.code.data(), as.code.size())) {
    nativeWanted_ = false;
    return false;
  }
  native_ = std::move(memory);
  return true;
}

#else

bool NumericTape::BuildNative() {
  nativeWanted_ = false;
  return false;
}

#endif
