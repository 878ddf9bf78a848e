/*
 * Builds the kinematical differential equations of orientation parameters from the angular
 * velocity composed between frames a and b: four Euler parameters, three Rodrigues parameters, or
 * the nine elements of a direction-cosine matrix. EmitParameterKinematicalEquations picks the
 * form's builder; the builder fills a list of name and rate pairs, and EmitKinematicalEquations
 * assigns each rate to the name with a prime appended. A parameter named "0" or given as a number
 * gets no equation. CheckAngularVelocityForParameterRates is meant to run first: it refuses an
 * angular velocity that cannot be formed or that already contains one of the rates being defined.
 */
#include "mechanics/rotations/kinematical_equations.h"

#include "interpreter/assignment/assign.h"
#include "interpreter/keywords/axis_words.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/find_symbol.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The same parameter and component nodes appear in several terms, so each use takes its own copy;
// the zero sentinel becomes the zero node.
ExprNode* Copy(const ExprNode* e) { return IsZeroSentinel(e) ? GetZeroNode() : CopyExpression(e, nullptr).first; }
// Null inputs pass through, so a failure anywhere inside a nested formula reaches Add as a null
// rate.
ExprNode* Times(ExprNode* a, ExprNode* b) { return a && b ? MultiplyExpressions(a, b) : nullptr; }
ExprNode* Plus(ExprNode* a, ExprNode* b) { return a && b ? AddExpressions(a, b, '+', false) : nullptr; }
ExprNode* Minus(ExprNode* a, ExprNode* b) { return a && b ? AddExpressions(a, b, '-', false) : nullptr; }

bool IsAbsent(const std::string& name) { return name == "0"; }

// The parameter's value: its name evaluated, or 0 for "0".
ExprNode* Parameter(const std::string& name) {
  if (IsAbsent(name)) return GetZeroNode();
  return EvaluateExpressionCopy(name.c_str(), false, nullptr, kTypeScalar, ReportMode::kFull);
}

// The frame in which w is simplest, and w's components in it.
bool Components(FrameObject& a, FrameObject& b, ExprNode* w[3], FrameObject** frameOut) {
  // Frame B is chosen when the angular velocity's sole frame is B, or when it can be expressed in
  // B but not in A; every other case uses A. The sign s used by the builders follows this choice.
  ExprNode* value = ComposeAngularVelocityBetween(a, b);
  if (!value) return PrintMessage("335", {"angular velocity", a.name, b.name}), false;
  FrameObject* sole = GetSoleFrameOfVector(value, nullptr);
  const bool inB = sole == &b || (CanExpressVectorInFrame(value, b) && !CanExpressVectorInFrame(value, a));
  FrameObject* f = inB ? &b : &a;
  for (unsigned k = 0; k < 3; ++k) {
    w[k] = DotVectors(value, NewSymbolNode(&f->basis[k]));
    if (!w[k]) return false;
  }
  if (frameOut) *frameOut = f;
  return true;
}

// A parameter given as a number (0 for an absent one, 1 for an axis that stays) has no
// derivative to define.
bool IsNumberText(const std::string& name) {
  // Accepts an optional sign, then only digits and dots, with at least one digit: "1" and "-0.5"
  // pass, while "+", "." and "1e3" do not.
  if (name.empty()) return false;
  size_t i = name[0] == '-' || name[0] == '+' ? 1 : 0;
  bool digits = false;
  for (; i < name.size(); ++i) {
    if (name[i] >= '0' && name[i] <= '9') {
      digits = true;
    } else if (name[i] != '.') {
      return false;
    }
  }
  return digits;
}

bool Add(std::vector<KinematicalEquation>& out, const std::string& name, ExprNode* rate) {
  // Absent and numeric parameters are skipped as a success; a rate that fails or does not simplify
  // fails the build.
  if (IsAbsent(name) || IsNumberText(name)) return true;
  rate = rate ? EvaluateAndSimplify(rate) : nullptr;
  if (!rate) return false;
  out.push_back({name, rate});
  return true;
}

}  // namespace

bool MakeEulerParameterKinematicalEquations(FrameObject& a, FrameObject& b, const std::vector<std::string>& names,
                                            bool order1234, std::vector<KinematicalEquation>& out) {
  if (names.size() != 4) return PrintMessage("187", {"SetEulerParameterODE"}), false;
  std::string n[4];
  // With order1234 the scalar parameter, given last, is moved to the front: n = {names[3],
  // names[0], names[1], names[2]}.
  for (int k = 0; k < 4; ++k) n[k] = order1234 ? names[static_cast<size_t>((k + 3) % 4)] : names[static_cast<size_t>(k)];
  ExprNode* e[4] = {};
  for (int k = 0; k < 4; ++k) {
    if (!(e[k] = Parameter(n[k]))) return false;
  }
  ExprNode* w[3] = {};
  FrameObject* f = nullptr;
  if (!Components(a, b, w, &f)) return false;
  // e0' = -0.5 e.w; e_i' = 0.5 (e0 w_i + s (e x w)_i), s = -1 with w in B's basis, +1 in A's.
  const double s = f == &b ? -1.0 : 1.0;
  ExprNode* dot = Plus(Plus(Times(Copy(e[1]), Copy(w[0])), Times(Copy(e[2]), Copy(w[1]))), Times(Copy(e[3]), Copy(w[2])));
  if (!Add(out, n[0], Times(NewNumberNode(-0.5), dot))) return false;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    // e[1..3] is the vector part, hence the +1 offset. For i = 0 this gives e2 w[2] - e3 w[1], the
    // first component of e x w.
    ExprNode* cross = Minus(Times(Copy(e[j + 1]), Copy(w[k])), Times(Copy(e[k + 1]), Copy(w[j])));
    ExprNode* rate = Times(NewNumberNode(0.5), Plus(Times(Copy(e[0]), Copy(w[i])), Times(NewNumberNode(s), cross)));
    if (!Add(out, n[i + 1], rate)) return false;
  }
  return true;
}

bool MakeRodriguesKinematicalEquations(FrameObject& a, FrameObject& b, const std::vector<std::string>& names,
                                       std::vector<KinematicalEquation>& out) {
  if (names.size() != 3) return PrintMessage("187", {"SetRodriguesParameterODE"}), false;
  ExprNode* r[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (!(r[k] = Parameter(names[static_cast<size_t>(k)]))) return false;
  }
  ExprNode* w[3] = {};
  FrameObject* f = nullptr;
  if (!Components(a, b, w, &f)) return false;
  // The sign rule is the same as for Euler parameters, from the frame Components chose.
  const double s = f == &b ? -1.0 : 1.0;
  // r_i' = 0.5 (w_i + s (r x w)_i + r_i (r.w)).
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    ExprNode* cross = Minus(Times(Copy(r[j]), Copy(w[k])), Times(Copy(r[k]), Copy(w[j])));
    ExprNode* dot = Plus(Plus(Times(Copy(r[0]), Copy(w[0])), Times(Copy(r[1]), Copy(w[1]))), Times(Copy(r[2]), Copy(w[2])));
    ExprNode* rate = Times(NewNumberNode(0.5),
                           Plus(Plus(Copy(w[i]), Times(NewNumberNode(s), cross)), Times(Copy(r[i]), dot)));
    if (!Add(out, names[static_cast<size_t>(i)], rate)) return false;
  }
  return true;
}

bool MakePoissonKinematicalEquations(FrameObject& a, FrameObject& b, const std::vector<std::string>& names,
                                     bool transpose, std::vector<KinematicalEquation>& out) {
  if (names.size() != 9) return PrintMessage("187", {"SetPoissonParameterODE"}), false;
  // w in B's basis: the rows of A_B are A's axes in B's basis.
  ExprNode* wAB = ComposeAngularVelocityBetween(a, b);
  if (!wAB) return PrintMessage("335", {"angular velocity", a.name, b.name}), false;
  ExprNode* w[3] = {};
  for (unsigned k = 0; k < 3; ++k) {
    if (!(w[k] = DotVectors(wAB, NewSymbolNode(&b.basis[k])))) return false;
  }
  for (unsigned row = 0; row < 3; ++row) {
    std::string n[3];
    ExprNode* c[3] = {};
    for (unsigned col = 0; col < 3; ++col) {
      // With transpose, the names are read column by column, so row 0 takes names 0, 3 and 6.
      n[col] = names[transpose ? col * 3 + row : row * 3 + col];
      if (!(c[col] = Parameter(n[col]))) return false;
    }
    for (unsigned i = 0; i < 3; ++i) {
      const unsigned j = (i + 1) % 3, k = (i + 2) % 3;
      // (w x a)_i = w_j a_k - w_k a_j.
      if (!Add(out, n[i], Minus(Times(Copy(c[k]), Copy(w[j])), Times(Copy(c[j]), Copy(w[k]))))) return false;
    }
  }
  return true;
}

uint8_t EmitKinematicalEquations(const std::vector<KinematicalEquation>& equations, char code) {
  for (const KinematicalEquation& e : equations) {
    const std::string name = e.name + "'";
    // The first assignment that fails returns 253; equations assigned before it stay assigned.
    // Success returns 1.
    if (!AssignToName(name.c_str(), Copy(e.rate), kTypeScalar, code)) return 253;
  }
  return 1;
}

bool CheckAngularVelocityForParameterRates(FrameObject& a, FrameObject& b, const char* method,
                                           const std::vector<std::string>& names) {
  // A zero angular velocity gives rates that cannot refer back to themselves, so there is nothing
  // to check.
  if (IsAngularVelocityZero(a, b)) return true;
  bool reversed = false;
  // A stored angular velocity, in either direction, or a path of angular velocities is required;
  // otherwise message 669 is given.
  if (!FindStoredAngularVelocity(a, b, &reversed) && !HasRelationPath(a.name, b.name, 'P')) {
    PrintMessage("669", {method, a.name, b.name});
    return false;
  }
  const NodeArenaMarkGuard mark;
  const ExprNode* w = ComposeAngularVelocityBetween(a, b);
  if (!w) return true;  // the equations report it
  for (const std::string& name : names) {
    if (IsAbsent(name) || IsNumberText(name)) continue;
    const std::string rate = name + "'";
    const Symbol* s = FindSymbol(rate.c_str(), false, false);
    // A rate that appears in w would be defined in terms of itself, so message 670 is given
    // instead.
    if (s && FindSymbolOrDependentInRange(w, nullptr, s, true)) {
      PrintMessage("670", {method, a.name, b.name, rate.c_str()});
      return false;
    }
  }
  return true;
}

ParameterForm RecogniseParameterForm(const char* word) {
  if (!word) return ParameterForm::kNone;
  if (MatchKeywordEulerParameter(word)) return ParameterForm::kEuler;
  if (MatchKeywordOrAbbreviation(word, "Rodrigues", "RodriguesParameter")) return ParameterForm::kRodrigues;
  if (MatchKeywordOrAbbreviation(word, "Poisson", "PoissonParameter")) return ParameterForm::kPoisson;
  return ParameterForm::kNone;
}

uint8_t EmitParameterKinematicalEquations(FrameObject& a, FrameObject& b, ParameterForm form,
                                          const std::vector<std::string>& names, bool order1234, bool transpose) {
  std::vector<KinematicalEquation> equations;
  bool made = false;
  // Derivatives are defined from the equations unless the Euler case below switches this off.
  char code = kAssignDifferentiating;  // as SetDt does
  switch (form) {
    case ParameterForm::kEuler:
      made = MakeEulerParameterKinematicalEquations(a, b, names, order1234, equations);
      // With the scalar parameter last the equations are taken as they are: no second
      // derivatives are defined from them.
      if (order1234) code = kAssignNotDifferentiating;  // as SetNoDt does
      break;
    case ParameterForm::kRodrigues:
      made = MakeRodriguesKinematicalEquations(a, b, names, equations);
      break;
    case ParameterForm::kPoisson:
      made = MakePoissonKinematicalEquations(a, b, names, transpose, equations);
      break;
    case ParameterForm::kNone:
      break;
  }
  // Returns 0 when the equations could not be built, including for kNone; otherwise the result of
  // EmitKinematicalEquations, 1 or 253.
  if (!made) return 0;
  return EmitKinematicalEquations(equations, code);
}
