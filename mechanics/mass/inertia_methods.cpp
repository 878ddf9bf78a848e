// The inertia methods: the dyadic about a point over the System's members, then what each
// word forms from it.
#include "mechanics/mass/inertia_methods.h"

#include <initializer_list>

#include "interpreter/console/console_input.h"
#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/systems/system_members.h"
#include "mechanics/systems/system_objects.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/calculus/autozee.h"
#include "symbolic/expr/expr_arith.h"
#include "symbolic/expr/expr_copy.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/expr/vector_terms.h"
#include "symbolic/scanner/expression_text.h"

namespace {

enum class Word { kDyadic, kMatrix, kVector, kScalar, kProduct, kMoment, kRadius };

struct WordRow {
  Word word;
  bool getForm;  // also with a trailing s
  std::initializer_list<const char*> names;
};

bool RecogniseWord(const char* method, Word* word) {
  static const WordRow kRows[] = {
      {Word::kDyadic, false, {"GetInertiaDyadic", "GetInertia"}},
      {Word::kMatrix, false, {"GetInertiaMatrix"}},
      {Word::kVector, false, {"GetInertiaVector"}},
      {Word::kScalar, true, {"GetInertiaScalar"}},
      {Word::kProduct, false, {"GetProductInertia", "GetProductOfInertia"}},
      {Word::kMoment, false, {"GetMomentInertia", "GetMomentOfInertia"}},
      {Word::kRadius, false, {"GetRadiusGyration", "GetRadiusOfGyration"}},
  };
  for (const WordRow& row : kRows) {
    for (const char* name : row.names) {
      if (row.getForm ? MatchGetName(method, name) : MatchNameIgnoringGetSet(method, name)) {
        *word = row.word;
        return true;
      }
    }
  }
  return false;
}

// The argument counts of the word: the point, then a frame or the vectors.
void ArgumentCounts(Word word, unsigned* lowest, unsigned* highest) {
  *lowest = *highest = 1;
  switch (word) {
    case Word::kDyadic:
    case Word::kMatrix: *highest = 2; break;
    case Word::kVector:
    case Word::kMoment:
    case Word::kRadius: *lowest = *highest = 2; break;
    case Word::kScalar:
    case Word::kProduct: *lowest = *highest = 3; break;
  }
}

ExprNode* Copy(const ExprNode* v) { return v ? CopyExpression(v, nullptr).first : nullptr; }

// A vector argument, or null after message 180.
ExprNode* VectorArgument(const char* text, const char* method) {
  char kind = 0;
  ExprNode* v = EvaluateExpressionCopy(text, true, &kind, kTypeVector, ReportMode::kFull);
  if (!v) PrintMessage("180", {text, method});
  return v;
}

// The inertia dyadic of the System about the point (the zero dyadic with note 942 for a
// frame or a point), or null after a message.
ExprNode* InertiaAbout(SystemObject& system, bool massless, const char* objectName, PointObject& point,
                       const char* method) {
  if (massless) {
    PrintMessage("942", {objectName});
    return NewZeroDyadicExpression();
  }
  if (!ForEachSystemMember(system, method, kOpInertia, nullptr, &point)) return nullptr;
  ExprNode* sum = SystemRunningSum();
  return sum ? CollectVectorByUnitVectors(sum, nullptr) : nullptr;
}

// The Y/N question of a component matrix asked without a frame. A quiet evaluation asks
// nothing and goes on as if told No.
bool ConfirmSoleFrame(const char* method, const char* point, const char* frame) {
  if (GetMessageState().quietMessages) return false;
  PrintMessage("496", {method, point, frame});
  return AskYesNo();
}

ExprNode* Simplified(ExprNode* scalar) { return scalar ? EvaluateAndSimplify(scalar) : nullptr; }

}  // namespace

ExprNode* EvaluateInertiaMethod(SystemObject& system, bool massless, const char* objectName, const char* method,
                                char** arguments, unsigned count, bool* handled) {
  Word word;
  if (!RecogniseWord(method, &word)) {
    *handled = false;
    return nullptr;
  }
  *handled = true;
  unsigned lowest = 1, highest = 1;
  ArgumentCounts(word, &lowest, &highest);
  if (count < lowest || count > highest) return PrintMessage("187", {method}), nullptr;
  PointObject* point = FindPointOrReport(arguments[0], method);
  if (!point) return nullptr;
  FrameObject* frame = nullptr;
  if ((word == Word::kDyadic || word == Word::kMatrix) && count == 2) {
    frame = FindObjectOrReport(arguments[1], method);
    if (!frame) return nullptr;
  }
  // The vector arguments first, so that a bad one is reported before the member walk.
  ExprNode* a = nullptr;
  ExprNode* b = nullptr;
  if (word == Word::kScalar || word == Word::kProduct) {
    if (!(a = VectorArgument(arguments[1], method)) || !(b = VectorArgument(arguments[2], method))) return nullptr;
  } else if (word == Word::kVector || word == Word::kMoment || word == Word::kRadius) {
    if (!(b = VectorArgument(arguments[1], method))) return nullptr;
  }
  if (word == Word::kRadius && massless) {
    PrintMessage("942", {objectName});
    return NewNumberNode(0.0);
  }
  // A zero dyadic has no frame to ask about: without one the matrix has no value.
  if (word == Word::kMatrix && massless && !frame) return PrintMessage("804", {objectName}), nullptr;
  ExprNode* inertia = InertiaAbout(system, massless, objectName, *point, method);
  if (!inertia) return nullptr;
  switch (word) {
    case Word::kDyadic: return frame ? ExpressVectorInFrame(inertia, *frame) : inertia;
    case Word::kMatrix: {
      if (!frame) {
        uint32_t units = 0;
        frame = GetSoleFrameOfVector(inertia, &units);
        if (!frame) return PrintMessage("497", {method, point->name}), nullptr;
        if (!ConfirmSoleFrame(method, point->name, frame->name)) return nullptr;
      }
      ExprNode* expressed = ExpressVectorInFrame(inertia, *frame);
      return expressed ? VectorToComponentMatrix(expressed, *frame) : nullptr;
    }
    case Word::kVector: {
      ExprNode* v = DotVectors(inertia, b);
      return v ? CollectVectorByUnitVectors(v, nullptr) : nullptr;
    }
    case Word::kScalar:
    case Word::kProduct: {
      ExprNode* ib = DotVectors(inertia, b);
      return ib ? Simplified(DotVectors(a, ib)) : nullptr;
    }
    case Word::kMoment:
    case Word::kRadius: {
      ExprNode* ib = DotVectors(inertia, b);
      ExprNode* moment = ib ? Simplified(DotVectors(b, ib)) : nullptr;
      if (!moment || word == Word::kMoment) return moment;
      // sqrt(b.I.b / m) with m the System's total mass.
      if (!ForEachSystemMember(system, method, kOpMass, nullptr, nullptr)) return nullptr;
      ExprNode* mass = SystemRunningSum();
      mass = mass ? ApplyAutoZee(Copy(mass), 0) : nullptr;
      if (!mass) return nullptr;
      ExprNode* ratio = DivideExpressions(ParenthesizeIfCompound(moment, true).first,
                                          ParenthesizeIfCompound(mass, true).first);
      ratio = ratio ? ApplyAutoZee(Simplified(ratio), 0) : nullptr;
      if (!ratio) return nullptr;
      return Simplified(RaiseToNumericPower(ParenthesizeIfCompound(ratio, true).first, 0.5, false));
    }
  }
  return nullptr;
}

bool GetInertiaMethodArgumentCounts(const char* method, unsigned* lowest, unsigned* highest) {
  Word word;
  if (!RecogniseWord(method, &word)) return false;
  ArgumentCounts(word, lowest, highest);
  return true;
}
