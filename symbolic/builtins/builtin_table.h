#pragma once
// The table of built-in functions: one row per branch, tried in order. A row recognises
// the name, fixes the accepted argument counts and the mode of its arguments, and points at
// the handler that does the work. A row whose operation lives elsewhere plugs in by
// pointing its handler at that operation's function.
#include <cstdint>
#include <span>

#include "symbolic/builtins/builtin_call.h"

// How the arguments of a row are read (documentation of the row and the reachability test;
// the handlers read them through the readers of builtin_call.h).
enum class ArgMode : uint8_t {
  kNone,
  kScanned,
  kEvaluated,
  kStoredOrScanned,
  kNumber,
  kCount,
  kTolerance,
  kNameList,
  kObject,
  kText,
  kFamily,  // the family's own readers decide
};

inline constexpr uint8_t kAnyCount = 255;

// The name's canonical keyword for this row, or null when the row does not take it (a few
// rows look at the arguments too).
using RowRecogniser = const char* (*)(const char* name, const BuiltinCall& call);
using RowHandler = CallResult (*)(BuiltinCall& call);

struct BuiltinRow {
  uint8_t number;        // the branch number (1 to 90)
  const char* label;     // the canonical name(s), for listings and tests
  RowRecogniser recognise;
  uint8_t minArgs;
  uint8_t maxArgs;       // kAnyCount: no upper bound
  bool refuseCountAtOnce;  // message 187 ends the call without 077
  ArgMode mode;
  RowHandler handler;
};

// The rows in the order they are tried.
std::span<const BuiltinRow> GetBuiltinRows();
// The first row, from index start on, whose recogniser takes the call's name (it sets the
// call's keyword and row); null when none does.
const BuiltinRow* FindBuiltinRow(BuiltinCall& call, size_t start = 0);

// The one answer of a row whose operation is not in this version yet: message 965 with the
// name typed; the call ends there.
CallResult ReportNotAvailable(BuiltinCall& call);
