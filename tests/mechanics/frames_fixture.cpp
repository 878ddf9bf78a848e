/*
 * Gives each frame test a fresh interpreter session and turns test inputs into calls on it. SetUp
 * resets the session, the workspace roots and the dynamic system, switches the loop to
 * command-file input and creates a new message log. TearDown drops that log, releases the
 * workspace values and resets the session again. Statements and expressions have their blanks
 * removed before they reach the dispatcher or the evaluator. Console lines are normalized in place
 * first. The results are turned back into text or numbers by Text, Show, Value and Cell.
 */
#include "frames_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "interpreter/console/line_normalizer.h"
#include "interpreter/declarations/declare.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/dispatch/execute_statement.h"
#include "interpreter/session/command_loop.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/symbols/dynamic_system.h"
#include "mechanics/objects/object_trees.h"
#include "support/numeric_eval.h"
#include "support/workspace_release.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/scanner/expression_text.h"

void FramesTest::SetUp() {
  ResetSessionForTest();
  ResetWorkspaceRoots();
  InitializeDynamicSystem();
  GetLoopState().inputMode = InputMode::kCommandFile;
  log_ = std::make_unique<MessageLog>();
}

void FramesTest::TearDown() {
  log_.reset();
  ReleaseWorkspaceValuesForTest();
  ResetSessionForTest();
}

uint8_t FramesTest::Declare(const char* keyword, const char* list) {
  // DeclareByKeyword takes a writable buffer, so the list is copied rather than passing the
  // caller's literal.
  std::string text(list);
  return DeclareByKeyword(keyword, text.data());
}

namespace {

// Statements and expressions are read without blanks, as the command loop hands them on.
std::string WithoutBlanks(const char* text) {
  std::string s;
  for (const char* p = text; *p; ++p) {
    if (*p != ' ') s += *p;
  }
  return s;
}

}  // namespace

uint8_t FramesTest::Run(const char* statement) {
  std::string text = WithoutBlanks(statement);
  return ExecuteStatement(text.data());
}

uint8_t FramesTest::Line(const std::string& line) {
  std::string text = line;
  // Pads the copy with NULs to 2n+16 bytes and passes that size, leaving room for the normalizer
  // to lengthen the line in place. A 10-character line gets a 36-byte buffer.
  text.resize(2 * line.size() + 16, '\0');
  NormalizeCommandLine(text.data(), text.size());
  return ExecuteInputLine(text.data());
}

ExprNode* FramesTest::Eval(const char* text) {
  const std::string compact = WithoutBlanks(text);
  return EvaluateExpressionCopy(compact.c_str(), true, nullptr, 0, ReportMode::kFull);
}

std::string FramesTest::Text(const ExprNode* list) { return list ? ExpressionToText(list) : "(null)"; }

std::string FramesTest::Show(const char* text) { return Text(Eval(text)); }

FrameObject& FramesTest::Frame(const char* name) {
  FrameObject* f = FindBodyOrFrame(name);
  EXPECT_NE(f, nullptr) << name;
  return *f;
}

Symbol* FramesTest::MatrixOf(const ExprNode* node) { return node ? GetMatrixSymbolOfNode(node) : nullptr; }

double FramesTest::Cell(const Symbol& m, unsigned r, unsigned c, const std::map<std::string, double>& values) {
  return Value(GetMatrixCellAt(m, r, c), values);
}

double FramesTest::Value(const ExprNode* list, const std::map<std::string, double>& values) {
  // Null or zero expressions give 0 without being evaluated.
  if (!list || IsZeroExpression(list)) return 0.0;
  const Complex z = EvaluateTokens(list, values);
  // An imaginary part under 1e-12 is treated as rounding, so 3+1e-14i gives 3. Anything larger
  // gives NaN, which fails every EXPECT_NEAR.
  return std::fabs(z.imag()) < 1e-12 ? z.real() : std::numeric_limits<double>::quiet_NaN();
}

void FramesTest::DeclareRollingDisk() {
  // Any failed ASSERT here returns from this method only, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidFrame", "H"), 1);
  ASSERT_EQ(Declare("RigidBody", "K"), 1);
  ASSERT_EQ(Declare("Constant", "r, m, J, Id"), 1);
  ASSERT_EQ(Declare("Variable", "x', y', psi', phi', u1', u2', u3', u4'"), 1);
  RunAll({"s = SetGeneralizedSpeed(u1, u2, u3, u4)", "x' = u1", "y' = u2", "psi' = u3", "phi' = u4",
          "K.SetMass(m)", "K.SetInertia(Kcm, Id, J, Id)", "H.RotateZ(N, psi)", "K.RotateY(H, phi)",
          "Kcm.SetPosition(No, x*Nx> + y*Ny> + r*Nz>)", "v_Kcm_N> = u1*Nx> + u2*Ny>",
          "a_Kcm_N> = u1'*Nx> + u2'*Ny>", "Dependent = [u1 - r*cos(psi)*u4, u2 - r*sin(psi)*u4]"});
}
