#include "interpreter/declarations/declare.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/commands/declaration_keywords.h"
#include "interpreter/console/line_normalizer.h"
#include "interpreter/assignment/assign_symbol.h"
#include "interpreter/assignment/assignment_checks.h"
#include "interpreter/declarations/declaration_values.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/input/input_value_parse.h"
#include "interpreter/declarations/declaration_state.h"
#include "interpreter/declarations/index_ranges.h"
#include "interpreter/declarations/mass_declarations.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/keywords/old_words.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/name_classification.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/generalized_variables.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "interpreter/text/text_utils.h"
#include "mechanics/objects/frame_creation.h"
#include "mechanics/equations/generalized_speed_names.h"
#include "symbolic/scanner/expression_text.h"
#include "mechanics/systems/make_system.h"
#include "mechanics/mass/mass_inertia.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_objects.h"

class PendingDeclarations {
 public:
  struct Entry {
    std::string name;
    DeclarationCode code;
  };
  void Add(const std::string& name, DeclarationCode code) { entries_.push_back({name, code}); }
  // The pending name that is this one by the comparison of names, or null.
  const Entry* Find(const char* name) const {
    for (const Entry& entry : entries_) {
      if (CompareNames(entry.name.c_str(), name) == 0) return &entry;
    }
    return nullptr;
  }

 private:
  std::vector<Entry> entries_;
};

namespace {

constexpr size_t kMaxObjectNameLength = 27;
constexpr size_t kMaxNewtonianNameLength = 11;
constexpr unsigned kPointNotices = 4;
// A name that an earlier item of the same list declares.
constexpr char kNamedTwiceMessage[] = "968";
// An index range forms at most this many names (a range such as {1:100000000} is refused
// rather than filling the memory).
constexpr unsigned long kMaxIndexedNames = 65535;

bool IsScalarCode(DeclarationCode code) {
  return code == kDeclareConstant || code == kDeclareSpecified || code == kDeclareVariable || code == kDeclareSpeed ||
         code == kDeclareSpeedDerivative;
}
bool TakesValues(DeclarationCode code) {
  return code == kDeclareConstant || code == kDeclareSpecified || code == kDeclareVariable;
}

bool EndsWithPrime(const char* name) {
  const size_t n = std::strlen(name);
  return n > 0 && name[n - 1] == '\'';
}

bool NoSpeedsYet() { return IsEmptyList(GetDynamicSystem().speeds); }

// The value text once per declared name: evaluation may cut the text it is given.
std::string ValueCopy(const char* value) { return value ? std::string(value) : std::string(); }

bool AssignValue(Symbol& symbol, const char* value, const char* units, const char* keyword) {
  if (!value) return true;
  std::string text = ValueCopy(value);
  return AssignDeclarationValue(symbol, text.data(), units, keyword);
}

uint8_t DeclareSpeeds(const char* keyword, const std::vector<std::string>& names, char role,
                      PendingDeclarations* pending) {
  std::vector<const char*> pointers;
  for (const std::string& n : names) {
    // A word of the language is no name for a new quantity (it would also clash in programs).
    std::string base = n;
    while (!base.empty() && base.back() == '\'') base.pop_back();
    if (!FindSymbol(base.c_str(), false, true) && CheckNotReservedName(base.c_str())) return 0;
    pointers.push_back(n.c_str());
  }
  if (pending) {
    for (const std::string& n : names) pending->Add(n, role == kRoleSpeed ? kDeclareSpeed : kDeclareSpeedDerivative);
    return 1;
  }
  return AddGeneralizedSpeedNames(keyword, pointers.data(), static_cast<unsigned>(pointers.size()), role) ? 1 : 0;
}

// "name(parent)": the parent object or null; false after a message. Empty parentheses are
// allowed. The parentheses are cut off the name.
bool SplitParent(char* name, FrameObject** parent, bool* withParentheses, const PendingDeclarations* pending) {
  *parent = nullptr;
  *withParentheses = false;
  char* open = std::strchr(name, '(');
  if (!open) return true;
  const size_t n = std::strlen(name);
  if (name[n - 1] != ')' || FindClosingBracket(open, '(') != name + n - 1) {
    CheckNewIdentifier(name, kMaxObjectNameLength, 'M', false, false);
    return false;
  }
  *withParentheses = true;
  name[n - 1] = '\0';
  *open = '\0';
  char* inner = SkipBlanks(open + 1);
  TrimTrailingWhiteSpace(inner);
  if (!*inner) return true;
  if (FindArgumentEnd(inner, ',', true, true)) return PrintMessage("113", {name}), false;
  // A frame declared by an earlier item of the list is a parent once the list is declared.
  if (pending) {
    const PendingDeclarations::Entry* entry = pending->Find(inner);
    if (entry && (entry->code == kDeclareFrame || entry->code == kDeclareBody)) return true;
  }
  *parent = FindObjectOrReport(inner, nullptr);
  return *parent != nullptr;
}

// A new object takes a name by the rule a new constant does: no word of the language (a
// command, function, method or setting word, the time's name) and none of the built-in
// symbols, so that no name stands for a word or hides one.
bool RefuseReservedObjectName(const char* name) { return CheckAssignableName(name) || CheckNotReservedName(name); }

uint8_t DeclareSystemName(char* name, PendingDeclarations* pending) {
  char* open = std::strchr(name, '(');
  if (open) *open = '\0';
  if (!CheckNewIdentifier(name, kMaxObjectNameLength, 'M', false, false)) return 0;
  // A method call on the name finds the object first: a System of that name would never be
  // reached.
  if (FindBodyOrFrame(name)) return PrintMessage("111", {name});
  if (FindPointOrParticle(name)) return PrintMessage("112", {name});
  if (pending && pending->Find(name)) return PrintMessage(kNamedTwiceMessage, {name});
  if (pending && FindSystemByName(name)) return PrintMessage("786", {name});
  if (!FindSystemByName(name) && RefuseReservedObjectName(name)) return 0;
  if (!open) return PrintMessage("785");
  const size_t n = std::strlen(open + 1);
  if (n == 0 || open[n] != ')') {
    *open = '(';
    return PrintMessage("106", {name});
  }
  open[n] = '\0';
  char* members = open + 1;
  // An empty list (System S() or System S(,)) names no member, as System S alone does.
  if (*SkipBlanks(members) == '\0') return PrintMessage("785");
  unsigned count = 0;
  if (!SplitArguments(members, &count, 0, true, true)) return 0;
  // Members without their blanks.
  std::string packed;
  const char* item = members;
  unsigned empty = 0;
  for (unsigned i = 0; i < count; ++i, item += std::strlen(item) + 1) {
    std::string member(SkipBlanks(item));
    while (!member.empty() && (member.back() == ' ' || member.back() == '\t')) member.pop_back();
    if (member.empty()) ++empty;
    packed += member;
    packed += '\0';
  }
  if (count == 0 || empty == count) return PrintMessage("785");
  if (empty > 0) {
    *open = '(';
    open[n] = ')';
    return PrintMessage("106", {name});
  }
  if (pending) {
    // The members are looked up now unless an earlier item of the list declares one of them;
    // the per-command System this builds is gone with the command.
    bool memberPending = false;
    for (const char* m = packed.c_str(); m < packed.c_str() + packed.size(); m += std::strlen(m) + 1) {
      if (pending->Find(m)) memberPending = true;
    }
    if (!memberPending) {
      std::vector<std::string> copies;
      for (const char* m = packed.c_str(); m < packed.c_str() + packed.size(); m += std::strlen(m) + 1) {
        copies.emplace_back(m);
      }
      auto make = [&copies, count] {
        std::vector<std::string> texts = copies;  // the System cuts nothing, but takes writable texts
        std::vector<char*> pointers;
        for (std::string& c : texts) pointers.push_back(c.data());
        const SystemObject* made = MakeSystem(pointers.data(), count);
        return made && made->members;
      };
      // Quietly first: the notes of a good list come once, when it is declared; a bad one is
      // built again to say what is wrong with it.
      bool made = false;
      {
        const QuietMessagesScope quiet;
        made = make();
      }
      if (!made) {
        make();
        return 0;
      }
    }
    pending->Add(name, kDeclareSystem);
    return 1;
  }
  return DeclareNamedSystem(name, packed.c_str(), count) ? 1 : 0;
}

}  // namespace

uint8_t DeclareByKeyword(const char* keyword, char* list) {
  struct Route {
    const char* (*recognise)(const char*);
    DeclarationCode code;
    bool encode;
  };
  static constexpr Route kRoutes[] = {
      {RecogniseRigidBody, kDeclareBody, false},
      {RecogniseRigidFrame, kDeclareFrame, false},
      {RecogniseNewtonianFrame, kDeclareNewtonian, false},
      {RecogniseParticle, kDeclareParticle, false},
      {RecognisePoint, kDeclarePoint, false},
      {RecogniseSystem, kDeclareSystem, false},
      {RecogniseConstant, kDeclareConstant, false},
      {RecogniseConstantEncode, kDeclareConstant, true},
      {RecogniseVariable, kDeclareVariable, false},
      {RecogniseSpecified, kDeclareSpecified, false},
      {RecogniseSpecifiedEncode, kDeclareSpecified, true},
      {RecogniseMotionVariable, kDeclareSpeed, false},
      {RecogniseMotionVariableDt, kDeclareSpeedDerivative, false},
  };
  if (!keyword) return 255;
  for (const Route& route : kRoutes) {
    if (const char* canonical = route.recognise(keyword)) return DeclareNameList(canonical, list, route.code, route.encode);
  }
  if (const char* canonical = RecogniseInertiaDeclaration(keyword)) return ExecuteInertiaDeclaration(canonical, list);
  if (const char* canonical = RecogniseMassDeclaration(keyword)) return ExecuteSetMassList(canonical, list);
  // The legacy-only declarations were noted by their recognisers (the word that replaces
  // them); they declare nothing, and say so.
  static constexpr struct {
    const char* word;
    const char* replacement;
  } kLegacyOnly[] = {{"MotionVariable", kSetGeneralizedSpeed}, {"MotionVariables", kSetGeneralizedSpeed},
                     {"MotionVariable'", kSetGeneralizedSpeed}, {"MotionVariables'", kSetGeneralizedSpeed},
                     {kMass, kSetMass}, {kInertia, kSetInertia}};
  for (const auto& legacy : kLegacyOnly) {
    if (CompareNoCase(keyword, legacy.word) == 0) return ReportReplacedWordNotCarriedOut(keyword, legacy.replacement);
  }
  if (RecogniseQuantityDeclarationWord(keyword)) return 0;
  return 255;  // RigidSystem and the flexible-body words are recognised elsewhere, or nowhere
}

namespace {

// One item of a declaration list, its value and units split off and its sign mark removed.
struct DeclarationItem {
  std::string typed;
  char* name = nullptr;
  char* value = nullptr;
  char* units = nullptr;
  int32_t sign = 0;
};

// Splits the value and the sign mark off an item (cut in place); false after a message.
bool ReadDeclarationItem(const char* keyword, char* item, DeclarationCode code, DeclarationItem& out) {
  char* name = SkipBlanks(item);
  TrimTrailingWhiteSpace(name);
  out.typed = name;
  if (!ParseDeclaredValue(keyword, name, &out.value, TakesValues(code) ? &out.units : nullptr, nullptr)) return false;
  if (out.value && !TakesValues(code)) return PrintMessage("139", {keyword, out.typed.c_str(), out.value}), false;
  if (const size_t n = std::strlen(name); n > 1 && (name[n - 1] == '+' || name[n - 1] == '-')) {
    const char mark[2] = {name[n - 1], '\0'};
    if (!IsScalarCode(code)) return PrintMessage("139", {keyword, out.typed.c_str(), mark}), false;
    out.sign = mark[0] == '+' ? 1 : 2;
    name[n - 1] = '\0';
    TrimTrailingWhiteSpace(name);
  }
  out.name = name;
  return true;
}

std::string JoinItems(const std::vector<const DeclarationItem*>& items) {
  std::string joined;
  for (const DeclarationItem* item : items) joined += (joined.empty() ? "" : ", ") + item->typed;
  return joined;
}

}  // namespace

uint8_t DeclareNameList(const char* keyword, char* list, DeclarationCode code, bool encode) {
  if (!list) return PrintMessage("107");
  if (!IsScalarCode(code)) CompressBlanks(list, 1, false);
  unsigned count = 0;
  if (!SplitArguments(list, &count, 0, true, true)) return 0;
  if (count == 0) return PrintMessage("107");
  // Every item is checked before any is declared: a list declared in part would leave a
  // model that a command file, which goes on after the error, then runs as another model.
  std::vector<DeclarationItem> items(count);
  std::vector<const DeclarationItem*> refused;
  PendingDeclarations pending;
  char* item = list;
  for (unsigned i = 0; i < count; ++i) {
    char* next = item + std::strlen(item) + 1;
    DeclarationItem& d = items[i];
    bool taken = ReadDeclarationItem(keyword, item, code, d);
    if (taken) {
      // The check may cut its name; the declaration itself gets the name as read.
      std::string name(d.name);
      taken = DeclareIndexedNames(keyword, name.data(), code, d.sign, encode, d.value, d.units, &pending) != 0;
    }
    if (!taken) refused.push_back(&d);
    item = next;
  }
  if (!refused.empty()) {
    if (count > 1) {
      const std::string joined = JoinItems(refused);
      PrintMessage("625", {keyword, joined.c_str()});
    }
    return 0;
  }
  unsigned done = 0;
  {
    // One note names every point of the list that has no mass.
    std::vector<std::string> massless;
    const ScopedValue<std::vector<std::string>*> collect(GetDeclarationState().masslessPoints, &massless);
    for (DeclarationItem& d : items) {
      if (!DeclareIndexedNames(keyword, d.name, code, d.sign, encode, d.value, d.units, nullptr, true)) break;
      ++done;
    }
    if (massless.size() == 1) {
      PrintMessage("096", {massless[0].c_str()});
    } else if (!massless.empty()) {
      std::string names = massless[0];
      for (size_t i = 1; i < massless.size(); ++i) names += ", " + massless[i];
      PrintMessage("969", {names.c_str()});
    }
  }
  if (done < count && count > 1) {
    std::vector<const DeclarationItem*> left;
    for (unsigned i = done; i < count; ++i) left.push_back(&items[i]);
    const std::string joined = JoinItems(left);
    PrintMessage("994", {keyword, joined.c_str()});
  }
  return done == count ? 1 : done > 0 ? 253 : 0;
}

uint8_t DeclareIndexedNames(const char* keyword, char* name, DeclarationCode code, int32_t sign, bool encode,
                            char* value, const char* units, PendingDeclarations* pending, bool checked) {
  char* brace = std::strchr(name, '{');
  if (!brace) return DeclareOneName(keyword, name, code, sign, encode, value, units, pending);
  if (code == kDeclareSystem || code == kDeclareNewtonian) {
    return CheckNewIdentifier(name, kMaxObjectNameLength, 'M', false, false), 0;
  }
  const std::string base(name, brace);
  IndexRange range;
  std::string suffix;
  {
    // A list checked before it is declared has had its ranges read and noted (035) once.
    std::optional<QuietMessagesScope> quiet;
    if (checked) quiet.emplace();
    if (!ParseIndexRange(brace, &range, &suffix)) return 0;
  }
  if (range.Count() > kMaxIndexedNames) return PrintMessage("117", {brace});
  std::vector<std::string> names;
  ForEachIndex(range, [&](unsigned row, unsigned column) {
    names.push_back(FormatIndexedName(base, row, column, range.twoIndices, suffix));
    return true;
  });
  if (IsScalarCode(code)) {
    for (const std::string& formed : names) {
      if (FindSymbol(formed.c_str(), false, false)) return PrintMessage("114", {formed.c_str()});
      if (pending && pending->Find(formed.c_str())) return PrintMessage(kNamedTwiceMessage, {formed.c_str()});
    }
  }
  if (IsLegacyDialect() && code == kDeclareVariable && base.size() == 1 && CompareNameChars(base[0], 'u') == 0 &&
      !range.twoIndices && range.rowFirst == 1 && (suffix.empty() || suffix == "'") && NoSpeedsYet()) {
    code = suffix.empty() ? kDeclareSpeed : kDeclareSpeedDerivative;
    if (!pending) PrintMessage("392", {kSetGeneralizedSpeed});
  }
  if (code == kDeclareSpeed || code == kDeclareSpeedDerivative) {
    for (const std::string& formed : names) {
      if (!CheckNewIdentifier(formed.c_str(), kMaxAssignedNameLength, 'M', true, true)) return 0;
    }
    return DeclareSpeeds(keyword, names, code, pending);
  }
  for (std::string& formed : names) {
    if (!DeclareOneName(keyword, formed.data(), code, sign, encode, value, units, pending)) return 0;
  }
  return 1;
}

uint8_t DeclareOneName(const char* keyword, char* name, DeclarationCode code, int32_t sign, bool encode,
                       char* value, const char* units, PendingDeclarations* pending) {
  switch (code) {
    case kDeclarePoint:
    case kDeclareParticle:
    case kDeclareFrame:
    case kDeclareBody: {
      FrameObject* parent = nullptr;
      bool withParentheses = false;
      // A parent that an earlier item declares is found once the list is declared (only a
      // frame or body can be one, and only frames and bodies are declared fixed in it).
      if (!SplitParent(name, &parent, &withParentheses, pending)) return 0;
      return DeclareObjectName(keyword, name, code, parent, withParentheses, pending);
    }
    case kDeclareSystem:
      return DeclareSystemName(name, pending);
    case kDeclareNewtonian:
      return DeclareNewtonianFrame(keyword, name, pending);
    case kDeclareSpeed:
    case kDeclareSpeedDerivative: {
      if (!CheckNewIdentifier(name, kMaxAssignedNameLength, 'M', true, true)) return 0;
      const bool primed = EndsWithPrime(name);
      if (code == kDeclareSpeed && primed && NoSpeedsYet() && !pending) PrintMessage("395", {name});
      return DeclareSpeeds(keyword, {name}, code == kDeclareSpeedDerivative || primed ? kRoleSpeedDerivative : kRoleSpeed,
                           pending);
    }
    default:
      return DeclareScalar(keyword, name, code, sign, encode, value, units, pending);
  }
}

namespace {

// Message 114, and when the name in use is spelled otherwise (M for m), the note that names
// do not tell letter case apart.
uint8_t ReportNameInUse(const char* name) {
  PrintMessage("114", {name});
  // The name as it is shown: a z variable's record holds only "z" and its number.
  const Symbol* existing = FindSymbol(name, false, true);
  if (!existing) return 0;
  const std::string own = GetSymbolName(*existing);
  if (own != name) PrintMessage("626", {name, own.c_str()});
  return 0;
}

// The same for a name an earlier item of the list declares.
uint8_t ReportPendingNameInUse(const char* name, const PendingDeclarations::Entry& entry) {
  PrintMessage(kNamedTwiceMessage, {name});
  if (entry.name != name) PrintMessage("626", {name, entry.name.c_str()});
  return 0;
}

// Whether a value text names a quantity that an earlier item of the list declares.
bool NamesPendingQuantity(const char* value, const PendingDeclarations& pending) {
  if (!value) return false;
  for (const char* p = value; *p;) {
    if (!(IsAsciiLetter(static_cast<unsigned char>(*p)) || *p == '_')) {
      ++p;
      continue;
    }
    const char* start = p;
    while (IsLetterOrDigit(static_cast<unsigned char>(*p)) || *p == '_' || *p == '\'') ++p;
    const std::string word(start, p);
    if (pending.Find(word.c_str())) return true;
  }
  return false;
}

bool CheckValueOfItem(const char* value, const char* units, const char* keyword, bool constant,
                      const PendingDeclarations& pending) {
  return CheckDeclarationValue(constant, value, units, keyword, NamesPendingQuantity(value, pending));
}

}  // namespace

uint8_t DeclareScalar(const char* keyword, const char* name, DeclarationCode code, int32_t sign, bool encode,
                      char* value, const char* units, PendingDeclarations* pending) {
  if (!CheckNewIdentifier(name, kMaxAssignedNameLength, 'M', true, code != kDeclareConstant)) return 0;
  if (CheckAssignableName(name)) return 0;
  if (code == kDeclareConstant) {
    if (FindSymbol(name, false, true)) return ReportNameInUse(name);
    if (pending) {
      if (const PendingDeclarations::Entry* entry = pending->Find(name)) return ReportPendingNameInUse(name, *entry);
    }
    if (CheckNotReservedName(name)) return 0;
    if (pending) {
      if (!CheckValueOfItem(value, units, keyword, true, *pending)) return 0;
      pending->Add(name, code);
      return 1;
    }
    Symbol* constant = CreateDeclaredSymbol(kKindConstant, name, sign, encode);
    return AssignValue(*constant, value, units, keyword) ? 1 : 0;
  }
  const bool variable = code == kDeclareVariable;
  std::string base(name);
  size_t primes = 0;
  while (!base.empty() && base.back() == '\'') {
    base.pop_back();
    ++primes;
  }
  Symbol* symbol = FindSymbol(base.c_str(), false, true);
  const PendingDeclarations::Entry* earlier = pending && !symbol ? pending->Find(base.c_str()) : nullptr;
  if (symbol) {
    const char k = symbol->kind;
    const bool sameKind = variable ? (k == kKindVariable || IsGeneralizedSpeedOrAccelerationKind(k)) : k == kKindSpecified;
    if (!sameKind || primes == 0) return ReportNameInUse(primes == 0 ? name : base.c_str());
  } else if (earlier) {
    // An earlier item declares the base name: more primes add its derivatives, as they would
    // once it exists.
    if (earlier->code != code || primes == 0) return ReportPendingNameInUse(primes == 0 ? name : base.c_str(), *earlier);
  } else {
    if (CheckNotReservedName(base.c_str())) return 0;
    if (!pending) {
      symbol = CreateDeclaredSymbol(variable ? kKindVariable : kKindSpecified, base.c_str(), sign, encode);
      if (primes == 0) return AssignValue(*symbol, value, units, keyword) ? 1 : 0;
    }
  }
  if (pending) {
    if (!CheckValueOfItem(value, units, keyword, false, *pending)) return 0;
    if (!earlier && !symbol) pending->Add(base, code);
    return 1;
  }
  std::string derivative = base;
  for (size_t k = 1; k <= primes; ++k) {
    derivative += '\'';
    Symbol* found = FindSymbol(derivative.c_str(), false, false);
    if (!found) {
      const char kind = k == 1 ? (variable ? kKindVariableDt : kKindSpecifiedDt)
                               : (variable ? kKindVariableDt2 : kKindSpecifiedDt2);
      found = CreateDeclaredSymbol(kind, derivative.c_str(), 0, false);
    }
    symbol = found;
  }
  // A value given with primes belongs to the highest derivative.
  return AssignValue(*symbol, value, units, keyword) ? 1 : 0;
}

uint8_t DeclareObjectName(const char* keyword, const char* name, DeclarationCode code, FrameObject* parent,
                          bool withParentheses, PendingDeclarations* pending) {
  (void)keyword;
  if (!CheckNewIdentifier(name, kMaxObjectNameLength, 'M', false, false)) return 0;
  if (FindSystemByName(name)) return PrintMessage("102", {name});
  if (FindBodyOrFrame(name)) return PrintMessage("111", {name});
  const bool frameOrBody = code == kDeclareFrame || code == kDeclareBody;
  if (pending && pending->Find(name)) return PrintMessage(kNamedTwiceMessage, {name});
  if (frameOrBody) {
    if (FindPointOrParticle(name)) return PrintMessage("097", {name});
    if (RefuseReservedObjectName(name)) return 0;
    if (pending) return pending->Add(name, code), 1;
    if (!CreateFrameOrBody(name, static_cast<uint8_t>(code), parent)) return PrintMessage("094", {name});
    return 1;
  }
  if (PointObject* existing = FindPointOrParticle(name)) {
    if (pending && parent) return pending->Add(name, code), 1;
    if (parent) return SetPointFixedInFrame(*existing, *parent) ? 1 : 0;
    if (existing->massCentreOf) return PrintMessage("417", {name, existing->massCentreOf->name});
    if (const FrameObject* owner = existing->originOf) {
      return PrintMessage(owner->kind == kObjectBody ? "418" : "419", {name, owner->name});
    }
    return PrintMessage("112", {name});
  }
  if (RefuseReservedObjectName(name)) return 0;
  if (pending) return pending->Add(name, code), 1;
  PointObject* point = FindOrCreatePoint(name, false, static_cast<uint8_t>(code));
  if (parent && !SetPointFixedInFrame(*point, *parent)) return 0;
  DeclarationState& state = GetDeclarationState();
  if (code == kDeclarePoint && !withParentheses && state.pointNoticeCount < kPointNotices) {
    ++state.pointNoticeCount;
    if (state.masslessPoints) {
      state.masslessPoints->emplace_back(point->name);
    } else {
      PrintMessage("096", {point->name});
    }
  }
  return 1;
}

uint8_t DeclareNewtonianFrame(const char* keyword, const char* name, PendingDeclarations* pending) {
  if (!CheckNewIdentifier(name, kMaxNewtonianNameLength, 'M', false, false)) {
    return PrintMessage("180", {name, keyword});
  }
  FrameObject* frame = FindBodyOrFrame(name);
  if (frame && frame->fixedIn) {
    PrintMessage("281", {name, frame->fixedIn->name});
    return PrintMessage("180", {name, keyword});
  }
  if (!frame) {
    if (FindSystemByName(name)) {
      PrintMessage("102", {name});
      return PrintMessage("180", {name, keyword});
    }
    if (FindPointOrParticle(name)) {
      PrintMessage("097", {name});
      return PrintMessage("180", {name, keyword});
    }
    if (RefuseReservedObjectName(name)) return 0;
  }
  if (pending) return pending->Add(name, kDeclareFrame), 1;
  if (!frame) {
    frame = CreateFrameOrBody(name, kObjectFrame, nullptr);
    if (!frame) return PrintMessage("180", {name, keyword});
  }
  // Kinematics given before stay relative to the frame they named; say so when the
  // Newtonian frame changes.
  if (const FrameObject* previous = FindNewtonianFrame(); previous && previous != frame) {
    PrintMessage("282", {previous->name, frame->name});
  }
  SetNewtonianFrame(frame);
  return 1;
}
