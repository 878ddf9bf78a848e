/*
 * Parses, formats and files the automatic names of quantities. SplitKinematicQuantityName maps the
 * text before the first underscore to a kind letter and cuts the name in place.
 * ParseKinematicQuantityName runs that split on a copy and resolves both objects through
 * GetObjectLookup. GetQuantityOwnerSlot finds or creates the Symbol in the first object's store,
 * and FindNamedQuantity retries a miss with the objects exchanged. FormatKinematicQuantityName
 * rebuilds the name that becomes the Symbol's text and its key in the tree.
 */
#include "interpreter/names/quantity_names.h"

#include <cstring>

#include "interpreter/keywords/keyword_words.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_reports.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"

namespace {

struct PrefixKind {
  const char* prefix;
  char kind;
};
// Prefixes match ignoring case but at full length, so "force" gives 'T' while "For" gives nothing.
// 'U' and 'W' have no entry; the split derives them from 'T' and 'V'.
constexpr PrefixKind kPrefixes[] = {{"I", 'Y'}, {"w", 'P'},     {"alf", 'R'},    {"p", 'O'},
                                    {"v", 'Q'}, {"a", 'S'},     {"Force", 'T'}, {"Torque", 'V'}};

bool PrefixIs(const char* begin, const char* end, const char* word) {
  const size_t n = static_cast<size_t>(end - begin);
  return std::strlen(word) == n && CompareNoCaseN(begin, word, n) == 0;
}

char KindOfPrefix(const char* begin, const char* end) {
  for (const PrefixKind& p : kPrefixes) {
    if (PrefixIs(begin, end, p.prefix)) return p.kind;
  }
  return 0;
}

// The first object is a point for O, Q, S, T and U, and a body or frame otherwise; 'Y' is resolved
// separately.
bool FirstIsPoint(char kind) { return kind != 0 && std::strchr("OQSTU", kind) != nullptr; }
bool HasSecondObject(char kind) { return kind != 'T' && kind != 'V'; }
bool SecondIsPoint(char kind) { return kind == 'O' || kind == 'U' || kind == 'Y'; }

ObjectRef FindFirstObject(char kind, const char* name) {
  ObjectLookup& lookup = GetObjectLookup();
  if (kind == 'Y') return lookup.FindMassiveObject(name);
  return FirstIsPoint(kind) ? lookup.FindPointOrParticle(name) : lookup.FindBodyOrFrame(name);
}

ObjectRef FindSecondObject(char kind, const char* name) {
  ObjectLookup& lookup = GetObjectLookup();
  return SecondIsPoint(kind) ? lookup.FindPointOrParticle(name) : lookup.FindBodyOrFrame(name);
}

// The two object names of a split name.
void ObjectNames(char kind, char* name, char* first, char* second, const char** a, const char** b) {
  // For '^' the first name starts the text because there is no prefix. For the other kinds the
  // prefix is skipped, and b is null for the one-object kinds.
  if (kind == '^') {
    *a = name;
    *b = first + 1;
  } else {
    *a = first + 1;
    *b = second ? second + 1 : nullptr;
  }
}

}  // namespace

std::string FormatKinematicQuantityName(char kind, std::string_view a, std::string_view b) {
  const char* prefix = nullptr;
  for (const PrefixKind& p : kPrefixes) {
    if (p.kind == kind) prefix = p.prefix;
  }
  std::string out;
  switch (kind) {
    // 'U' and 'W' have no table entry, so their prefixes are set here. For example, 'Q' with P and
    // N gives "v_P_N>", and 'Y' with B and P gives "I_B_P>>".
    case 'O': case 'P': case 'Q': case 'R': case 'S': case 'U': case 'W':
      if (kind == 'U') prefix = "Force";
      if (kind == 'W') prefix = "Torque";
      out.append(prefix).append("_").append(a).append("_").append(b).append(">");
      break;
    case 'T': case 'V':
      out.append(prefix).append("_").append(a).append(">");
      break;
    case 'Y':
      out.append(prefix).append("_").append(a).append("_").append(b).append(">>");
      break;
    case '^':
      out.append(a).append("_").append(b);
      break;
    default:
      break;
  }
  return out;
}

char SplitKinematicQuantityName(char* name, char** firstUnderscore, char** secondUnderscore, char** suffix) {
  if (!name) return 0;
  char* u1 = std::strchr(name, '_');
  if (!u1) return 0;
  char* u2 = std::strchr(u1 + 1, '_');
  // A name with three or more underscores is never an automatic name.
  if (u2 && std::strchr(u2 + 1, '_')) return 0;
  char kind = KindOfPrefix(name, u1);
  // With two underscores, Force and Torque become the two-object kinds U and W, and an unknown
  // prefix stays 0. With one underscore, every prefix except Force and Torque means a rotation
  // matrix, so "B_N" and even "v_P" give '^'.
  if (u2) {
    if (kind == 'T') kind = 'U';
    if (kind == 'V') kind = 'W';
  } else if (kind != 'T' && kind != 'V') {
    kind = '^';
  }
  char* gt = std::strchr(name, '>');
  if (suffix) {
    const size_t count = gt ? std::strlen(gt) : 0;
    // Everything from the first '>' onward must be '>'.
    if (gt && std::strspn(gt, ">") != count) return 0;
    // The prefix is compared ignoring case, so "alpha_B_N>" warns too. The command number and the
    // name remember the last warning, which is why a repeated lookup in the same command stays
    // silent. The name is refused either way.
    if (u2 && PrefixIs(name, u1, "ALPHA") && count == 1) {
      // The name is an ordinary vector's; whoever typed it meant an angular acceleration,
      // so each command that uses it says so (once, however often the name is looked up).
      SymbolTable& table = GetSymbolTable();
      const uint32_t command = GetLoopState().commandNumber;
      if (table.alphaPrefixWarningCommand != command || CompareNoCase(table.alphaPrefixWarningName.c_str(), name) != 0) {
        table.alphaPrefixWarningCommand = command;
        table.alphaPrefixWarningName = name;
        const std::string typed(name, u1);
        const std::string meant = std::string("alf") + u1;
        PrintMessage("559", {name, typed.c_str(), meant.c_str()});
      }
      return 0;
    }
    // 'Y' needs two '>' marks, '^' needs none and the others need one. When no suffix is asked
    // for, any '>' refuses the name.
    const size_t wanted = kind == 'Y' ? 2 : kind == '^' ? 0 : 1;
    if (kind == 0 || count != wanted) return 0;
  } else if (gt) {
    return 0;
  }
  if (kind == 0) return 0;
  // Every part must name something.
  char* end = gt ? gt : name + std::strlen(name);
  // Empty parts are refused, as in "_N", "v__N", "v_P_>" or "B_". The cuts below happen only after
  // every check, so a refused name is left unchanged.
  if (u1 == name || u1 + 1 == (u2 ? u2 : end) || (u2 && u2 + 1 == end)) return 0;
  *u1 = 0;
  if (u2) *u2 = 0;
  if (suffix && gt) *gt = 0;
  if (firstUnderscore) *firstUnderscore = u1;
  if (secondUnderscore) *secondUnderscore = u2;
  if (suffix) *suffix = gt;
  return kind;
}

char ParseKinematicQuantityName(const char* name, ObjectRef* first, ObjectRef* second, bool suffixExpected) {
  if (first) *first = {};
  if (second) *second = {};
  if (!name) return 0;
  // Works on a copy because the split writes terminators into the name.
  std::string copy(name);
  char *u1 = nullptr, *u2 = nullptr, *gt = nullptr;
  const char kind = SplitKinematicQuantityName(copy.data(), &u1, &u2, suffixExpected ? &gt : nullptr);
  if (!kind) return 0;
  const char *a, *b;
  ObjectNames(kind, copy.data(), u1, u2, &a, &b);
  const ObjectRef objectA = FindFirstObject(kind, a);
  const ObjectRef objectB = HasSecondObject(kind) ? FindSecondObject(kind, b) : ObjectRef{};
  if (!objectA || (HasSecondObject(kind) && !objectB)) return 0;
  if (first) *first = objectA;
  if (second) *second = objectB;
  return kind;
}

const char* GetQuantityGetterName(char kind) {
  switch (kind) {
    case 'O': return kGetPosition;
    case 'P': return kGetAngularVelocity;
    case 'Q': return kGetVelocity;
    case 'R': return kGetAngularAcceleration;
    case 'S': return kGetAcceleration;
    case 'Y': return kGetInertiaDyadic;
    case '^': return kGetRotationMatrix;
    default: return nullptr;
  }
}

std::string FormatKinematicMethodCall(char kind, std::string_view objectName, std::string_view argument) {
  const char* getter = GetQuantityGetterName(kind);
  if (!getter) return {};
  std::string call;
  call.append(objectName).append(".").append(getter).append("(").append(argument).append(")");
  // Of the getter kinds here, P and Q take AutoZeeV, R and S take AutoZeeA, and O, Y and ^ take
  // AUTOZ.
  if (GetSettings().autoZee != kOn) return call;
  const char* wrapper = std::strchr("BCDPQ", kind)       ? "AutoZeeV("
                        : std::strchr("HIRSTUVW", kind) ? "AutoZeeA("
                                                        : "AUTOZ(";
  return std::string(wrapper) + call + ")";
}

Symbol* GetQuantityOwnerSlot(char kind, const char* a, const char* b, bool lookOnly) {
  if (!a || kind == 0 || !std::strchr("OPQRSTUVWY^", kind)) return nullptr;
  ObjectLookup& lookup = GetObjectLookup();
  ObjectRef second;
  const char* key = nullptr;
  // The second object is resolved first. The key uses the object's own spelling and falls back to
  // the typed name only when there is none.
  if (HasSecondObject(kind)) {
    if (!b) return nullptr;
    second = FindSecondObject(kind, b);
    if (!second) {
      if (!lookOnly) {
        PrintMessage(SecondIsPoint(kind) ? "005" : "006", {b});
        ReportQuantityObjectTypes(kind);
      }
      return nullptr;
    }
    key = lookup.GetObjectName(second);
    if (!key) key = b;
  }
  const ObjectRef first = FindFirstObject(kind, a);
  if (!first) {
    if (!lookOnly) {
      // A missing owner of an inertia gets message 804 when a frame or point of that name exists.
      // Otherwise it gets message 005 or 006, and for 'Y' the object-type report is left out.
      if (kind == 'Y' && (lookup.FindBodyOrFrame(a) || lookup.FindPointOrParticle(a))) {
        // A frame or a point of that name exists: it has no mass to hold an inertia.
        PrintMessage("804", {a});
        ReportQuantityObjectTypes(kind);
      } else {
        PrintMessage(FirstIsPoint(kind) ? "005" : "006", {a});
        if (kind != 'Y') ReportQuantityObjectTypes(kind);
      }
    }
    return nullptr;
  }
  Symbol** store = lookup.GetQuantityStore(first, kind);
  // An object without a store of this kind gets nothing created.
  if (!store) return nullptr;
  // The Symbol carries the automatic name (without its '>' marks), so it is displayed as the
  // user writes it. Every entry of one store shares the prefix and the owner's name, so the
  // store stays ordered by the other object's name.
  const char* owner = lookup.GetObjectName(first);
  // For example, 'Q' with owner P and key N formats "v_P_N>" and stores "v_P_N". 'T' has an empty
  // key and stores "Force_P".
  std::string stored = FormatKinematicQuantityName(kind, owner ? owner : a, key ? key : "");
  while (!stored.empty() && stored.back() == '>') stored.pop_back();
  if (!HasSecondObject(kind)) {
    // A single slot is filled once and announced with an empty second object; after that, the same
    // Symbol is returned.
    if (!*store && !lookOnly) {
      *store = NewSymbol(kind, SaveString(stored.c_str()));
      lookup.OnQuantityFiled(kind, first, {}, **store);
    }
    return *store;
  }
  if (Symbol* found = FindSymbolInTree(*store, stored.c_str())) return found;
  if (lookOnly) return nullptr;
  Symbol* quantity = NewSymbol(kind, SaveString(stored.c_str()));
  InsertSymbolInTree(*quantity, *store);
  lookup.OnQuantityFiled(kind, first, second, *quantity);
  return quantity;
}

Symbol* FindNamedQuantity(char kind, const char* a, const char* b, bool* swapped) {
  if (swapped) *swapped = false;
  if (Symbol* found = GetQuantityOwnerSlot(kind, a, b, true)) return found;
  // Only positions, angular velocities and accelerations, two-object forces and torques, and
  // rotation matrices are retried with b as the owner.
  if (kind == 0 || !std::strchr("OPRUW^", kind) || !b) return nullptr;
  Symbol* found = GetQuantityOwnerSlot(kind, b, a, true);
  if (found && swapped) *swapped = true;
  return found;
}
