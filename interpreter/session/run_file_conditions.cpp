#include "interpreter/session/run_file_conditions.h"

#include <string>
#include <vector>

#include "interpreter/session/condition_comparison.h"

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Walks a text outside quoted strings, telling the bracket depth before each character.
template <typename Visit>
void WalkTopLevel(std::string_view text, Visit visit) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return;
      i = close;
      continue;
    }
    if (c == ')' || c == ']' || c == '}') --depth;
    if (!visit(i, depth)) return;
    if (c == '(' || c == '[' || c == '{') ++depth;
  }
}

// The parts of a text between top-level occurrences of a two-character operator.
std::vector<std::string_view> SplitTopLevel(std::string_view text, std::string_view op) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  WalkTopLevel(text, [&](size_t i, int depth) {
    if (depth == 0 && i >= begin && text.compare(i, op.size(), op) == 0) {
      parts.push_back(text.substr(begin, i - begin));
      begin = i + op.size();
    }
    return true;
  });
  parts.push_back(text.substr(begin));
  return parts;
}

// The ')' matching the '(' that opens the text, or npos.
size_t MatchingParenthesis(std::string_view text) {
  size_t match = std::string_view::npos;
  WalkTopLevel(text, [&](size_t i, int depth) {
    if (text[i] == ')' && depth == 0) {
      match = i;
      return false;
    }
    return true;
  });
  return match;
}

struct Comparison {
  size_t at = std::string_view::npos;  // where the operator begins
  size_t length = 0;
  uint8_t code = 0;
};

// The first top-level comparison operator.
Comparison FindComparison(std::string_view text) {
  Comparison found;
  WalkTopLevel(text, [&](size_t i, int depth) {
    if (depth != 0) return true;
    const std::string_view rest = text.substr(i);
    struct Operator {
      std::string_view spelling;
      uint8_t code;
    };
    static constexpr Operator kOperators[] = {
        {"==", kRelationEqual},          {"!=", kRelationNotEqual}, {"<=", kRelationLessOrEqual},
        {"<", kRelationLess},            {" >=", kRelationGreaterOrEqual},
        {" >", kRelationGreater},
    };
    for (const Operator& op : kOperators) {
      if (rest.substr(0, op.spelling.size()) == op.spelling) {
        found = {i, op.spelling.size(), op.code};
        return false;
      }
    }
    return true;
  });
  return found;
}

int Disjunction(std::string_view text, bool evaluate);

// One comparison or parenthesised group. With evaluate false only its form is checked.
int Operand(std::string_view text, bool evaluate) {
  text = Trim(text);
  if (!text.empty() && text.front() == '(' && MatchingParenthesis(text) == text.size() - 1) {
    return Disjunction(text.substr(1, text.size() - 2), evaluate);
  }
  const Comparison comparison = FindComparison(text);
  if (comparison.at == std::string_view::npos) return kConditionInvalid;
  std::string left(Trim(text.substr(0, comparison.at)));
  std::string right(Trim(text.substr(comparison.at + comparison.length)));
  if (left.empty() || right.empty()) return kConditionInvalid;
  if (!evaluate) return kConditionFalse;
  switch (TestConditionComparison(left.data(), right.data(), comparison.code)) {
    case kComparisonTrue: return kConditionTrue;
    case kComparisonFalse: return kConditionFalse;
    // A relation that cannot be decided (a side holds no number, as a constant does outside
    // Input) is no answer: taking it as false would run a branch nobody chose.
    default: return kConditionInvalid;
  }
}

int Conjunction(std::string_view text, bool evaluate) {
  int value = kConditionTrue;
  for (std::string_view part : SplitTopLevel(text, "&&")) {
    // Once a comparison is false the rest of the run is only checked for its form.
    const int r = Operand(part, evaluate && value == kConditionTrue);
    if (r == kConditionInvalid) return kConditionInvalid;
    if (evaluate && value == kConditionTrue) value = r;
  }
  return evaluate ? value : kConditionFalse;
}

int Disjunction(std::string_view text, bool evaluate) {
  int value = kConditionFalse;
  for (std::string_view part : SplitTopLevel(text, "||")) {
    const int r = Conjunction(part, evaluate && value == kConditionFalse);
    if (r == kConditionInvalid) return kConditionInvalid;
    if (evaluate && value == kConditionFalse) value = r;
  }
  return evaluate ? value : kConditionFalse;
}

}  // namespace

int EvaluateRunFileCondition(std::string_view condition) { return Disjunction(condition, true); }
