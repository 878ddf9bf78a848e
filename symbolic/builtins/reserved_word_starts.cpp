#include "symbolic/builtins/reserved_word_starts.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

// What the words the recognisers compare with look like at their start (lower case): the
// first three letters of each fixed word, and of the word without its Get, Set or Add in
// front, when it has four letters or more; a word of three letters itself and without its
// last letter (its singular); a word of one or two letters itself and with an s added. A
// word of one or two letters is never followed by anything else (axis, unit and ODE suffixes
// follow longer words only). A word added to a recogniser needs its entry here; the unit
// test of this quick answer compares it with the whole chain over every word written in the
// recognisers' sources and its forms, and names any word missing.
constexpr std::string_view kReservedWordStarts[] = {
    "a1p", "a2p", "ab", "abs", "acc", "aco", "add", "al", "alg", "all", "ang", "ani", "app", "arc", "arr", "asi",
    "ata", "aut", "axi", "bas", "bee", "bel", "bod", "bug", "cal", "cd", "cds", "cei", "cen", "cha", "chd", "cle",
    "cm", "cma", "cmp", "cms", "cmv", "co", "cod", "coe", "cof", "col", "com", "con", "cos", "cot", "cou", "cro",
    "cs", "csc", "cub", "d", "dam", "dd", "ddd", "ddt", "de", "def", "deg", "den", "der", "det", "dia", "dif", "dig",
    "dir", "dis", "div", "do", "dot", "ds", "dt", "dtd", "dtl", "dts", "dya", "dyn", "ech", "eff", "ei", "eig",
    "ele", "elo", "els", "enc", "ene", "env", "eps", "equ", "eul", "eva", "ex", "exc", "exi", "exp", "fac", "fal",
    "fix", "fle", "flo", "fol", "for", "fr", "fra", "frs", "ft", "fts", "fun", "gau", "ge", "gen", "get", "gnu",
    "gra", "gyr", "hel", "ide", "if", "ifs", "ima", "imp", "in", "inc", "ind", "ine", "inh", "ini", "inp", "int",
    "inv", "isc", "ise", "isn", "isp", "iss", "ist", "isz", "jac", "jou", "jun", "kan", "ke", "kes", "kin", "ktd",
    "kth", "ktp", "ktt", "ktu", "lag", "len", "lin", "lis", "ln", "lns", "lo", "loa", "log", "ma", "mag", "mas",
    "mat", "max", "mec", "mem", "mi", "min", "mom", "mot", "mul", "neg", "net", "new", "nic", "nod", "non", "nor",
    "nou", "noz", "nu", "num", "od", "ode", "of", "off", "on", "ons", "opt", "ord", "out", "ove", "par", "pau", "pi",
    "pis", "plo", "plu", "po", "poi", "pol", "pos", "pot", "pow", "pre", "pri", "pro", "pul", "qua", "que", "qui",
    "rad", "ran", "ref", "rel", "rem", "rep", "res", "rh", "rhs", "rig", "rod", "roo", "rot", "rou", "row", "ru",
    "run", "sav", "scr", "se", "sec", "set", "sfu", "sha", "si", "sig", "sim", "sin", "ske", "sol", "spa", "spe",
    "spl", "spr", "sq", "sqr", "squ", "sta", "ste", "sto", "str", "sv", "svd", "sym", "syn", "sys", "t", "ta", "tan",
    "tay", "tfi", "tim", "tin", "tor", "tra", "tru", "ts", "tst", "u_a", "u_d", "u_i", "u_p", "uni", "v1p", "v2p",
    "va2", "var", "vec", "vel", "vex", "wha", "wor", "x", "xs", "y", "ys", "z", "ze", "zee", "zer", "zs"
};
static_assert(std::is_sorted(std::begin(kReservedWordStarts), std::end(kReservedWordStarts)));

// The prefixes the recognisers take in front of a fixed word.
constexpr std::string_view kPrefixes[] = {"", "get", "set", "apply"};

// The longest text looked at: the longest prefix and three characters after it.
constexpr size_t kLookedAt = 8;

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '\'';
}

bool IsReservedStart(std::string_view start) {
  return std::binary_search(std::begin(kReservedWordStarts), std::end(kReservedWordStarts), start);
}

}  // namespace

bool MayBeKeywordChainWord(const char* word) {
  if (!word || !((*word >= 'a' && *word <= 'z') || (*word >= 'A' && *word <= 'Z'))) return true;
  char folded[kLookedAt];
  size_t length = 0;
  for (const char* p = word; *p; ++p) {
    if (!IsNameCharacter(*p)) return true;
    if (length < kLookedAt) folded[length] = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
    ++length;
  }
  const std::string_view text(folded, std::min(length, kLookedAt));
  for (std::string_view prefix : kPrefixes) {
    if (text.substr(0, prefix.size()) != prefix) continue;
    // After the prefix: two letters or fewer are looked up whole, more by their first three.
    const size_t rest = length - prefix.size();
    if (rest == 0 || IsReservedStart(text.substr(prefix.size(), std::min<size_t>(rest, 3)))) return true;
  }
  return false;
}
