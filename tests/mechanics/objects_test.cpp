// Object records: frames and bodies with their basis vectors and points, the automatic
// quantity names filed with the records, and the checks of assigned quantities.
#include <gtest/gtest.h>

#include "symbolic/expr/expr_predicates.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/declarations/declare.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/set_commands.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/dynamic_system.h"
#include "interpreter/symbols/symbol_display_name.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/objects/frame_creation.h"
#include "mechanics/objects/kinematic_quantities.h"
#include "mechanics/objects/object_names.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/quantity_name_resolution.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/objects/vector_quantity_assignment.h"
#include "frames_fixture.h"
#include "support/expr_builder.h"
#include "support/message_log.h"
#include "support/test_session.h"
#include "support/workspace_release.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

// Each test starts from a reset session with fresh workspace roots and dynamic system, in
// command-file input mode, with a new MessageLog that collects the messages the code under test
// reports.
class ObjectsTest : public ::testing::Test {
 protected:
  // The log is made last, after the resets, so it holds only messages from the test body;
  // command-file mode keeps console-only notices off until a test switches the mode.
  void SetUp() override {
    ResetSessionForTest();
    ResetWorkspaceRoots();
    InitializeDynamicSystem();
    GetLoopState().inputMode = InputMode::kCommandFile;
    log_ = std::make_unique<MessageLog>();
  }
  // The log goes first, then workspace values are released before the session is reset again, so
  // nothing filed in one test is found by the next.
  void TearDown() override {
    log_.reset();
    ReleaseWorkspaceValuesForTest();
    ResetSessionForTest();
  }
  // Hands DeclareByKeyword a writable copy of the list rather than the literal itself; the tests
  // expect 1 back on success.
  uint8_t Declare(const char* keyword, const char* list) {
    std::string text(list);
    return DeclareByKeyword(keyword, text.data());
  }
  // A value built from tokens; names with '>' are looked up as basis vectors.
  ExprNode* Value(const char* tokens, std::vector<const char*> units = {}) {
    // Each unit is bound in symbols_ under its own text to the symbol found for it, and "0>" is
    // always bound to the zero-vector symbol so any value may use it; symbols_ is shared by every
    // call in a test.
    for (const char* u : units) symbols_.Add(u, FindSymbol(u));
    symbols_.Add("0>", &GetZeroVectorSymbol());
    return BuildExpression(tokens, symbols_);
  }
  MessageLog& log() { return *log_; }

  ConsoleCapture console_;
  std::unique_ptr<MessageLog> log_;
  TestSymbols symbols_;
};

// One RigidBody declaration makes the body record, its origin Bo as a plain point, its mass centre
// Bcm as a particle fixed in B, and three basis vectors held inside the record whose symbols share
// B's name text.
TEST_F(ObjectsTest, BodyHasBasisVectorsOriginAndMassCentre) {
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  FrameObject* b = FindBodyOrFrame("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, kObjectBody);
  PointObject* centre = FindPointOrParticle("Bcm");
  PointObject* origin = FindPointOrParticle("Bo");
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(centre->kind, kObjectParticle);
  EXPECT_EQ(origin->kind, kObjectPoint);
  EXPECT_EQ(b->massCentre, centre);
  EXPECT_EQ(b->origin, origin);
  EXPECT_EQ(centre->fixedIn, b);
  EXPECT_EQ(centre->massCentreOf, b);
  EXPECT_EQ(origin->originOf, b);
  const char* axes[] = {"Bx>", "By>", "Bz>"};
  for (unsigned axis = 0; axis < 3; ++axis) {
    Symbol* unit = FindSymbol(axes[axis]);
    EXPECT_EQ(unit, &b->basis[axis]);
    EXPECT_EQ(unit->name, b->name);  // the frame's own text, shared
    EXPECT_EQ(GetSymbolName(*unit), axes[axis]);
  }
  EXPECT_TRUE(AnyBodyExists());
  EXPECT_EQ(CountBodies(), 1u);
  // The mass-centre symbol cannot change once a body exists.
  EXPECT_EQ(ExecuteSetCommand("SetCmSymbol", "c"), 0);
  // The refused SetCmSymbol returns 0 and logs 708 once B exists.
  EXPECT_TRUE(log().Has("708"));
}

// With the mass-centre symbol set to "o" before any body, Bo serves as both origin and mass
// centre: it becomes a particle, no Bcm is made, and the points list counts no named objects.
TEST_F(ObjectsTest, MassCentreSymbolOMakesTheOriginTheMassCentre) {
  ASSERT_EQ(ExecuteSetCommand("SetCmSymbol", "o"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  const FrameObject* b = FindBodyOrFrame("B");
  PointObject* bo = FindPointOrParticle("Bo");
  ASSERT_NE(bo, nullptr);
  EXPECT_EQ(bo->kind, kObjectParticle);
  EXPECT_EQ(b->massCentre, bo);
  EXPECT_EQ(b->origin, bo);
  EXPECT_EQ(bo->originOf, b);
  EXPECT_EQ(FindPointOrParticle("Bcm"), nullptr);
  EXPECT_EQ(CountNamedObjects(GetMechanicsObjects().points), 0u);
}

// Each refusal returns null and leaves no frame behind: an existing vector Ay blocks frame A (116
// with Ay, A), an existing point Co blocks frame C (125 with C, Co), and an existing particle Kcm
// blocks body K before Ko is made.
TEST_F(ObjectsTest, CreationRefusals) {
  FindOrCreateSymbol(kKindVector, "Ay");
  EXPECT_EQ(CreateFrameOrBody("A", kObjectFrame, nullptr), nullptr);
  EXPECT_EQ(log().ArgumentsOf("116"), (std::vector<std::string>{"Ay", "A"}));
  EXPECT_EQ(FindBodyOrFrame("A"), nullptr);
  FindOrCreatePoint("Co", false, kObjectPoint);
  EXPECT_EQ(CreateFrameOrBody("C", kObjectFrame, nullptr), nullptr);
  EXPECT_EQ(log().ArgumentsOf("125"), (std::vector<std::string>{"C", "Co"}));
  FindOrCreatePoint("Kcm", false, kObjectParticle);
  EXPECT_EQ(CreateFrameOrBody("K", kObjectBody, nullptr), nullptr);
  EXPECT_EQ(FindPointOrParticle("Ko"), nullptr);  // nothing made before the refusal
}

// Q is asked for first as a point, then as a particle; the lowercase lookup still returns the
// point record, so names match in any letter case.
TEST_F(ObjectsTest, LookupsPreferPointsAndReportMissingObjects) {
  PointObject* point = FindOrCreatePoint("Q", false, kObjectPoint);
  FindOrCreatePoint("Q", false, kObjectParticle);
  EXPECT_EQ(FindPointOrParticle("q"), point);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  // A body's name given where a point is wanted logs 210 with the name and method, then 211
  // offering Bo, Bcm and B.
  EXPECT_EQ(FindPointOrReport("B", "GetVelocity"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("210"), (std::vector<std::string>{"B", "GetVelocity"}));
  EXPECT_EQ(log().ArgumentsOf("211"), (std::vector<std::string>{"Bo", "Bcm", "B"}));
  // A mass centre asked for as an object yields null and 796 naming Bcm and its body; a point's
  // name asked for as a body logs 133.
  EXPECT_EQ(FindObjectOrReport("Bcm", nullptr), nullptr);
  EXPECT_EQ(log().ArgumentsOf("796"), (std::vector<std::string>{"Bcm", "B"}));
  EXPECT_EQ(FindBodyByName("Q", nullptr), nullptr);
  EXPECT_TRUE(log().Has("133"));
  ExprNode* node = NewObjectNode(FindBodyOrFrame("B"), kObjectBody);
  EXPECT_STREQ(GetObjectNodeName(*node), "B");
}

// The first declaration in command-file mode gives no 415; at the console, declaring C and K logs
// 415 once, naming only C, and declaring B and E logs 416 once.
TEST_F(ObjectsTest, FirstFrameAndBodyNoticesAtTheConsoleOnly) {
  ASSERT_EQ(Declare("RigidFrame", "A"), 1);
  EXPECT_FALSE(log().Has("415"));
  GetLoopState().inputMode = InputMode::kConsole;
  ASSERT_EQ(Declare("RigidFrame", "C, K"), 1);
  ASSERT_EQ(Declare("RigidBody", "B, E"), 1);
  EXPECT_EQ(log().Count("415"), 1u);
  EXPECT_EQ(log().ArgumentsOf("415"), std::vector<std::string>{"C"});
  EXPECT_EQ(log().Count("416"), 1u);
}

// Looking a name up with true creates the quantity symbol with the listed kind letter, its shown
// name is the typed text, and a later plain lookup returns that same symbol.
TEST_F(ObjectsTest, AutomaticQuantityNamesAreFiledWithTheRecords) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  ASSERT_EQ(Declare("Point", "P, Q"), 1);
  struct Filed {
    const char* typed;
    char kind;
    const char* shown;
  };
  for (const Filed& f : {Filed{"p_Q_P>", 'O', "p_Q_P>"}, Filed{"v_P_N>", 'Q', "v_P_N>"},
                         Filed{"a_P_N>", 'S', "a_P_N>"}, Filed{"w_B_N>", 'P', "w_B_N>"},
                         Filed{"alf_B_N>", 'R', "alf_B_N>"}, Filed{"Force_P>", 'T', "Force_P>"},
                         Filed{"Force_P_Q>", 'U', "Force_P_Q>"}, Filed{"Torque_B>", 'V', "Torque_B>"},
                         Filed{"Torque_B_N>", 'W', "Torque_B_N>"}, Filed{"I_B_Bcm>>", 'Y', "I_B_Bcm>>"},
                         Filed{"B_N", '^', "B_N"}}) {
    Symbol* s = FindSymbol(f.typed, true);
    ASSERT_NE(s, nullptr) << f.typed;
    EXPECT_EQ(s->kind, f.kind) << f.typed;
    EXPECT_EQ(GetSymbolName(*s), f.shown);
    EXPECT_EQ(FindSymbol(f.typed), s) << f.typed;
  }
  // Filed with the first object, found in any letter case.
  EXPECT_EQ(FindPointOrParticle("P")->velocities, FindSymbol("V_p_n>"));
  EXPECT_EQ(FindSymbol("W_B_N>"), FindBodyOrFrame("B")->angularVelocities);
  // Positions, angular velocities and accelerations and rotation matrices are registered.
  EXPECT_EQ(CountRelations('O'), 1u);
  EXPECT_EQ(CountRelations('P'), 1u);
  EXPECT_EQ(CountRelations('R'), 1u);
  EXPECT_EQ(CountRelations('^'), 1u);
  EXPECT_STREQ(GetRelation('^', 0).first, "B");
  // The first rotation matrix is visible from the basis vectors.
  EXPECT_EQ(FindSymbol("Bx>")->left, FindSymbol("B_N"));
  // Missing objects: an ordinary name, or a report when creating a vector quantity.
  EXPECT_EQ(FindSymbol("v_R_N>", true), nullptr);
  EXPECT_TRUE(log().Has("005"));
  EXPECT_EQ(FindSymbol("C_N", true)->kind, kKindMatrix);
  EXPECT_EQ(FindMatrixByName("C_N"), FindSymbol("C_N"));
}

// Each row assigns a value to a named quantity: a message code means the assignment is refused
// (null) with that message, null means accepted with no message at all; the log is cleared per row
// so an earlier row's message cannot pass a later one.
TEST_F(ObjectsTest, AssignmentChecksOfKinematicQuantities) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidFrame", "A(N)"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  ASSERT_EQ(Declare("Point", "P, Q"), 1);
  struct Check {
    const char* name;
    const char* value;
    const char* message;  // null: accepted
  };
  // A point's position from itself, or a frame's angular velocity or acceleration in itself, is
  // refused unless the value is 0>; A, declared fixed in N, refuses angular quantities in N and
  // velocities of Ao in A or N; a force or torque of an object on itself is refused with 756.
  for (const Check& c : {Check{"p_P_P>", "Nx>", "760"}, Check{"p_P_P>", "0>", nullptr},
                         Check{"p_P_Q>", "Nx>", nullptr}, Check{"w_A_N>", "Nx>", "758"},
                         Check{"alf_A_N>", "Nx>", "759"}, Check{"w_B_B>", "Nx>", "950"},
                         Check{"alf_A_A>", "Nx>", "950"}, Check{"w_B_B>", "0>", nullptr},
                         Check{"v_Ao_A>", "Nx>", "761"},
                         Check{"a_Ao_A>", "Nx>", "762"}, Check{"v_Ao_N>", "Nx>", "761"} /* A is fixed in N */,
                         Check{"v_P_N>", "Nx>", nullptr},
                         Check{"Force_P_P>", "Nx>", "756"}, Check{"Torque_B_B>", "Nx>", "756"},
                         Check{"Force_P_Q>", "Nx>", nullptr}}) {
    log().Clear();
    Symbol* s = CheckVectorQuantityAssignment(Value(c.value, {"Nx>"}), c.name, 'X');
    if (c.message) {
      EXPECT_EQ(s, nullptr) << c.name;
      EXPECT_TRUE(log().Has(c.message)) << c.name;
    } else {
      EXPECT_NE(s, nullptr) << c.name;
      EXPECT_TRUE(log().messages().empty()) << c.name;
    }
  }
  // A force given both ways gets a notice; an angular velocity given both ways is refused.
  ASSERT_NE(MakeNamedVectorQuantity(Value("Nx>", {"Nx>"}), 'U', "P", "Q", GetNodeArenaMark(), true), nullptr);
  log().Clear();
  EXPECT_NE(CheckVectorQuantityAssignment(Value("Nx>", {"Nx>"}), "Force_Q_P>", 'X'), nullptr);
  EXPECT_EQ(log().ArgumentsOf("754"),
            (std::vector<std::string>{"Force", "Q", "P", "GetResultantForce", "AddForce"}));
  ASSERT_NE(MakeNamedVectorQuantity(Value("Nz>", {"Nz>"}), 'P', "B", "N", GetNodeArenaMark(), true), nullptr);
  EXPECT_EQ(CheckVectorQuantityAssignment(Value("Nz>", {"Nz>"}), "w_N_B>", 'X'), nullptr);
  EXPECT_EQ(log().ArgumentsOf("396"), (std::vector<std::string>{"w_N_B>", "w_B_N>"}));
  // Filed by a method (SetAngularVelocity, SetAngularAcceleration), a frame in itself alike.
  for (const char kind : {'P', 'R'}) {
    log().Clear();
    EXPECT_EQ(MakeNamedVectorQuantity(Value("Nz>", {"Nz>"}), kind, "B", "B", GetNodeArenaMark(), true), nullptr);
    EXPECT_EQ(log().ArgumentsOf("950"),
              (std::vector<std::string>{kind == 'P' ? "angular velocity" : "angular acceleration", "B"}));
    const Symbol* filed = FindSymbol(kind == 'P' ? "w_B_B>" : "alf_B_B>");
    EXPECT_TRUE(!filed || !GetSymbolValue(*filed));
  }
  // A value of the wrong kind for a named quantity.
  ExprNode* scalar = Value("2");
  // A scalar given to a velocity name is refused with 228.
  EXPECT_EQ(CheckNamedQuantityValue(&scalar, "v_P_N>", 'X', true), nullptr);
  EXPECT_TRUE(log().Has("228"));
}

TEST_F(ObjectsTest, FilingAndResolvingQuantities) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  ASSERT_EQ(Declare("Point", "P"), 1);
  const uint64_t mark = GetNodeArenaMark();
  // The returned node is a copy of the filed value, not the block stored on v_P_N>, though both
  // dump alike.
  ExprNode* copy = MakeNamedVectorQuantity(Value("2 * Nx>", {"Nx>"}), 'Q', "P", "N", mark, true);
  ASSERT_NE(copy, nullptr);
  const Symbol* v = FindSymbol("v_P_N>");
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->value.expr, nullptr);
  EXPECT_NE(copy, v->value.expr);  // a fresh copy, not the stored block
  EXPECT_EQ(DumpExpression(copy), DumpExpression(v->value.expr));
  // A stored quantity resolves to its value; one not given is not computed yet.
  ExprNode* resolved = ResolveKinematicQuantityName("V_P_N>", false, nullptr);
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(DumpExpression(resolved), DumpExpression(v->value.expr));
  // One not given is computed: a constant velocity has no acceleration (notice 011).
  ExprNode* acceleration = ResolveKinematicQuantityName("a_P_N>", false, nullptr);
  ASSERT_NE(acceleration, nullptr);
  EXPECT_TRUE(IsZeroValuedExpression(acceleration));
  EXPECT_TRUE(log().Has("011"));
  // An inertia of B about P, which is not B's point, is refused with 239 naming B and P.
  EXPECT_EQ(ResolveKinematicQuantityName("I_B_P>>", false, nullptr), nullptr);
  EXPECT_EQ(log().ArgumentsOf("239"), (std::vector<std::string>{"B", "P"}));
  log().Clear();
  // An unknown object set and a name whose first part is 130 characters long both give null, and
  // neither logs a message.
  EXPECT_EQ(ResolveKinematicQuantityName("x_y_z>", false, nullptr), nullptr);
  EXPECT_EQ(ResolveKinematicQuantityName(std::string(130, 'v').append("_P_N>").c_str(), false, nullptr), nullptr);
  EXPECT_TRUE(log().messages().empty());
  // The filed velocity is also found by its kind letter and object names.
  EXPECT_EQ(GetKinematicQuantityByKind('Q', "P", "N") != nullptr, true);
}

TEST_F(ObjectsTest, RotationMatrixElements) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  // Writing B_N[2,3] creates B_N as 3 by 3 and stores row-major with indices from 1: (2-1)*3 +
  // (3-1) = cell 5; unwritten cells keep the zero sentinel.
  ASSERT_NE(AssignMatrixElement(Value("1"), "B_N[2,3]", false), nullptr);
  const Symbol* rotation = FindSymbol("B_N");
  ASSERT_NE(rotation, nullptr);
  EXPECT_EQ(rotation->rows, 3u);
  EXPECT_EQ(rotation->cols, 3u);
  EXPECT_EQ(DumpExpression(rotation->value.cells[5]), "1");
  EXPECT_TRUE(IsZeroSentinel(rotation->value.cells[0]));
  // Row 4 of a 3 by 3 logs 219, three indices log 225, and an unknown matrix logs 228, each
  // returning null.
  EXPECT_EQ(AssignMatrixElement(Value("1"), "B_N[4,1]", false), nullptr);
  EXPECT_TRUE(log().Has("219"));
  EXPECT_EQ(AssignMatrixElement(Value("1"), "B_N[1,2,3]", false), nullptr);
  EXPECT_TRUE(log().Has("225"));
  EXPECT_EQ(AssignMatrixElement(Value("1"), "Nothing[1]", false), nullptr);
  EXPECT_TRUE(log().Has("228"));
  // One index names no element of a matrix of rows and columns: refused as the read is.
  log().Clear();
  EXPECT_EQ(AssignMatrixElement(Value("1"), "B_N[2]", false), nullptr);
  EXPECT_EQ(log().ArgumentsOf("383"), (std::vector<std::string>{"B_N", "2", "1"}));
  // Cell 3 is row 2, column 1, the cell a one-index write of 2 would hit if taken along the rows;
  // it stays zero.
  EXPECT_EQ(DumpExpression(rotation->value.cells[3]), DumpExpression(GetZeroNode()));
}

// A write with one index goes along a row or column matrix (which grows to take it) and is
// refused, the matrix unchanged, for a matrix of rows and columns, as the read M[i] is.
using OneIndexWritesTest = FramesTest;
// A one-index write on a row or column matrix goes along it and pads with zeros past the end: [1,
// 2, 3] with M[5] becomes five cells with 0 in the fourth, and a single cell [4] grows as a
// column. Every matrix of rows and columns refuses with 383 and arguments M, 2, 1 whatever the
// index, while two indices write normally.
TEST_F(OneIndexWritesTest, GoAlongARowOrColumnOnly) {
  GetSettings().autoOverwrite = kOn;  // M is given anew for each case
  const struct {
    const char* matrix;
    const char* element;
    const char* after;  // null: refused with 383
  } cases[] = {
      {"[1, 2, 3; 4, 5, 6]", "M[3]", nullptr},
      {"[1, 2; 3, 4]", "M[2]", nullptr},
      {"[1, 2; 3, 4; 5, 6]", "M[1]", nullptr},
      {"[1, 2, 3]", "M[2]", "[1, 9, 3]"},
      {"[1, 2, 3]", "M[5]", "[1, 2, 3, 0, 9]"},
      {"[1; 2]", "M[3]", "[1;  2;  9]"},
      {"[4]", "M[3]", "[4;  0;  9]"},
      {"[1, 2; 3, 4]", "M[2,1]", "[1, 2;  9, 4]"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run((std::string("M = ") + c.matrix).c_str()), 1) << c.matrix;
    // Kept so a refused write can be checked to leave M exactly as it was.
    const std::string before = Show("M");
    log().Clear();
    ExprNode* stored = AssignMatrixElement(Eval("9"), c.element, false);
    if (c.after) {
      EXPECT_NE(stored, nullptr) << c.matrix << " " << c.element;
      EXPECT_EQ(Show("M"), c.after) << c.matrix << " " << c.element;
    } else {
      EXPECT_EQ(stored, nullptr) << c.matrix << " " << c.element;
      EXPECT_EQ(log().ArgumentsOf("383"), (std::vector<std::string>{"M", "2", "1"})) << c.matrix;
      EXPECT_EQ(Show("M"), before) << c.matrix << " " << c.element;
    }
  }
}

}  // namespace
