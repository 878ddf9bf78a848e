// Rotation matrices of every orientation form, checked against independent numeric
// rotations; the checks of assigned matrices; paths of the relation registry; rigid
// transforms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/names/quantity_names.h"
#include "interpreter/settings/scoped_value.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_composer.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "symbolic/expr/expr_helpers.h"
#include "symbolic/expr/expr_nodes.h"

namespace {

using Matrix3 = std::array<double, 9>;

// Row-major 3x3 product: m[r][c] is the sum over k of a[r][k]·b[k][c].
Matrix3 Product(const Matrix3& a, const Matrix3& b) {
  Matrix3 m{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      for (int k = 0; k < 3; ++k) m[r * 3 + c] += a[r * 3 + k] * b[k * 3 + c];
    }
  }
  return m;
}

// The matrix of a frame rotated by q about the signed axis relative to the reference frame:
// row i holds the rotated frame's axis i in the reference basis (Rodrigues' formula).
Matrix3 Rotation(int axisCode, double q) {
  // The axis code is 1, 2 or 3 for x, y or z and its sign gives the direction: -2 gives k = (0,
  // -1, 0).
  double k[3] = {0, 0, 0};
  k[std::abs(axisCode) - 1] = axisCode < 0 ? -1.0 : 1.0;
  Matrix3 m{};
  const double c = std::cos(q), s = std::sin(q);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The rotated axis i: R(k, q) e_i; its component j; the frame matrix is the transpose.
      double rodrigues = (i == j ? c : 0.0) + (1 - c) * k[i] * k[j];
      // For i ≠ j, n = 3 - i - j is the remaining index (0 and 1 give 2). The cross-product term
      // is -s·k[n] when j follows i cyclically, and it is stored transposed. For axis 3, m[1] = +s
      // and m[3] = -s, so the matrix is [c, s, 0; -s, c, 0; 0, 0, 1].
      const int n = 3 - i - j;
      if (i != j) rodrigues += ((j == (i + 1) % 3) ? -1.0 : 1.0) * s * k[n];
      m[j * 3 + i] = rodrigues;
    }
  }
  return m;
}

// Each test starts with the Newtonian frame N, rigid frames A, B, C and K, and variables q, p, r
// and e0 to e3 declared.
class RotationsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidFrame", "A, B, C, K"), 1);
    ASSERT_EQ(Declare("Variable", "q, p, r, e0, e1, e2, e3"), 1);
  }
  // Evaluates each cell at the given values, in row-major order: k/3 is the row and k%3 the
  // column.
  Matrix3 Numbers(const Symbol& m, const std::map<std::string, double>& values) {
    Matrix3 v{};
    for (unsigned k = 0; k < 9; ++k) v[k] = Cell(m, k / 3, k % 3, values);
    return v;
  }
  void ExpectNear(const Matrix3& a, const Matrix3& b, const std::string& what) {
    for (unsigned k = 0; k < 9; ++k) EXPECT_NEAR(a[k], b[k], 1e-12) << what << " element " << k;
  }
  void ExpectRotation(const Matrix3& m, const std::string& what) {
    Matrix3 t{};
    for (unsigned k = 0; k < 9; ++k) t[k] = m[(k % 3) * 3 + k / 3];
    Matrix3 identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    ExpectNear(Product(m, t), identity, what + " R*R^T");
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    EXPECT_NEAR(det, 1.0, 1e-12) << what << " det";
  }
  // The arguments are taken by value so that the `char*` pointers stay valid during the call. Each
  // matrix built here is of B relative to N. The command name is what appears in logged messages.
  Symbol* Build(std::vector<std::string> args, const char* command = "SetRotationMatrix") {
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    return BuildRotationMatrix(command, pointers.data(), static_cast<unsigned>(pointers.size()), &Frame("B"),
                               &Frame("N"));
  }
  // The fixed seed makes the random angles repeat from run to run. Angles stay within ±3.1, inside
  // (-π, π).
  std::mt19937 random_{11};
  std::uniform_real_distribution<double> angle_{-3.1, 3.1};
};

TEST_F(RotationsTest, SimpleRotationsAboutPositiveAndNegativeAxes) {
  for (int code : {1, 2, 3, -1, -2, -3}) {
    Symbol* m = MakeSimpleRotationMatrix(code, "q");
    ASSERT_NE(m, nullptr);
    for (int trial = 0; trial < 4; ++trial) {
      const double q = angle_(random_);
      ExpectNear(Numbers(*m, {{"q", q}}), Rotation(code, q), "axis " + std::to_string(code));
    }
  }
  // The written form of the x rotation.
  Symbol* x = MakeSimpleRotationMatrix(1, "q");
  std::string cells;
  for (unsigned k = 0; k < 9; ++k) cells += Text(x->value.cells[k]) + (k < 8 ? "," : "");
  // Row-major: the second row is (0, cos q, sin q), the frame form that Rotation(1, q) also gives.
  EXPECT_EQ(cells, "1,0,0,0,cos(q),sin(q),0,-sin(q),cos(q)");
}

TEST_F(RotationsTest, EverySequenceIsARotationInTheRightOrder) {
  std::vector<std::string> words;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      for (int k = 1; k <= 3; ++k) {
        // Only neighbouring axes must differ, so words such as 121 are kept: 3·2·2 = 12 words.
        if (i != j && j != k) words.push_back(std::to_string(i * 100 + j * 10 + k));
      }
    }
  }
  ASSERT_EQ(words.size(), 12u);
  const char* angles[] = {"q", "p", "r"};
  for (const char* kind : {"BODY", "SPACE"}) {
    for (const std::string& digits : words) {
      const std::string text = kind + digits;
      SequenceWord word;
      bool malformed = false;
      ASSERT_TRUE(ParseSequenceWord(text.c_str(), &word, &malformed)) << text;
      Symbol* m = MakeSequenceRotationMatrix(word, angles, 3);
      ASSERT_NE(m, nullptr) << text;
      for (int trial = 0; trial < 3; ++trial) {
        const double q = angle_(random_), p = angle_(random_), r = angle_(random_);
        const Matrix3 value = Numbers(*m, {{"q", q}, {"p", p}, {"r", r}});
        ExpectRotation(value, text);
        const Matrix3 r1 = Rotation(digits[0] - '0', q), r2 = Rotation(digits[1] - '0', p),
                      r3 = Rotation(digits[2] - '0', r);
        // A body sequence multiplies the later rotations on the left (R3·R2·R1), and a space
        // sequence on the right (R1·R2·R3).
        const Matrix3 expected = word.body ? Product(r3, Product(r2, r1)) : Product(r1, Product(r2, r3));
        ExpectNear(value, expected, text);
      }
    }
  }
}

TEST_F(RotationsTest, SequenceWordsAcceptedAndRefused) {
  const struct {
    const char* text;
    bool accepted;
    int count;
  } cases[] = {
      {"BODY123", true, 3}, {"body121", true, 3}, {"SPACE31", true, 2}, {"BodyX", true, 1},
      {"BODY(-z)", true, 1}, {"-BODY2", true, 1}, {"BODYxyz", true, 3}, {"BODY112", false, 0},
      {"BODY1223", false, 0}, {"BODY", false, 0}, {"-BODY12", false, 0}, {"BODY14", false, 0},
  };
  for (const auto& c : cases) {
    SequenceWord word;
    bool malformed = false;
    EXPECT_EQ(ParseSequenceWord(c.text, &word, &malformed), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(word.count, c.count) << c.text;
    }
  }
  SequenceWord negative;
  bool malformed = false;
  ASSERT_TRUE(ParseSequenceWord("BODY(-z)", &negative, &malformed));
  EXPECT_EQ(negative.axes[0], -3);
  // A refused word is reported with notice 180, with the word and then the command.
  EXPECT_EQ(Build({"BODY112", "q", "p", "r"}), nullptr);
  EXPECT_EQ(log().ArgumentsOf("180"), (std::vector<std::string>{"BODY112", "SetRotationMatrix"}));
  EXPECT_NE(Build({"BODY121", "q", "p", "r"}), nullptr);
  // Three axes with only two angles are refused with 193.
  EXPECT_EQ(Build({"BODY123", "q", "p"}), nullptr);
  EXPECT_TRUE(log().Has("193"));
}

TEST_F(RotationsTest, ParameterFormsAgreeWithTheAxisAndAngle) {
  Symbol* euler = MakeEulerParameterRotationMatrix("e0", "e1", "e2", "e3");
  Symbol* rodrigues = MakeRodriguesRotationMatrix("e1", "e2", "e3");
  Symbol* axisAngle = MakeAxisAngleRotationMatrix("e1", "e2", "e3", "q");
  ASSERT_NE(euler, nullptr);
  ASSERT_NE(rodrigues, nullptr);
  ASSERT_NE(axisAngle, nullptr);
  std::normal_distribution<double> normal;
  for (int trial = 0; trial < 8; ++trial) {
    // A normalized Gaussian vector gives a random unit axis.
    double k[3] = {normal(random_), normal(random_), normal(random_)};
    const double length = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
    for (double& x : k) x /= length;
    const double q = angle_(random_);
    const Matrix3 reference = Numbers(*axisAngle, {{"e1", k[0]}, {"e2", k[1]}, {"e3", k[2]}, {"q", q}});
    ExpectRotation(reference, "axis and angle");
    // Euler parameters are (cos(q/2), k·sin(q/2)). Rodrigues parameters are k·tan(q/2), which
    // stays finite because |q| ≤ 3.1 < π.
    const double h = std::sin(q / 2);
    ExpectNear(Numbers(*euler, {{"e0", std::cos(q / 2)}, {"e1", k[0] * h}, {"e2", k[1] * h}, {"e3", k[2] * h}}),
               reference, "Euler parameters");
    const double t = std::tan(q / 2);
    ExpectNear(Numbers(*rodrigues, {{"e1", k[0] * t}, {"e2", k[1] * t}, {"e3", k[2] * t}}), reference,
               "Rodrigues parameters");
  }
  // The axis (1,0,0) is the x rotation.
  Symbol* x = MakeAxisAngleRotationMatrix("1", "0", "0", "q");
  ExpectNear(Numbers(*x, {{"q", 0.4}}), Rotation(1, 0.4), "axis x");
}

TEST_F(RotationsTest, BuildFormsFromArgumentLists) {
  const std::map<std::string, double> values{{"q", 0.3}, {"p", -1.2}, {"r", 2.0}};
  // The values are q = 0.3 and p = -1.2. "-Nz>" is axis code -3. In "BODY31", q turns about z and
  // then p about the new x, giving Rx(p)·Rz(q).
  ExpectNear(Numbers(*Build({"q"}, "SetRotationMatrixNegativeY"), values), Rotation(-2, 0.3), "axis word");
  ExpectNear(Numbers(*Build({"3", "q"}), values), Rotation(3, 0.3), "axis number");
  ExpectNear(Numbers(*Build({"-Nz>", "q"}), values), Rotation(-3, 0.3), "signed basis vector");
  ExpectNear(Numbers(*Build({"BODY2", "q"}), values), Rotation(2, 0.3), "one-axis word");
  ExpectNear(Numbers(*Build({"BODY31", "q", "p"}), values), Product(Rotation(1, -1.2), Rotation(3, 0.3)),
             "two axes");
  ExpectNear(Numbers(*Build({"Poisson", "1", "0", "0", "0", "cos(q)", "sin(q)", "0", "-sin(q)", "cos(q)"}), values),
             Rotation(1, 0.3), "Poisson");
  // None of the forms above logs any message.
  EXPECT_TRUE(log().messages().empty());
  // A general axis of magnitude 0.99: notice 660, and the rotation about its unit vector.
  Symbol* general = Build({"0.99*Nz>", "q"}, "Rotate");
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(log().ArgumentsOf("660"), (std::vector<std::string>{"Rotate", "0.99*Nz>"}));
  ExpectNear(Numbers(*general, values), Rotation(3, 0.3), "axis of magnitude 0.99");
  // Axis number 4 is refused with 180.
  EXPECT_EQ(Build({"4", "q"}), nullptr);
  EXPECT_TRUE(log().Has("180"));
}

TEST_F(RotationsTest, AssignedMatricesAndElements) {
  // A non-orthogonal matrix (scale 0.5 on x) is filed, and notice 584 is logged.
  EXPECT_EQ(Run("A_N = [0.5,0,0;0,1,0;0,0,1]"), 1);  // accepted with the warning
  EXPECT_TRUE(log().Has("584"));
  log().Clear();
  EXPECT_EQ(Run("B_N = [1,0,0;0,1,0;0,0,1]"), 1);
  EXPECT_FALSE(log().Has("584"));
  // One-based [2,3] is zero-based cell (1,2). The statement is run and notice 575 is logged.
  EXPECT_NE(Run("B_N[2,3] = 1.5"), 0);
  EXPECT_TRUE(log().Has("575"));
  EXPECT_EQ(Text(GetMatrixCellAt(*FindSymbol("B_N"), 1, 2)), "1.5");
  // Filed as B_N, so N_B is refused.
  EXPECT_EQ(Run("N_B[1,1] = 1"), 0);
  EXPECT_TRUE(log().Has("396"));
  bool reversed = false;
  // Looking up N to B finds the stored B_N and reports that it is reversed.
  EXPECT_EQ(FindStoredRotationMatrix(Frame("N"), Frame("B"), &reversed), FindSymbol("B_N"));
  EXPECT_TRUE(reversed);
  // A 2x2 matrix is refused with 578.
  EXPECT_EQ(Run("C_N = [1,2;3,4]"), 0);
  EXPECT_TRUE(log().Has("578"));
  // A frame relative to itself.
  Symbol* same = GetRotationMatrixBetween(Frame("A"), Frame("A"), true);
  ASSERT_NE(same, nullptr);
  ExpectNear(Numbers(*same, {}), Matrix3{1, 0, 0, 0, 1, 0, 0, 0, 1}, "identity");
  std::string angle = "q";
  char* args[] = {angle.data()};
  // A frame relative to itself still gets a matrix, and notice 875 names the command and the
  // frame.
  EXPECT_NE(BuildRotationMatrix("SetRotationMatrixX", args, 1, &Frame("K"), &Frame("K")), nullptr);
  EXPECT_EQ(log().ArgumentsOf("875"), (std::vector<std::string>{"SetRotationMatrixX", "K"}));
}

TEST_F(RotationsTest, MatricesComposeAlongTheShortestPath) {
  // The text of B_N equals Rotation(3, q) and that of C_B equals Rotation(1, p), so C_N = C_B·B_N.
  ASSERT_EQ(Run("B_N = [cos(q),sin(q),0;-sin(q),cos(q),0;0,0,1]"), 1);
  ASSERT_EQ(Run("C_B = [1,0,0;0,cos(p),sin(p);0,-sin(p),cos(p)]"), 1);
  const std::map<std::string, double> values{{"q", 0.7}, {"p", -0.4}};
  Symbol* cn = GetRotationMatrixBetween(Frame("C"), Frame("N"), true);
  ASSERT_NE(cn, nullptr);
  ExpectNear(Numbers(*cn, values), Product(Rotation(1, -0.4), Rotation(3, 0.7)), "C_N = C_B B_N");
  Symbol* nc = GetRotationMatrixBetween(Frame("N"), Frame("C"), true);
  ASSERT_NE(nc, nullptr);
  // The reverse direction must be the transpose, the inverse of a rotation.
  Matrix3 transposed{};
  const Matrix3 forward = Numbers(*cn, values);
  for (unsigned k = 0; k < 9; ++k) transposed[k] = forward[(k % 3) * 3 + k / 3];
  ExpectNear(Numbers(*nc, values), transposed, "N_C");
  // A has no stored matrix, so nothing joins it to N: the result is null and 159 names A and N.
  EXPECT_EQ(GetRotationMatrixBetween(Frame("A"), Frame("N"), true), nullptr);
  EXPECT_EQ(log().ArgumentsOf("159"), (std::vector<std::string>{"A", "N"}));
  // The matrix is also what the name C_N gives.
  ExpectNear(Numbers(*MatrixOf(Eval("C_N")), values), forward, "C_N by name");
}

TEST_F(RotationsTest, RegistryPairsAndPaths) {
  const char* a = Frame("A").name;
  const char* b = Frame("B").name;
  const char* c = Frame("C").name;
  const char* d = Frame("K").name;
  // The same two names in either order count as one pair.
  RegisterRelation(a, b, 'P');
  RegisterRelation(b, a, 'P');
  EXPECT_EQ(CountRelations('P'), 1u);
  // Two paths of two links from A to D: through B (registered first) and through C.
  RegisterRelation(a, b, '^');
  RegisterRelation(a, c, '^');
  RegisterRelation(c, d, '^');
  RegisterRelation(d, b, '^');
  std::vector<RelationLink> path = FindRelationPath(a, d, '^', false);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].to, b);
  EXPECT_FALSE(path[1].forward);  // the pair (K, B) traversed from B to K
  // From B to C both B–A–C and B–K–C are two links long.
  EXPECT_EQ(FindRelationPathLength(b, c, '^'), 2u);
  EXPECT_TRUE(HasRelationPath(d, a, '^'));
  // N was never registered under '^', so no path reaches it.
  EXPECT_FALSE(HasRelationPath(a, Frame("N").name, '^'));
}

TEST_F(RotationsTest, AngularVelocitiesAndAccelerationsCompose) {
  ASSERT_EQ(Run("w_A_B> = p*Az>"), 1);
  ASSERT_EQ(Run("w_B_N> = q*Bz>"), 1);
  // w_A_N> is the sum of the angular velocities along the chain A in B in N.
  EXPECT_EQ(Show("w_A_N>"), "p*Az> + q*Bz>");
  ASSERT_EQ(Run("w_C_A> = r*Cx>"), 1);
  // Reversing the frames negates the angular velocity.
  EXPECT_EQ(Show("w_A_C>"), "-r*Cx>");
  ASSERT_EQ(Run("alf_A_B> = p*Ax>"), 1);
  ASSERT_EQ(Run("alf_B_N> = q*Bx>"), 1);
  ASSERT_EQ(Run("A_B = [1,0,0;0,1,0;0,0,1]"), 1);
  // alf_A_N> = alf_A_B> + alf_B_N> + w_B_N> x w_A_B>, the last term zero for parallel z axes.
  EXPECT_EQ(Show("alf_A_N>"), "p*Ax> + q*Bx>");
}

TEST_F(RotationsTest, RigidTransformsFileTheOriginOfTheRotatedFrameFromTheReferenceOrigin) {
  // The fourth column (or the position argument) is A's origin from B's origin, in B.
  ASSERT_EQ(Declare("Constant", "a, b, c"), 1);
  // With a = 0.3, b = -1.7 and c = 2.5, A's origin is 0.3·Nx> - 1.7·Ny> + 2.5·Nz>. B's origin is
  // given as a vector (0.3, 0, 0), and C's as a column read in N (0.3, -1.7, 0).
  ASSERT_EQ(Run("A.SetRigidTransform(N, [0,1,0,a; -1,0,0,b; 0,0,1,c])"), 1) << console_.Text();
  ASSERT_EQ(Run("B.SetRotationMatrixAndPosition(N, BODY3(q), a*Nx>)"), 1) << console_.Text();
  ASSERT_EQ(Run("C.SetRotationMatrixAndPosition(N, BODY1(p), [a; b; 0])"), 1) << console_.Text();
  const std::map<std::string, double> v{{"a", 0.3}, {"b", -1.7}, {"c", 2.5}, {"q", 0.4}, {"p", -0.9}};
  const struct {
    const char* frame;
    double x, y, z;
  } cases[] = {{"A", 0.3, -1.7, 2.5}, {"B", 0.3, 0, 0}, {"C", 0.3, -1.7, 0}};
  for (const auto& k : cases) {
    const std::string name = std::string("p_No_") + k.frame + "o>";
    const double got[3] = {Value(Eval(("Dot(" + name + ",Nx>)").c_str()), v),
                           Value(Eval(("Dot(" + name + ",Ny>)").c_str()), v),
                           Value(Eval(("Dot(" + name + ",Nz>)").c_str()), v)};
    EXPECT_NEAR(got[0], k.x, 1e-14) << name;
    EXPECT_NEAR(got[1], k.y, 1e-14) << name;
    EXPECT_NEAR(got[2], k.z, 1e-14) << name;
    // GetRigidTransform(N, F) = [N_F | components in N of F's origin from N's origin].
    Symbol* m = MatrixOf(GetRigidTransformMatrix(Frame("N"), Frame(k.frame), true));
    ASSERT_NE(m, nullptr) << k.frame;
    EXPECT_NEAR(Cell(*m, 0, 3, v), k.x, 1e-14) << k.frame;
    EXPECT_NEAR(Cell(*m, 1, 3, v), k.y, 1e-14) << k.frame;
    EXPECT_NEAR(Cell(*m, 2, 3, v), k.z, 1e-14) << k.frame;
  }
  Symbol* a = MatrixOf(GetRigidTransformMatrix(Frame("N"), Frame("A"), false));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->rows, 4u);
  // N_A is the transpose of the block given as A_N.
  const double block[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  // Cell (k%3, k/3) of N_A is compared with row-major element k of the block given for A_N, which
  // checks the transpose.
  for (unsigned k = 0; k < 9; ++k) EXPECT_NEAR(Cell(*a, k % 3, k / 3, v), block[k], 1e-15) << k;
  // The bottom row of the 4x4 reads (0, 0, 0, 1) when stored row by row: cell 12 opens it and cell
  // 15 closes it.
  EXPECT_EQ(Text(a->value.cells[15]), "1");
  EXPECT_EQ(Text(a->value.cells[12]), "0");
  EXPECT_EQ(console_.Text().find("BugIn"), std::string::npos) << console_.Text();
}

TEST_F(RotationsTest, ARefusedRigidTransformFilesNeitherTheMatrixNorThePosition) {
  const struct {
    const char* statement;
    const char* message;
  } cases[] = {
      {"A.SetRigidTransform(N, [0,1,0,Nx>; -1,0,0,0; 0,0,1,0])", "850"},
      {"A.SetRigidTransform(N, [0,1,0,0; -1,0,0,Ny>*Nz>; 0,0,1,0; 0,0,0,1])", "850"},
      {"A.SetRotationMatrixAndPosition(N, BODY3(q), [Nx>; 0; 0])", "852"},
      {"A.SetRotationMatrixAndPosition(N, BODY3(q), Nx>*Ny>)", "852"},
  };
  for (const auto& c : cases) {
    log().Clear();
    EXPECT_EQ(Run(c.statement), 0) << c.statement;
    EXPECT_TRUE(log().Has(c.message)) << c.statement;
    // After each refusal, A_N has no cells and the position of Ao from No has no value.
    const Symbol* matrix = GetQuantityOwnerSlot('^', "A", "N", true);
    EXPECT_TRUE(!matrix || !matrix->value.cells) << c.statement;
    const Symbol* position = GetQuantityOwnerSlot('O', "No", "Ao", true);
    EXPECT_TRUE(!position || !GetSymbolValue(*position)) << c.statement;
  }
  EXPECT_EQ(console_.Text().find("A_N ="), std::string::npos) << console_.Text();
}

TEST_F(RotationsTest, APositionRefusedWithACoincidingPointDeclaresNoPoint) {
  ASSERT_EQ(Declare("Point", "P, Q"), 1);
  log().Clear();
  // The position is a product of vectors, so it is refused with 180 before any point is made: no
  // 751 is logged and no point O exists.
  EXPECT_EQ(Run("P.SetPositionVelocity(Q, Nx>*Ny>, A, O)"), 0);
  EXPECT_TRUE(log().Has("180"));
  EXPECT_FALSE(log().Has("751"));
  EXPECT_EQ(FindPointOrParticle("O"), nullptr);
}

TEST_F(RotationsTest, TheFunctionsTypedInExpressionsGiveTheSameRotations) {
  // A general axis without frames is taken in its own frame.
  Symbol* general = MatrixOf(Eval("GetRotationMatrix(GetUnitVector(Nx>+Ny>+Nz>), q)"));
  ASSERT_NE(general, nullptr);
  // Every component of the unit axis (1, 1, 1)/√3 is k. The off-diagonal sign follows the
  // transposed Rodrigues form used by Rotation.
  const double q = 0.7, k = 1.0 / std::sqrt(3.0);
  Matrix3 expected{};
  const double c = std::cos(q), s = std::sin(q), d = 1 - c;
  for (int r = 0; r < 3; ++r) {
    for (int col = 0; col < 3; ++col) {
      double v = d * k * k + (r == col ? c : 0.0);
      if (r != col) v += (col == (r + 1) % 3 ? 1.0 : -1.0) * s * k;
      expected[r * 3 + col] = v;
    }
  }
  const Matrix3 value = Numbers(*general, {{"q", q}});
  ExpectRotation(value, "general axis");
  ExpectNear(value, expected, "general axis");
  // The Euler parameters of an axis rotation give back that rotation; the 4x4 quaternion
  // matrix of unit parameters is orthogonal.
  for (int axis : {1, 2, 3, -1, -2, -3}) {
    const std::string word = std::string(axis < 0 ? "-" : "") + "BODY" + std::to_string(std::abs(axis));
    Symbol* e = MatrixOf(Eval(("EulerParameter(" + word + ",q)").c_str()));
    ASSERT_NE(e, nullptr) << word;
    ASSERT_EQ(CountMatrixCells(*e), 4u);
    double value4[4];
    for (unsigned i = 0; i < 4; ++i) value4[i] = Cell(*e, i, 0, {{"q", q}});
    // std::to_string keeps six decimals, which is why these comparisons allow 1e-5.
    const std::string cells = std::to_string(value4[0]) + "," + std::to_string(value4[1]) + "," +
                              std::to_string(value4[2]) + "," + std::to_string(value4[3]);
    Symbol* m = MatrixOf(Eval(("GetRotationMatrix(EulerParameter," + cells + ")").c_str()));
    ASSERT_NE(m, nullptr);
    const Matrix3 fromParameters = Numbers(*m, {});
    for (unsigned i = 0; i < 9; ++i) EXPECT_NEAR(fromParameters[i], Rotation(axis, q)[i], 1e-5) << word << i;
    Symbol* quaternion = MatrixOf(Eval(("GetEulerParameterMatrix44(" + cells + ")").c_str()));
    ASSERT_NE(quaternion, nullptr);
    // The rows of the 4x4 matrix must be orthonormal: the dot product of rows i and j is 1 when i
    // = j and 0 otherwise.
    for (unsigned i = 0; i < 4; ++i) {
      for (unsigned j = 0; j < 4; ++j) {
        double dot = 0;
        for (unsigned l = 0; l < 4; ++l) dot += Cell(*quaternion, i, l, {}) * Cell(*quaternion, j, l, {});
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-5) << word;
      }
    }
  }
  // Rigid transforms through the evaluator are those of the frames.
  ASSERT_EQ(Run("B.RotateZ(N,q)"), 1);
  ASSERT_EQ(Run("p_No_Bo>=2*Bx>+Nz>"), 1);
  Symbol* t = MatrixOf(Eval("GetRigidTransform44(N,B)"));
  ASSERT_NE(t, nullptr);
  // With B turned by q about z, Bx> = cos q·Nx> + sin q·Ny>, so 2·Bx> + Nz> has N components (2cos
  // q, 2sin q, 1). The fourth entry is the homogeneous 1.
  const double expectedColumn[4] = {2 * std::cos(q), 2 * std::sin(q), 1, 1};
  for (unsigned i = 0; i < 4; ++i) EXPECT_NEAR(Cell(*t, i, 3, {{"q", q}}), expectedColumn[i], 1e-12) << i;
}

TEST_F(RotationsTest, ChainsUnderAutoZeeLeaveNamedIntermediateMatrices) {
  ASSERT_EQ(Declare("RigidFrame", "E"), 1);
  // The chain is K in C in B in A in N: four links.
  ASSERT_EQ(Run("A.RotateX(N,q)"), 1);
  ASSERT_EQ(Run("B.RotateY(A,p)"), 1);
  ASSERT_EQ(Run("C.RotateZ(B,r)"), 1);
  ASSERT_EQ(Run("K.RotateX(C,e0)"), 1);
  const ScopedValue<const char*> zee(GetSettings().autoZee, kOn);
  Symbol* m = GetRotationMatrixBetween(Frame("K"), Frame("N"), true);
  ASSERT_NE(m, nullptr);
  // Four links are joined two at a time: K_B and B_N, then K_N.
  for (const char* name : {"K_B", "B_N", "K_N"}) EXPECT_NE(FindSymbol(name, false, false), nullptr) << name;
  EXPECT_EQ(FindSymbol("K_A", false, false), nullptr);
  // Made explicit, the intermediate variables give the product of the four rotations.
  const std::map<std::string, double> values{{"q", 0.3}, {"p", -1.2}, {"r", 2.0}, {"e0", 0.8}};
  Symbol* dn = MatrixOf(Eval("Explicit(K_N)"));
  ASSERT_NE(dn, nullptr);
  // K_N = Rx(e0)·Rz(r)·Ry(p)·Rx(q), later rotations on the left.
  const Matrix3 expected = Product(Rotation(1, 0.8), Product(Rotation(3, 2.0), Product(Rotation(2, -1.2), Rotation(1, 0.3))));
  ExpectNear(Numbers(*dn, values), expected, "K_N");
  // The stored K_N is used directly afterwards: E beside K needs one product more.
  ASSERT_EQ(Run("E.RotateY(K,r)"), 1);
  ASSERT_NE(GetRotationMatrixBetween(Frame("E"), Frame("N"), true), nullptr);
  Symbol* en = MatrixOf(Eval("Explicit(E_N)"));
  ASSERT_NE(en, nullptr);
  // E is turned by r = 2.0 about y of K, so E_N = Ry(2.0)·K_N.
  ExpectNear(Numbers(*en, values), Product(Rotation(2, 2.0), expected), "E_N");
}

TEST_F(RotationsTest, TheIndirectFormRecoversTheMatrixFromVectorsKnownInBothFrames) {
  std::normal_distribution<double> normal;
  auto text = [](FrameObject& f, const double x[3]) {
    std::string t;
    char buffer[64];
    for (int k = 0; k < 3; ++k) {
      // %.17g writes each double with enough digits to read back the same value.
      std::snprintf(buffer, sizeof buffer, "%s(%.17g)*%s%c>", k ? "+" : "", x[k], f.name, "xyz"[k]);
      t += buffer;
    }
    return t;
  };
  for (int vectors : {2, 3}) {
    for (int trial = 0; trial < 3; ++trial) {
      // A_B from a random sequence; the B components of a vector with A components x are
      // A_B^T x.
      const Matrix3 ab = Product(Rotation(3, angle_(random_)), Product(Rotation(1, angle_(random_)), Rotation(2, angle_(random_))));
      std::vector<std::string> args{"Indirect"};
      std::vector<std::string> bTexts;
      for (int k = 0; k < vectors; ++k) {
        double x[3], y[3] = {0, 0, 0};
        for (double& v : x) v = normal(random_);
        for (int j = 0; j < 3; ++j) {
          for (int i = 0; i < 3; ++i) y[j] += ab[i * 3 + j] * x[i];
        }
        args.push_back(text(Frame("A"), x));
        bTexts.push_back(text(Frame("B"), y));
      }
      // The arguments are "Indirect", then all vectors written in A, then the same vectors written
      // in B, in matching order. The matrix is built for A relative to B.
      args.insert(args.end(), bTexts.begin(), bTexts.end());
      std::vector<char*> pointers;
      for (std::string& a : args) pointers.push_back(a.data());
      Symbol* m = BuildRotationMatrix("SetRotationMatrix", pointers.data(), static_cast<unsigned>(pointers.size()),
                                      &Frame("A"), &Frame("B"));
      ASSERT_NE(m, nullptr) << vectors;
      ExpectNear(Numbers(*m, {}), ab, "indirect with " + std::to_string(vectors) + " vectors");
    }
  }
  // Symbolic: B turned by q about z, seen through its x and y axes.
  Symbol* m = Build({"Indirect", "Bx>", "By>", "cos(q)*Nx>+sin(q)*Ny>", "-sin(q)*Nx>+cos(q)*Ny>"});
  ASSERT_NE(m, nullptr);
  std::string cells;
  for (unsigned k = 0; k < 9; ++k) cells += Text(m->value.cells[k]) + (k < 8 ? "," : "");
  // Bx> = cos q·Nx> + sin q·Ny> and By> = -sin q·Nx> + cos q·Nz>... read as the rows of B_N: (cos
  // q, sin q, 0) and (-sin q, cos q, 0).
  EXPECT_EQ(cells, "cos(q),sin(q),0,-sin(q),cos(q),0,0,0,1");
  // Parallel vectors fix nothing; a wrong count or one frame is refused.
  EXPECT_EQ(Build({"Indirect", "Bx>", "2*Bx>", "Nx>", "2*Nx>"}), nullptr);
  EXPECT_EQ(log().ArgumentsOf("998"), (std::vector<std::string>{"SetRotationMatrix", "Indirect"}));
  EXPECT_EQ(Build({"Indirect", "Bx>", "By>", "Nx>"}), nullptr);
  // An odd number of vectors cannot be split into two halves and is refused, with 881 logged once.
  EXPECT_EQ(log().Count("881"), 1u);
}

// A rotation matrix that closes a loop of frames must be the product of the loop's other
// matrices: random angles about random axes round the loop A in N, B in A, C in B, then C in
// N given either as that product (accepted, the same numbers as the product written here)
// or with one angle changed (refused with 663, the earlier matrices left as they were).
// Symbolic angles that agree through the angle-sum identities are accepted.
TEST_F(RotationsTest, AMatrixThatContradictsALoopIsRefused) {
  GetSettings().autoOverwrite = kAll;
  const char* axes[] = {"X", "Y", "Z"};
  std::uniform_int_distribution<int> axis(0, 2);
  for (int trial = 0; trial < 6; ++trial) {
    const int ax = axis(random_), bx = axis(random_);
    const double a = angle_(random_), b = angle_(random_);
    const std::string fa = "FA" + std::to_string(trial), fb = "FB" + std::to_string(trial);
    std::string frames = fa + ", " + fb;
    ASSERT_EQ(Declare("RigidFrame", frames.c_str()), 1);
    // Writes the angle with std::to_string, so the statement carries it rounded to six decimals.
    auto set = [&](const std::string& frame, const std::string& in, int code, double q) {
      const std::string statement = frame + ".SetRotationMatrix" + axes[code] + "(" + in + ", " + std::to_string(q) + ")";
      return Run(statement.c_str());
    };
    ASSERT_NE(set(fa, "N", ax, a), 0) << console_.Text();
    ASSERT_NE(set(fb, fa, bx, b), 0) << console_.Text();
    // qa and qb are those rounded angles, so the expected product uses the same numbers the
    // interpreter received.
    const double qa = std::stod(std::to_string(a)), qb = std::stod(std::to_string(b));
    // B_N = B_A * A_N; in one axis the two angles add up.
    const Matrix3 expected = Product(Rotation(bx + 1, qb), Rotation(ax + 1, qa));
    log().Clear();
    // About one shared axis the angles add, so Rot(qa + qb) is exactly the loop's product and is
    // accepted without 663.
    if (ax == bx) {
      ASSERT_NE(set(fb, "N", ax, qa + qb), 0) << console_.Text();
      EXPECT_FALSE(log().Has("663"));
    }
    const int wrong = ax == bx ? ax : axis(random_);
    // An angle off by 0.25 contradicts the loop, and exactly one 663 is logged.
    EXPECT_EQ(set(fb, "N", wrong, qa + qb + 0.25), 0);
    EXPECT_EQ(log().Count("663"), 1u) << console_.Text();
    const Symbol* ba = FindSymbol((fb + "_" + fa).c_str(), false, false);
    ASSERT_NE(ba, nullptr);
    // The refused statement leaves B_A and the product path to N unchanged.
    ExpectNear(Numbers(*ba, {}), Rotation(bx + 1, qb), "B_A kept");
    Symbol* bn = MatrixOf(Eval((fb + ".GetRotationMatrix(N)").c_str()));
    ASSERT_NE(bn, nullptr) << console_.Text();
    ExpectNear(Numbers(*bn, {}), expected, "B_N");
  }
  log().Clear();
  // K in N by q + p about z equals p about z after q about z, so the identity check accepts it
  // without 663.
  RunAll({"C.RotateZ(N, q)", "K.RotateZ(C, p)", "K.RotateZ(N, q + p)", "A.RotateX(N, r)", "B.RotateY(A, q)"});
  EXPECT_FALSE(log().Has("663")) << console_.Text();
}

// An axis of known length that is not 1 is made a unit vector (the matrix is a rotation,
// the one about that direction by Rodrigues' formula written here); a zero axis is refused
// and nothing is filed.
TEST_F(RotationsTest, AnAxisIsMadeAUnitVectorAndAZeroAxisIsRefused) {
  std::uniform_real_distribution<double> component(-3.0, 3.0);
  for (int trial = 0; trial < 5; ++trial) {
    double k[3];
    // The components are rounded to the six decimals that the statement will carry, so the norm
    // below matches the axis the interpreter received.
    for (double& x : k) x = std::stod(std::to_string(component(random_)));
    const double norm = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
    const std::string frame = "K" + std::to_string(trial);
    ASSERT_EQ(Declare("RigidFrame", frame.c_str()), 1);
    const std::string axis = "(" + std::to_string(k[0]) + ")*Nx> + (" + std::to_string(k[1]) + ")*Ny> + (" + std::to_string(k[2]) + ")*Nz>";
    log().Clear();
    ASSERT_NE(Run((frame + ".Rotate(N, " + axis + ", q)").c_str()), 0) << console_.Text();
    // A non-unit axis is rescaled, and notice 660 is logged.
    EXPECT_TRUE(log().Has("660")) << console_.Text();
    const Symbol* m = GetRotationMatrixBetween(Frame(frame.c_str()), Frame("N"), false);
    ASSERT_NE(m, nullptr);
    for (double q : {0.4, -2.1}) {
      const Matrix3 got = Numbers(*m, {{"q", q}});
      ExpectRotation(got, frame);
      // Rodrigues: the frame's matrix is the transpose of R(n, q) = c I + s [n]x + (1 - c) n n^T.
      const double n[3] = {k[0] / norm, k[1] / norm, k[2] / norm}, c = std::cos(q), sn = std::sin(q);
      for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
          double rodrigues = (r == col ? c : 0.0) + (1 - c) * n[r] * n[col];
          if (r != col) rodrigues += ((col == (r + 1) % 3) ? -1.0 : 1.0) * sn * n[3 - r - col];
          EXPECT_NEAR(got[col * 3 + r], rodrigues, 1e-12) << frame << " " << r << col;
        }
      }
    }
  }
  // Three ways of writing a zero vector, each refused with 658, and no C_N is filed.
  for (const char* zero : {"0>", "0*Nx>", "Nx> - Nx>"}) {
    log().Clear();
    EXPECT_EQ(Run((std::string("C.Rotate(N, ") + zero + ", q)").c_str()), 0) << zero;
    EXPECT_TRUE(log().Has("658")) << zero << "\n" << console_.Text();
    EXPECT_EQ(GetRotationMatrixBetween(Frame("C"), Frame("N"), false), nullptr) << zero;
  }
}

}  // namespace
