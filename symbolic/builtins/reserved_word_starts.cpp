#include "symbolic/builtins/reserved_word_starts.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

// The beginnings (lower case, at most three characters) of the words the recognisers compare
// with: for each fixed word, and for the word without its Get, Set or Add in front, the word
// without its last letter cut to three characters; words of one or two letters whole. A word
// added to a recogniser needs its beginning here; the keyword chain's unit test compares this
// quick answer with the whole chain over every word in the recognisers' sources.
constexpr std::string_view kReservedWordStarts[] = {
    "a1p", "a2p", "ab", "abs", "acc", "aco", "add", "al", "alg", "ang", "ani", "app", "arc", "arr", "asi", "ata",
    "aut", "axi", "bas", "bee", "bel", "bod", "bug", "cal", "cd", "cei", "cen", "cha", "chd", "cle", "cm", "cma",
    "cmp", "cms", "cmv", "co", "cod", "coe", "cof", "col", "com", "con", "cos", "cot", "cou", "cro", "cs", "cub",
    "d", "dam", "dd", "ddd", "de", "def", "deg", "den", "der", "det", "dia", "dif", "dig", "dir", "dis", "div", "do",
    "dot", "dt", "dtd", "dtl", "dts", "dya", "dyn", "ech", "eff", "ei", "eig", "ele", "elo", "els", "enc", "ene",
    "env", "eps", "equ", "eul", "eva", "ex", "exc", "exi", "exp", "fac", "fal", "fix", "fle", "flo", "fol", "for",
    "fr", "fra", "frs", "ft", "fun", "gau", "ge", "gen", "get", "gnu", "gra", "gyr", "hel", "ide", "if", "ima",
    "imp", "in", "inc", "ind", "ine", "inh", "ini", "inp", "int", "inv", "isc", "ise", "isn", "isp", "iss", "ist",
    "isz", "jac", "jou", "jun", "kan", "ke", "kin", "ktd", "kth", "ktp", "ktt", "ktu", "lag", "len", "lin", "lis",
    "ln", "lo", "loa", "log", "ma", "mag", "mas", "mat", "max", "mec", "mem", "mi", "min", "mom", "mot", "mul",
    "neg", "net", "new", "nic", "nod", "non", "nor", "nou", "noz", "nu", "num", "od", "of", "on", "opt", "ord",
    "out", "ove", "par", "pau", "pi", "plo", "plu", "po", "poi", "pol", "pos", "pot", "pow", "pre", "pri", "pro",
    "pul", "qua", "que", "qui", "rad", "ran", "ref", "rel", "rem", "rep", "res", "rh", "rig", "rod", "roo", "rot",
    "rou", "row", "ru", "run", "sav", "scr", "se", "sec", "set", "sfu", "sha", "si", "sig", "sim", "sin", "ske",
    "sol", "spa", "spe", "spl", "spr", "sq", "sqr", "squ", "sta", "ste", "sto", "str", "sv", "sym", "syn", "sys",
    "t", "ta", "tan", "tay", "tfi", "tim", "tin", "tor", "tra", "tru", "tst", "u_a", "u_d", "u_i", "u_p", "uni",
    "v1p", "v2p", "va2", "var", "vec", "vel", "vex", "wha", "wor", "x", "y", "z", "ze", "zee", "zer"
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
    const size_t rest = length - prefix.size();
    if (rest == 0) return true;
    for (size_t n = 1; n <= 3 && n <= rest; ++n) {
      if (IsReservedStart(text.substr(prefix.size(), n))) return true;
    }
  }
  return false;
}
