#pragma once
// A fresh session with declarations, statements and expression texts for the frame tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "support/message_log.h"
#include "support/test_session.h"
#include "symbolic/expr_node.h"

struct FrameObject;
struct Symbol;

class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Declares the list with the keyword (RigidFrame, Variable, ...); 1 on success.
  uint8_t Declare(const char* keyword, const char* list);
  // Runs one statement through the dispatcher; its result code.
  uint8_t Run(const char* statement);
  // One input line as the console reads it (blanks, units and several statements as typed);
  // its result code.
  uint8_t Line(const std::string& line);
  // Runs each statement; a failing one fails the test, naming it.
  void RunAll(std::initializer_list<const char*> statements) {
    for (const char* s : statements) ASSERT_NE(Run(s), 0) << s << "\n" << console_.Text();
  }
  // An upright disk D of radius r rolling without slipping on N, heading psi (frame H) and
  // spin phi, speeds u1..u4 with x' = u1, y' = u2, psi' = u3, phi' = u4, and the rolling
  // conditions on the centre's speeds in the matrix Dependent (not yet applied).
  void DeclareRollingDisk();
  // The text evaluated (scanned, simplified, kind-checked); null after a message.
  ExprNode* Eval(const char* text);
  // The display text of an expression, "(null)" for none.
  static std::string Text(const ExprNode* list);
  // The display text of what the text evaluates to.
  std::string Show(const char* text);
  FrameObject& Frame(const char* name);
  // The per-command 3x3 matrix of a matrix reference node, else null.
  static Symbol* MatrixOf(const ExprNode* node);
  // Cell (r, c) of a matrix evaluated numerically with the values given (NaN when it cannot be).
  static double Cell(const Symbol& m, unsigned r, unsigned c, const std::map<std::string, double>& values);
  // A scalar expression evaluated numerically (NaN when it cannot be).
  static double Value(const ExprNode* list, const std::map<std::string, double>& values);
  MessageLog& log() { return *log_; }

  ConsoleCapture console_;
  std::unique_ptr<MessageLog> log_;
};
