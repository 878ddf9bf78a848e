// Rotate, Simprot and SetAngularVelocityAcceleration end to end, and the angular velocities,
// accelerations and kinematical equations they give, checked against finite differences of
// the rotation matrices they file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "mechanics/kinematics/angular_velocity.h"
#include "mechanics/rotations/kinematical_equations.h"
#include "mechanics/objects/object_records.h"
#include "mechanics/rotations/rotation_matrices.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/expr/expr_helpers.h"

namespace {

// A smooth motion of one variable: value, first and second derivative at time t.
struct Motion {
  double a, b, c, d;  // a + b t + c sin(d t)
  double At(double t) const { return a + b * t + c * std::sin(d * t); }
  double Rate(double t) const { return b + c * d * std::cos(d * t); }
  double Acceleration(double t) const { return -c * d * d * std::sin(d * t); }
};

class OrientationTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidFrame", "A, B, C"), 1);
    ASSERT_EQ(Declare("Variable", "q'', p'', r''"), 1);
    motions_ = {{"q", {0.3, 0.8, 0.5, 1.3}}, {"p", {-0.7, -0.4, 0.9, 0.7}}, {"r", {1.1, 0.5, -0.6, 2.1}}};
  }
  // A fresh workspace within one test, the old one released first.
  void Restart() {
    TearDown();
    extra_.clear();
    SetUp();
  }
  // Values of the variables and their derivatives at t (extra values may be added).
  std::map<std::string, double> ValuesAt(double t) const {
    std::map<std::string, double> v;
    for (const auto& [name, m] : motions_) {
      v[name] = m.At(t);
      v[name + "'"] = m.Rate(t);
      v[name + "''"] = m.Acceleration(t);
    }
    for (const auto& [name, f] : extra_) v[name] = f(t);
    return v;
  }
  // The components in frame F of a vector at t.
  std::array<double, 3> In(const ExprNode* v, const char* frame, double t) {
    std::array<double, 3> out{};
    Symbol* m = MatrixOf(VectorToComponentMatrix(v, Frame(frame)));
    EXPECT_NE(m, nullptr);
    if (!m) return out;
    const auto values = ValuesAt(t);
    for (unsigned k = 0; k < 3; ++k) out[k] = Cell(*m, k, 0, values);
    return out;
  }
  std::array<double, 9> Matrix(const char* a, const char* b, double t) {
    Symbol* m = GetRotationMatrixBetween(Frame(a), Frame(b), true);
    std::array<double, 9> v{};
    EXPECT_NE(m, nullptr);
    if (!m) return v;
    const auto values = ValuesAt(t);
    for (unsigned k = 0; k < 9; ++k) v[k] = Cell(*m, k / 3, k % 3, values);
    return v;
  }
  // The angular velocity of A in B, in A's basis, from central differences of A_B:
  // w1 = a3 . a2', w2 = a1 . a3', w3 = a2 . a1' (rows of A_B are A's axes in B's basis).
  std::array<double, 3> NumericAngularVelocity(const char* a, const char* b, double t) {
    const double h = 1e-5;
    const auto r = Matrix(a, b, t), plus = Matrix(a, b, t + h), minus = Matrix(a, b, t - h);
    std::array<double, 9> d{};
    for (unsigned k = 0; k < 9; ++k) d[k] = (plus[k] - minus[k]) / (2 * h);
    std::array<double, 3> w{};
    for (unsigned n = 0; n < 3; ++n) {
      for (unsigned k = 0; k < 3; ++k) w[n] += r[((n + 2) % 3) * 3 + k] * d[((n + 1) % 3) * 3 + k];
    }
    return w;
  }
  void ExpectAngularVelocity(const char* a, const char* b, const std::string& what) {
    const std::string name = std::string("w_") + a + "_" + b + ">";
    for (double t : {0.0, 0.4, 1.7}) {
      ExprNode* w = Eval(name.c_str());
      ASSERT_NE(w, nullptr) << what;
      const auto symbolic = In(w, a, t);
      const auto numeric = NumericAngularVelocity(a, b, t);
      for (unsigned k = 0; k < 3; ++k) EXPECT_NEAR(symbolic[k], numeric[k], 1e-7) << what << " t=" << t << " k=" << k;
    }
  }
  // alf_A_B> against the derivative in B of w_A_B> (components in B, central differences).
  void ExpectAngularAcceleration(const char* a, const char* b, const std::string& what) {
    const std::string wName = std::string("w_") + a + "_" + b + ">";
    const std::string alfName = std::string("alf_") + a + "_" + b + ">";
    const double h = 1e-5;
    for (double t : {0.2, 1.1}) {
      ExprNode* w = Eval(wName.c_str());
      ExprNode* alf = Eval(alfName.c_str());
      ASSERT_NE(w, nullptr) << what;
      ASSERT_NE(alf, nullptr) << what;
      const auto plus = In(w, b, t + h), minus = In(w, b, t - h), symbolic = In(alf, b, t);
      for (unsigned k = 0; k < 3; ++k) {
        EXPECT_NEAR(symbolic[k], (plus[k] - minus[k]) / (2 * h), 1e-6) << what << " t=" << t << " k=" << k;
      }
    }
  }
  bool Stored(char kind, const char* a, const char* b) {
    bool reversed = false;
    return (kind == 'P' ? FindStoredAngularVelocity(Frame(a), Frame(b), &reversed)
                        : FindStoredAngularAcceleration(Frame(a), Frame(b), &reversed)) != nullptr &&
           !reversed;
  }

  std::map<std::string, Motion> motions_;
  std::map<std::string, std::function<double(double)>> extra_;
};

TEST_F(OrientationTest, RotateAboutAnAxisFilesMatrixVelocityAndAcceleration) {
  ASSERT_EQ(Run("B.RotateX(N, q)"), 1);
  EXPECT_EQ(Show("w_B_N>"), "q'*Bx>");
  EXPECT_EQ(Show("alf_B_N>"), "q''*Bx>");
  EXPECT_NE(console_.Text().find("B_N = [1, 0, 0;  0, cos(q), sin(q);  0, -sin(q), cos(q)]"), std::string::npos);
  // The axis is read from the word typed.
  ASSERT_EQ(Run("C.RotateZ(N, p)"), 1);
  EXPECT_EQ(Show("w_C_N>"), "p'*Cz>");
  ExpectAngularVelocity("C", "N", "RotateZ");
  ASSERT_EQ(Run("A.RotateNegativeX(N, r)"), 1);
  EXPECT_EQ(Show("w_A_N>"), "-r'*Ax>");
  ExpectAngularVelocity("A", "N", "RotateNegativeX");
  const std::map<std::string, double> values{{"r", 0.6}};
  Symbol* an = MatrixOf(Eval("A_N"));
  ASSERT_NE(an, nullptr);
  EXPECT_NEAR(Cell(*an, 1, 2, values), -std::sin(0.6), 1e-15);  // about -x
}

TEST_F(OrientationTest, ChainedRotationsComposeToTheNewtonianFrame) {
  ASSERT_EQ(Run("B.RotateX(N, q)"), 1);
  ASSERT_EQ(Run("C.RotateY(B, p)"), 1);
  ASSERT_EQ(Run("A.Rotate(C, 3, r)"), 1);
  EXPECT_TRUE(Stored('P', "C", "N"));
  EXPECT_TRUE(Stored('R', "C", "N"));
  EXPECT_TRUE(Stored('P', "A", "N"));
  ExpectAngularVelocity("C", "N", "w_C_N");
  ExpectAngularVelocity("A", "N", "w_A_N");
  ExpectAngularAcceleration("C", "N", "alf_C_N");
  ExpectAngularAcceleration("A", "N", "alf_A_N");
}

TEST_F(OrientationTest, AnglesThatCannotBeDifferentiated) {
  ASSERT_EQ(Declare("Constant", "k"), 1);
  ASSERT_EQ(Declare("Variable", "s'"), 1);
  ASSERT_EQ(Run("B.RotateX(N, k)"), 1);
  EXPECT_NE(Eval("B_N"), nullptr);
  // The angle is constant: its derivative is zero.
  EXPECT_EQ(Show("w_B_N>"), "0>");
  ASSERT_EQ(Run("C.RotateY(N, s)"), 1);  // once, not twice
  EXPECT_TRUE(Stored('P', "C", "N"));
  EXPECT_FALSE(Stored('R', "C", "N"));
  // Angles that cannot be differentiated once file the matrix alone, and the quiet test
  // prints nothing of its own; atan2 is said to be the reason, with what to write instead.
  ASSERT_EQ(Declare("RigidFrame", "K, E, F"), 1);
  const struct {
    const char* rotate;
    const char* frame;
    std::vector<std::string> note;  // arguments of 952, empty for none
  } cases[] = {
      {"K.RotateZ(N, atan2(q, p))", "K", {"K", "N", "atan2(q,p)"}},
      {"E.Rotate(N, BODY123, q, atan2(p, 2), r)", "E", {"E", "N", "q, atan2(p,2), r"}},
      {"F.RotateX(N, floor(q))", "F", {}},
  };
  for (const auto& c : cases) {
    log().Clear();
    console_.Take();
    ASSERT_EQ(Run(c.rotate), 1) << c.rotate;
    EXPECT_NE(Eval((std::string(c.frame) + "_N").c_str()), nullptr) << c.rotate;
    EXPECT_FALSE(Stored('P', c.frame, "N")) << c.rotate;
    EXPECT_EQ(log().ArgumentsOf("952"), c.note) << c.rotate;
    EXPECT_EQ(console_.Text().find("Error"), std::string::npos) << console_.Text();
  }
}

// Angular velocities in frames that no rotation matrix relates: the angular acceleration
// along the path needs the transport term, and what is missing for it is named, whether it
// is asked for or filed by the Set form; no fallback then claims that no path exists or that
// an angular velocity is unknown. Once the matrix is given the same path composes.
TEST_F(OrientationTest, AMissingRotationMatrixOfTheTransportTermIsNamed) {
  log().Clear();
  ASSERT_EQ(Run("A.SetAngularVelocityAcceleration(N, q*Nz>)"), 1);
  EXPECT_NE(Run("B.SetAngularVelocityAcceleration(A, p*Ax>)"), 1);
  const std::vector<std::string> named{"B", "N", "Cross(w_A_N>, w_B_A>)", "N", "A", "alf_B_N>"};
  EXPECT_EQ(log().ArgumentsOf("953"), named);
  log().Clear();
  EXPECT_EQ(Eval("B.GetAngularAcceleration(N)"), nullptr);
  EXPECT_EQ(log().ArgumentsOf("953"), named);
  EXPECT_FALSE(log().Has("012"));
  EXPECT_FALSE(log().Has("304"));
  // Without an angular acceleration path the derivative in N is taken; its unit vector's
  // rate fails on the same matrix, not on an angular velocity said to be unknown.
  log().Clear();
  ASSERT_EQ(Run("C.SetAngularVelocity(A, r*Ay>)"), 1);
  EXPECT_EQ(Eval("C.GetAngularAcceleration(N)"), nullptr);
  EXPECT_TRUE(log().Has("159")) << console_.Text();
  EXPECT_FALSE(log().Has("304")) << console_.Text();
  // With A oriented in N: alf_B_N> = alf_B_A> + alf_A_N> + w_A_N> x w_B_A>, in A's basis
  // q'' Az> + p' Ax> + q' p Ay>.
  GetSettings().autoOverwrite = kOn;  // A.RotateZ files w_A_N> again
  ASSERT_EQ(Run("A.RotateZ(N, q)"), 1);
  for (const double t : {0.2, 1.1}) {
    const auto v = ValuesAt(t);
    const double want[3] = {v.at("p'"), v.at("q'") * v.at("p"), v.at("q''")};
    for (int i = 0; i < 3; ++i) {
      const std::string dot = std::string("Dot(B.GetAngularAcceleration(N), A") + "xyz"[i] + ">)";
      EXPECT_NEAR(Value(Eval(dot.c_str()), v), want[i], 1e-12) << dot << "\n" << console_.Text();
    }
  }
}

// A rotation with a speed defines q' from the speed and q'' from the speed's derivative in
// one command: it neither warns that q'' gets no value nor defines it twice, whatever
// SetAutoDifferentiate says.
TEST_F(OrientationTest, ARotationWithASpeedDefinesBothDerivativesWithoutAWarning) {
  for (const char* differentiate : {kOff, kOn}) {
    Restart();
    GetSettings().autoDifferentiate = differentiate;
    ASSERT_EQ(Declare("Variable", "u'"), 1);
    extra_["u"] = [](double t) { return 0.4 + std::cos(1.7 * t); };
    extra_["u'"] = [](double t) { return -1.7 * std::sin(1.7 * t); };
    log().Clear();
    ASSERT_EQ(Run("B.RotateX(N, q, u)"), 1) << console_.Text();
    EXPECT_FALSE(log().Has("298")) << differentiate << "\n" << console_.Text();
    EXPECT_FALSE(log().Has("296")) << differentiate << "\n" << console_.Text();
    const Symbol* qRate = FindSymbol("q'");
    const Symbol* qSecond = FindSymbol("q''");
    ASSERT_TRUE(qRate && qSecond && SymbolHasValue(*qRate) && SymbolHasValue(*qSecond));
    for (const double t : {0.3, 1.2}) {
      const auto v = ValuesAt(t);
      EXPECT_NEAR(Value(GetSymbolValue(*qRate), v), v.at("u"), 1e-14) << differentiate;
      EXPECT_NEAR(Value(GetSymbolValue(*qSecond), v), v.at("u'"), 1e-14) << differentiate;
    }
  }
}

TEST_F(OrientationTest, SequencesAndParametersGiveTheMatrixAngularVelocity) {
  const char* words[] = {"BODY123", "BODY313", "SPACE231", "SPACE121", "BODY-12-3"};
  for (const char* word : words) {
    Restart();
    const std::string statement = std::string("B.Rotate(N, ") + word + ", q, p, r)";
    ASSERT_EQ(Run(statement.c_str()), 1) << word;
    ExpectAngularVelocity("B", "N", word);
    ExpectAngularAcceleration("B", "N", word);
  }
  // Euler and Rodrigues parameters of a rotation by q about a fixed oblique axis.
  const double k[3] = {0.48, -0.6, 0.64};
  Restart();
  ASSERT_EQ(Declare("Variable", "e0', e1', e2', e3'"), 1);
  const Motion q = motions_.at("q");
  extra_["e0"] = [q](double t) { return std::cos(q.At(t) / 2); };
  extra_["e0'"] = [q](double t) { return -std::sin(q.At(t) / 2) * q.Rate(t) / 2; };
  for (int i = 0; i < 3; ++i) {
    const double ki = k[i];
    const std::string n = "e" + std::to_string(i + 1);
    extra_[n] = [q, ki](double t) { return ki * std::sin(q.At(t) / 2); };
    extra_[n + "'"] = [q, ki](double t) { return ki * std::cos(q.At(t) / 2) * q.Rate(t) / 2; };
  }
  ASSERT_EQ(Run("B.Rotate(N, EulerParameter, e0, e1, e2, e3)"), 1);
  ExpectAngularVelocity("B", "N", "Euler parameters");
  Restart();
  ASSERT_EQ(Declare("Variable", "r1', r2', r3'"), 1);
  extra_.clear();
  for (int i = 0; i < 3; ++i) {
    const double ki = k[i];
    const std::string n = "r" + std::to_string(i + 1);
    extra_[n] = [q, ki](double t) { return ki * std::tan(q.At(t) / 2); };
    extra_[n + "'"] = [q, ki](double t) {
      const double c = std::cos(q.At(t) / 2);
      return ki * q.Rate(t) / (2 * c * c);
    };
  }
  ASSERT_EQ(Run("B.Rotate(N, Rodrigues, r1, r2, r3)"), 1);
  ExpectAngularVelocity("B", "N", "Rodrigues parameters");
}

TEST_F(OrientationTest, SetAngularVelocityAccelerationForms) {
  ASSERT_EQ(Run("B.SetAngularVelocityAcceleration(N, q'*Bz>)"), 1);
  EXPECT_EQ(Show("alf_B_N>"), "q''*Bz>");
  // The sequence form gives the angular velocity that the rotation by the sequence implies.
  ASSERT_EQ(Run("A.SetAngularVelocityAcceleration(N, SPACE312, q, p, r)"), 1);
  ASSERT_EQ(Run("C.Rotate(N, SPACE312, q, p, r)"), 1);
  std::string fromSequence = Show("w_A_N>");
  for (char& c : fromSequence) c = c == 'A' ? 'C' : c;
  EXPECT_EQ(fromSequence, Show("w_C_N>"));
  EXPECT_TRUE(Stored('R', "A", "N"));
  ASSERT_EQ(Run("A.SetAngularVelocityAcceleration(N, BODY12, q, p)"), 0);
  EXPECT_TRUE(log().Has("193"));
}

TEST_F(OrientationTest, SimprotFilesTheTransposeAndNoAngularVelocity) {
  ASSERT_EQ(Run("Simprot(N, B, 3, q)"), 1);
  bool reversed = false;
  EXPECT_EQ(FindStoredRotationMatrix(Frame("N"), Frame("B"), &reversed), FindSymbol("N_B"));
  EXPECT_FALSE(reversed);
  Symbol* nb = MatrixOf(Eval("N_B"));
  ASSERT_NE(nb, nullptr);
  const std::map<std::string, double> values{{"q", 0.9}};
  EXPECT_NEAR(Cell(*nb, 0, 1, values), -std::sin(0.9), 1e-15);  // the transpose of RotateZ's matrix
  EXPECT_NEAR(Cell(*nb, 1, 0, values), std::sin(0.9), 1e-15);
  EXPECT_EQ(FindStoredAngularVelocity(Frame("B"), Frame("N"), &reversed), nullptr);
  EXPECT_EQ(Run("Simprot(N, B, 3)"), 0);
  EXPECT_TRUE(log().Has("187"));
}

// Each kinematical equation against the finite difference of the parameter it defines.
TEST_F(OrientationTest, PoissonEquationsFollowTheMatrixDerivative) {
  ASSERT_EQ(Run("B.Rotate(N, BODY312, q, p, r)"), 1);
  std::vector<std::string> names;
  for (int k = 0; k < 9; ++k) names.push_back("c" + std::to_string(k / 3 + 1) + std::to_string(k % 3 + 1));
  std::string declaration;
  for (const std::string& n : names) declaration += (declaration.empty() ? "" : ", ") + n;
  ASSERT_EQ(Declare("Variable", declaration.c_str()), 1);
  for (bool transpose : {false, true}) {
    std::vector<KinematicalEquation> equations;
    ASSERT_TRUE(MakePoissonKinematicalEquations(Frame("B"), Frame("N"), names, transpose, equations));
    ASSERT_EQ(equations.size(), 9u);
    for (double t : {0.1, 0.9}) {
      // The parameters take the values of B_N (read transposed with the flag).
      const auto r = Matrix("B", "N", t), plus = Matrix("B", "N", t + 1e-5), minus = Matrix("B", "N", t - 1e-5);
      auto values = ValuesAt(t);
      for (unsigned k = 0; k < 9; ++k) values[names[k]] = r[transpose ? (k % 3) * 3 + k / 3 : k];
      for (unsigned k = 0; k < 9; ++k) {
        const unsigned index = static_cast<unsigned>(std::find(names.begin(), names.end(), equations[k].name) - names.begin());
        ASSERT_LT(index, 9u);
        const unsigned cell = transpose ? (index % 3) * 3 + index / 3 : index;
        EXPECT_NEAR(Value(equations[k].rate, values), (plus[cell] - minus[cell]) / 2e-5, 1e-7)
            << equations[k].name << " transpose " << transpose;
      }
    }
  }
  // A rotation about z: the first row (cos q, sin q, 0) gives x' = -q'*sin(q).
  Restart();
  ASSERT_EQ(Run("B.RotateZ(N, q)"), 1);
  std::vector<KinematicalEquation> simple;
  std::vector<std::string> row{"cos(q)", "sin(q)", "0", "-sin(q)", "cos(q)", "0", "0", "0", "1"};
  ASSERT_TRUE(MakePoissonKinematicalEquations(Frame("B"), Frame("N"), row, false, simple));
  EXPECT_EQ(Text(simple[0].rate), "-sin(q)*q'");
}

// The two Poisson words file A_N (the plain one from the names read column by column) and
// emit equations that satisfy M' = -[w x] M for the matrix M = A_N they filed, w the
// angular velocity's components in A, at random orientations and rates.
TEST_F(OrientationTest, PoissonWordsFileTheirMatrixAndFollowThePhysics) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> d(-1.5, 1.5);
  for (const bool plain : {true, false}) {
    Restart();
    std::vector<std::string> names;
    std::string list;
    for (int k = 0; k < 9; ++k) {
      names.push_back("c" + std::to_string(k / 3 + 1) + std::to_string(k % 3 + 1));
      list += (k ? ", " : "") + names.back();
      ASSERT_EQ(Declare("Variable", (names.back() + "'").c_str()), 1);
    }
    ASSERT_EQ(Declare("Variable", "w1, w2, w3"), 1);
    RunAll({"A.SetAngularVelocity(N, w1*Ax> + w2*Ay> + w3*Az>)"});
    const std::string statement =
        std::string(plain ? "A.SetPoissonParameterODE(N, " : "A.SetPoissonParameterODENoTranspose(N, ") + list + ")";
    ASSERT_EQ(Run(statement.c_str()), 1) << console_.Text();
    const Symbol* filed = GetRotationMatrixBetween(Frame("A"), Frame("N"), true);
    ASSERT_NE(filed, nullptr);
    for (unsigned k = 0; k < 9; ++k) {
      // Element (i, j) of A_N is the name typed in place (i, j), or (j, i) for the plain word.
      EXPECT_EQ(Text(filed->value.cells[k]), names[plain ? (k % 3) * 3 + k / 3 : k]) << k;
    }
    // M from three angles: a proper rotation, as every A_N is.
    RunAll({"B.Rotate(N, BODY123, q, p, r)"});
    for (int trial = 0; trial < 3; ++trial) {
      std::map<std::string, double> values = ValuesAt(d(rng) + 2.0);
      Symbol* rotation = GetRotationMatrixBetween(Frame("B"), Frame("N"), true);
      ASSERT_NE(rotation, nullptr);
      double m[9], w[3] = {d(rng), d(rng), d(rng)};
      for (unsigned k = 0; k < 9; ++k) m[k] = Cell(*rotation, k / 3, k % 3, values);
      values = {{"w1", w[0]}, {"w2", w[1]}, {"w3", w[2]}};
      for (unsigned k = 0; k < 9; ++k) values[names[plain ? (k % 3) * 3 + k / 3 : k]] = m[k];
      for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j) {
          // (-[w x] M)_ij = -(w x column j of M)_i.
          const unsigned i1 = (i + 1) % 3, i2 = (i + 2) % 3;
          const double expected = -(w[i1] * m[i2 * 3 + j] - w[i2] * m[i1 * 3 + j]);
          const std::string rate = names[plain ? j * 3 + i : i * 3 + j] + "'";
          const Symbol* s = FindSymbol(rate.c_str(), false, false);
          ASSERT_NE(s, nullptr) << rate;
          EXPECT_NEAR(Value(GetSymbolValue(*s), values), expected, 1e-12)
              << rate << (plain ? " plain" : " NoTranspose");
        }
      }
    }
  }
}

// Under SetAutoExpress ON the angular velocity of a body in the Newtonian frame is expressed
// in the frame of its inertia dyadic; notice 290 only where no stored matrix between the two
// frames keeps an axis.
TEST_F(OrientationTest, AutoExpressPutsTheAngularVelocityInTheFrameOfTheInertia) {
  GetSettings().autoExpress = kOn;
  ASSERT_EQ(Declare("RigidBody", "G, H"), 1);
  ASSERT_EQ(Declare("Constant", "Ia, Ib, Ic"), 1);
  ASSERT_EQ(Declare("Variable", "u, v"), 1);
  RunAll({"A.RotateZ(N, 0.3)", "G.RotateX(A, p)", "G.SetInertia(Gcm, A, Ia, Ib, Ic)",
          "H.SetRotationMatrix(N, BODY12, p, 0.2)", "H.SetInertia(Hcm, N, Ia, Ib, Ic)"});
  log().Clear();
  RunAll({"G.SetAngularVelocity(N, u*Gx> + v*Gy>)"});
  EXPECT_FALSE(log().Has("290"));
  RunAll({"H.SetAngularVelocity(N, u*Hx> + v*Hy>)"});
  EXPECT_EQ(log().Count("290"), 1u);
  const struct {
    const char* name;
    const char* body;
    const char* inertiaFrame;
  } cases[] = {{"w_G_N>", "G", "A"}, {"w_H_N>", "H", "N"}};
  for (const auto& k : cases) {
    ExprNode* w = Eval(k.name);
    ASSERT_NE(w, nullptr) << k.name;
    uint32_t count = 0;
    EXPECT_EQ(GetSoleFrameOfVector(w, &count), &Frame(k.inertiaFrame)) << k.name << ": " << Text(w);
    // The same vector: its components in the body agree with u, v, 0.
    auto values = ValuesAt(0.6);
    values["u"] = 0.8;
    values["v"] = -1.3;
    Symbol* m = MatrixOf(VectorToComponentMatrix(w, Frame(k.body)));
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(Cell(*m, 0, 0, values), 0.8, 1e-12) << k.name;
    EXPECT_NEAR(Cell(*m, 1, 0, values), -1.3, 1e-12) << k.name;
    EXPECT_NEAR(Cell(*m, 2, 0, values), 0.0, 1e-12) << k.name;
  }
  GetSettings().autoExpress = kOff;
}

// The angular velocity formed from a matrix has each component simplified and multiplied
// out, so that products of elements and rates meet their like terms.
TEST_F(OrientationTest, TheAngularVelocityFromAMatrixIsExpanded) {
  RunAll({"A.SetRotationMatrix(N, [cos(p)^2-sin(p)^2, 2*sin(p)*cos(p), 0; -2*sin(p)*cos(p), cos(p)^2-sin(p)^2, 0;"
          " 0, 0, 1])",
          "A.SetAngularVelocityFromRotationMatrix(N)", "B.SetRotationMatrix(N, SPACE123, q, p, r)",
          "B.SetAngularVelocityFromRotationMatrix(N)"});
  EXPECT_EQ(Show("w_A_N>"), "2*p'*Az>");
  EXPECT_EQ(Show("w_B_N>"), "(q'-sin(p)*r')*Bx> + (cos(q)*p'+sin(q)*cos(p)*r')*By> + (cos(p)*cos(q)*r'-sin(q)*p')*Bz>");
  ExpectAngularVelocity("B", "N", "SPACE123 from its matrix");
}

// The statement with the scalar Euler parameter last files the matrix of those parameters too.
TEST_F(OrientationTest, TheEulerStatementWithTheScalarLastFilesItsMatrix) {
  ASSERT_EQ(Declare("Variable", "f0', f1', f2', f3', u3"), 1);
  RunAll({"w_B_N> = u3*Bz>", "B.SetEulerParameterODE1234(N, f1, f2, f3, f0)"});
  const Symbol* filed = GetRotationMatrixBetween(Frame("B"), Frame("N"), true);
  ASSERT_NE(filed, nullptr);
  const std::map<std::string, double> v{{"f0", 0.5}, {"f1", 0.1}, {"f2", -0.7}, {"f3", 0.3}};
  EXPECT_NEAR(Cell(*filed, 0, 0, v), 2 * (0.25 + 0.01) - 1, 1e-15);
  EXPECT_NEAR(Cell(*filed, 0, 1, v), 2 * (0.1 * -0.7 + 0.3 * 0.5), 1e-15);
  EXPECT_EQ(Text(GetSymbolValue(*FindSymbol("f0'", false, false))), "-0.5*f3*u3");
}

// A parameter command with too many or too few names is refused before anything is filed:
// no matrix from the first names, no rates; the right count then files both.
TEST_F(OrientationTest, AParameterCommandWithTheWrongCountFilesNothing) {
  ASSERT_EQ(Declare("Variable", "f0', f1', f2', f3', g1', g2', g3', u3"), 1);
  RunAll({"w_B_N> = u3*Bz>"});
  for (const char* wrong : {"B.SetEulerParameterODE(N, f0, f1, f2, f3, f0)", "B.SetEulerParameterODE(N, f0, f1, f2)",
                            "B.SetRodriguesParameterODE(N, g1, g2, g3, g1)",
                            "B.SetRotationMatrixODE(N, EulerParameters, f0, f1, f2, f3, f0)"}) {
    log().Clear();
    EXPECT_EQ(Run(wrong), 0) << wrong;
    EXPECT_TRUE(log().Has("187")) << wrong << "\n" << console_.Text();
    EXPECT_EQ(GetRotationMatrixBetween(Frame("B"), Frame("N"), false), nullptr) << wrong;
    for (const char* rate : {"f0'", "f1'", "g1'"}) {
      EXPECT_EQ(GetSymbolValue(*FindSymbol(rate, false, false)), nullptr) << wrong << " " << rate;
    }
  }
  ASSERT_EQ(Run("B.SetEulerParameterODE(N, f0, f1, f2, f3)"), 1) << console_.Text();
  EXPECT_NE(GetRotationMatrixBetween(Frame("B"), Frame("N"), true), nullptr);
  EXPECT_EQ(Text(GetSymbolValue(*FindSymbol("f0'", false, false))), "-0.5*f3*u3");
}

// The forms taken from the rotation matrix say so when no matrix joins the frames.
TEST_F(OrientationTest, TheFormsFromTheMatrixNameTheMissingMatrix) {
  ASSERT_EQ(Declare("RigidFrame", "E"), 1);
  for (const char* call : {"E.SetAngularVelocityFromRotationMatrix(N)", "E.GetAngularVelocityFromRotationMatrix(N)"}) {
    log().Clear();
    EXPECT_EQ(Run(call), 0) << call;
    EXPECT_EQ(log().ArgumentsOf("159"), (std::vector<std::string>{"E", "N"})) << call << "\n" << console_.Text();
  }
}

TEST_F(OrientationTest, EulerAndRodriguesEquationsFollowTheParameters) {
  ASSERT_EQ(Run("B.Rotate(N, BODY231, q, p, r)"), 1);
  ASSERT_EQ(Declare("Variable", "e0, e1, e2, e3, r1, r2, r3"), 1);
  std::vector<KinematicalEquation> euler, rodrigues;
  ASSERT_TRUE(MakeEulerParameterKinematicalEquations(Frame("B"), Frame("N"), {"e0", "e1", "e2", "e3"}, false, euler));
  ASSERT_TRUE(MakeRodriguesKinematicalEquations(Frame("B"), Frame("N"), {"r1", "r2", "r3"}, rodrigues));
  // Parameters of B_N from the matrix (Euler: e0 = sqrt(1 + trace)/2, e_i from the skew part).
  auto parameters = [this](double t, double e[4]) {
    const auto m = Matrix("B", "N", t);
    e[0] = std::sqrt(1 + m[0] + m[4] + m[8]) / 2;
    e[1] = (m[5] - m[7]) / (4 * e[0]);
    e[2] = (m[6] - m[2]) / (4 * e[0]);
    e[3] = (m[1] - m[3]) / (4 * e[0]);
  };
  // The extraction must give back the matrix the Euler-parameter form builds.
  Symbol* form = MakeEulerParameterRotationMatrix("e0", "e1", "e2", "e3");
  for (double t : {0.15, 0.8}) {
    double e[4], plus[4], minus[4];
    parameters(t, e);
    parameters(t + 1e-5, plus);
    parameters(t - 1e-5, minus);
    auto values = ValuesAt(t);
    for (int k = 0; k < 4; ++k) values["e" + std::to_string(k)] = e[k];
    for (int k = 1; k <= 3; ++k) values["r" + std::to_string(k)] = e[k] / e[0];
    const auto m = Matrix("B", "N", t);
    for (unsigned k = 0; k < 9; ++k) ASSERT_NEAR(Cell(*form, k / 3, k % 3, values), m[k], 1e-12);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(Value(euler[static_cast<size_t>(k)].rate, values), (plus[k] - minus[k]) / 2e-5, 1e-7)
          << euler[static_cast<size_t>(k)].name;
    }
    for (int k = 1; k <= 3; ++k) {
      const double rate = (plus[k] / plus[0] - minus[k] / minus[0]) / 2e-5;
      EXPECT_NEAR(Value(rodrigues[static_cast<size_t>(k - 1)].rate, values), rate, 1e-7)
          << rodrigues[static_cast<size_t>(k - 1)].name;
    }
  }
}

}  // namespace

namespace {

TEST_F(OrientationTest, AngularVelocityFromTheMatrixEqualsTheOneSetDirectly) {
  ASSERT_EQ(Run("B.RotateX(N, q)"), 1);
  EXPECT_EQ(Text(AngularVelocityFromStoredRotation(Frame("B"), Frame("N"), nullptr)), "q'*Bx>");
  ASSERT_EQ(Run("C.Rotate(N, BODY231, q, p, r)"), 1);
  ExprNode* fromMatrix = AngularVelocityFromStoredRotation(Frame("C"), Frame("N"), nullptr);
  ExprNode* set = Eval("w_C_N>");
  ASSERT_NE(fromMatrix, nullptr);
  ASSERT_NE(set, nullptr);
  for (double t : {0.0, 0.7}) {
    const auto a = In(fromMatrix, "C", t), b = In(set, "C", t);
    for (unsigned k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-12);
  }
  // Only the matrix given: the angular velocity is derived from it, with notice 007.
  ASSERT_EQ(Run("A_N = [cos(r),0,-sin(r);0,1,0;sin(r),0,cos(r)]"), 1);
  EXPECT_EQ(Show("w_A_N>"), "r'*Ay>");
  EXPECT_EQ(log().ArgumentsOf("007"), (std::vector<std::string>{"A", "N", "t"}));
}

}  // namespace

namespace {

// Every three-angle sequence word, and negative axes.
std::vector<std::string> SequenceWords() {
  std::vector<std::string> words;
  const char* triples[] = {"121", "123", "131", "132", "212", "213", "231", "232", "312", "313", "321", "323"};
  for (const char* kind : {"BODY", "SPACE"}) {
    for (const char* t : triples) words.push_back(std::string(kind) + t);
  }
  words.push_back("BODY-31-2");
  words.push_back("SPACE2-1-3");
  return words;
}

// SetAngularVelocity with an orientation form gives the angular velocity that the matrix of
// the same form implies (the matrix filed on its own, w compared with w x = R' R^T at three
// times of random smooth motions).
TEST_F(OrientationTest, SetAngularVelocityFormsGiveTheMatrixAngularVelocity) {
  std::mt19937 random(20261215u);
  std::uniform_real_distribution<double> any(-1.5, 1.5);
  const std::vector<std::string> words = SequenceWords();
  for (size_t index = 0; index < words.size(); ++index) {
    const std::string& word = words[index];
    Restart();
    for (auto& [name, m] : motions_) m = {any(random), any(random), any(random), 0.5 + std::fabs(any(random))};
    ASSERT_EQ(Run(("B.SetRotationMatrix(N, " + word + ", q, p, r)").c_str()), 1) << word;
    ASSERT_EQ(Run(("B.SetAngularVelocity(N, " + word + ", q, p, r)").c_str()), 1) << word;
    ExpectAngularVelocity("B", "N", word);
    // The statement that also sets the angular acceleration gives the same w (it forms w by
    // the same code: a few words suffice).
    if (index % 6 != 1) continue;
    ASSERT_EQ(Run(("C.SetRotationMatrix(N, " + word + ", q, p, r)").c_str()), 1) << word;
    ASSERT_EQ(Run(("C.SetAngularVelocityAcceleration(N, " + word + ", q, p, r)").c_str()), 1) << word;
    ExpectAngularVelocity("C", "N", word + " statement");
    ExpectAngularAcceleration("C", "N", word + " statement");
  }
  // Euler and Rodrigues parameters of a rotation by q about a fixed oblique axis.
  const double k[3] = {0.48, -0.6, 0.64};
  for (const bool euler : {true, false}) {
    Restart();
    ASSERT_EQ(Declare("Variable", "e0', e1', e2', e3'"), 1);
    const Motion q = motions_.at("q");
    extra_["e0"] = [q](double t) { return std::cos(q.At(t) / 2); };
    extra_["e0'"] = [q](double t) { return -std::sin(q.At(t) / 2) * q.Rate(t) / 2; };
    for (int i = 0; i < 3; ++i) {
      const double ki = k[i];
      const std::string n = "e" + std::to_string(i + 1);
      if (euler) {
        extra_[n] = [q, ki](double t) { return ki * std::sin(q.At(t) / 2); };
        extra_[n + "'"] = [q, ki](double t) { return ki * std::cos(q.At(t) / 2) * q.Rate(t) / 2; };
      } else {
        extra_[n] = [q, ki](double t) { return ki * std::tan(q.At(t) / 2); };
        extra_[n + "'"] = [q, ki](double t) {
          const double c = std::cos(q.At(t) / 2);
          return ki * q.Rate(t) / (2 * c * c);
        };
      }
    }
    const std::string form = euler ? "EulerParameter, e0, e1, e2, e3" : "Rodrigues, e1, e2, e3";
    ASSERT_EQ(Run(("B.SetRotationMatrix(N, " + form + ")").c_str()), 1) << form;
    ASSERT_EQ(Run(("B.SetAngularVelocity(N, " + form + ")").c_str()), 1) << form;
    ExpectAngularVelocity("B", "N", form);
  }
}

TEST_F(OrientationTest, SetAngularVelocityFormsWithTheWrongArguments) {
  const struct {
    const char* statement;
    const char* message;
  } cases[] = {
      {"B.SetAngularVelocity(N, EulerParameter, q, p, r)", "193"},
      {"B.SetAngularVelocity(N, Rodrigues, q, p)", "193"},
      {"B.SetAngularVelocity(N, BODY123, q, p)", "187"},
      {"B.SetAngularVelocity(N, BODY12, q, p)", "193"},
      {"B.SetAngularVelocity(N, BODY112, q, p, r)", "180"},
      {"B.SetAngularVelocity(N, Sideways, q, p, r)", "193"},
  };
  for (const auto& c : cases) {
    log().Clear();
    EXPECT_NE(Run(c.statement), 1) << c.statement;
    EXPECT_TRUE(log().Has(c.message)) << c.statement;
    EXPECT_FALSE(Stored('P', "B", "N")) << c.statement;
  }
}

// A rotation given only its frame has no form to name: it needs its arguments.
TEST_F(OrientationTest, ARotationWithOnlyItsFrameNeedsItsArguments) {
  for (const char* method : {"RotateX", "Rotate", "RotateNegativeZ"}) {
    log().Clear();
    EXPECT_EQ(Run(("B." + std::string(method) + "(N)").c_str()), 0) << method;
    EXPECT_EQ(log().ArgumentsOf("187"), std::vector<std::string>{method});
    EXPECT_FALSE(log().Has("193")) << method;
  }
}

}  // namespace

namespace {

// The equations of the angles that SetRotationMatrixODE emits for a sequence (through the
// macro file KinDiffs) give rates whose rotation-matrix derivative is the angular velocity
// set: w x = R' R^T at random states, with R' from central differences along the rates.
TEST_F(OrientationTest, SequenceAngleEquationsReproduceTheAngularVelocity) {
  std::mt19937 random(7u);
  std::uniform_real_distribution<double> angle(-2.5, 2.5), middle(0.4, 1.2), speed(-2.0, 2.0);
  for (const std::string& word : SequenceWords()) {
    Restart();
    // Not differentiating the solved rates spares Solve's advice to use SolveDt (the angles
    // have second derivatives), which waits 2 s.
    GetSettings().autoDifferentiate = kNone;
    ASSERT_EQ(Declare("Variable", "u1, u2, u3"), 1);
    ASSERT_EQ(Run("w_B_N> = u1*Bx> + u2*By> + u3*Bz>"), 1);
    ASSERT_EQ(Run(("B.SetRotationMatrixODE(N, " + word + ", q, p, r)").c_str()), 1) << word;
    const ExprNode* rates[3] = {};
    for (int k = 0; k < 3; ++k) {
      const Symbol* s = FindSymbol(k == 0 ? "q'" : k == 1 ? "p'" : "r'");
      ASSERT_NE(s, nullptr);
      ASSERT_NE(rates[k] = GetSymbolValue(*s), nullptr) << word << " has no equation for angle " << k + 1;
    }
    Symbol* m = MatrixOf(Eval("B_N"));
    ASSERT_NE(m, nullptr) << word;
    std::map<std::string, double> values{{"q", angle(random)}, {"p", middle(random)}, {"r", angle(random)},
                                         {"u1", speed(random)}, {"u2", speed(random)}, {"u3", speed(random)}};
    double rate[3];
    for (int k = 0; k < 3; ++k) rate[k] = Value(rates[k], values);
    auto at = [&](double h) {
      auto v = values;
      v["q"] += h * rate[0];
      v["p"] += h * rate[1];
      v["r"] += h * rate[2];
      std::array<double, 9> cells{};
      for (unsigned k = 0; k < 9; ++k) cells[k] = Cell(*m, k / 3, k % 3, v);
      return cells;
    };
    const double h = 1e-6;
    const auto r = at(0), plus = at(h), minus = at(-h);
    for (unsigned n = 0; n < 3; ++n) {
      double w = 0;
      for (unsigned k = 0; k < 3; ++k) {
        w += r[((n + 2) % 3) * 3 + k] * (plus[((n + 1) % 3) * 3 + k] - minus[((n + 1) % 3) * 3 + k]) / (2 * h);
      }
      EXPECT_NEAR(w, values["u" + std::to_string(n + 1)], 1e-7) << word << " component " << n + 1;
    }
  }
}

}  // namespace
