// The mass methods of Systems and bodies against sums formed here by hand: angular momentum
// and inertia of a body with a particle (I.w + r x m v, the parallel-axis rule), resultant
// forces, torques and moments of a loaded body, Newton's dynamics of a compound pendulum,
// the radius of gyration of a rod and the generalized momenta of a double pendulum.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/declarations/newtonian_frame.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"

namespace {

using Values = std::map<std::string, double>;
using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec Times(const Mat& m, const Vec& v) {
  Vec r{};
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}
Vec Plus(Vec a, const Vec& b, double s = 1.0) {
  for (int i = 0; i < 3; ++i) a[i] += s * b[i];
  return a;
}
double DotV(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// m (|r|^2 E - r r): the inertia of a point mass at r.
Mat PointInertia(double m, const Vec& r) {
  Mat out{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = m * ((i == j ? DotV(r, r) : 0.0) - r[i] * r[j]);
  }
  return out;
}
Mat Sum(const Mat& a, const Mat& b) {
  Mat out{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = a[i][j] + b[i][j];
  }
  return out;
}

std::string Numbers(const MessageLog& log) {
  std::string out;
  for (const LoggedMessage& m : log.messages()) out += (out.empty() ? "" : " ") + m.number;
  return out;
}

Values RandomValues(std::mt19937& rng, std::initializer_list<const char*> names) {
  std::uniform_real_distribution<double> d(-1.5, 1.5);
  Values v;
  for (const char* n : names) v[n] = d(rng);
  return v;
}

class MassMethodsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
  }
  // The components of a vector text along the basis of the frame, at the values.
  Vec Components(const std::string& text, const char* frame, const Values& v) {
    Vec out{};
    for (int i = 0; i < 3; ++i) {
      const NodeArenaMarkGuard mark;
      const std::string dot = "Dot(" + text + "," + frame + "xyz"[i] + ">)";
      ExprNode* e = Eval(dot.c_str());
      EXPECT_NE(e, nullptr) << dot << "\n" << console_.Text();
      out[i] = e ? Value(e, v) : NAN;
    }
    return out;
  }
  double Scalar(const char* text, const Values& v) {
    const NodeArenaMarkGuard mark;
    ExprNode* e = Eval(text);
    EXPECT_NE(e, nullptr) << text << "\n" << console_.Text();
    return e ? Value(e, v) : NAN;
  }
  static void ExpectNear(const Vec& got, const Vec& want, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " component " << i;
  }
};

// A body with a general central inertia, turning and moving in any way, and a particle.
// Everything is written in the body's basis, so the hand sums are plain 3-vectors.
class BodyAndParticleTest : public MassMethodsTest {
 protected:
  void SetUp() override {
    MassMethodsTest::SetUp();
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "B"), 1);
    ASSERT_EQ(Declare("Point", "O(N)"), 1);
    ASSERT_EQ(Declare("Particle", "Q"), 1);
    ASSERT_EQ(Declare("Constant", "m, mq, Ixx, Iyy, Izz, Ixy, Iyz, Izx, w1, w2, w3, a1, a2, a3, v1, v2, v3, "
                                  "b1, b2, b3, s1, s2, s3"),
              1);
    RunAll({"B.SetMass(m)", "Q.SetMass(mq)",
            "B.SetInertia(Bcm, Ixx*Bx>*Bx> + Iyy*By>*By> + Izz*Bz>*Bz> + Ixy*(Bx>*By> + By>*Bx>) + "
            "Iyz*(By>*Bz> + Bz>*By>) + Izx*(Bz>*Bx> + Bx>*Bz>))",
            "B.SetAngularVelocity(N, w1*Bx> + w2*By> + w3*Bz>)", "Bcm.SetPosition(O, a1*Bx> + a2*By> + a3*Bz>)",
            "Bcm.SetVelocity(N, v1*Bx> + v2*By> + v3*Bz>)", "Q.SetPosition(O, b1*Bx> + b2*By> + b3*Bz>)",
            "Q.SetVelocity(N, s1*Bx> + s2*By> + s3*Bz>)"});
  }
  struct Hand {
    double m, mq;
    Mat central;
    Vec w, a, v, b, s;
  };
  static Hand HandOf(const Values& x) {
    auto at = [&](const char* n) { return x.at(n); };
    return Hand{at("m"),
                at("mq"),
                {{{at("Ixx"), at("Ixy"), at("Izx")},
                  {at("Ixy"), at("Iyy"), at("Iyz")},
                  {at("Izx"), at("Iyz"), at("Izz")}}},
                {at("w1"), at("w2"), at("w3")},
                {at("a1"), at("a2"), at("a3")},
                {at("v1"), at("v2"), at("v3")},
                {at("b1"), at("b2"), at("b3")},
                {at("s1"), at("s2"), at("s3")}};
  }
  Values Random(std::mt19937& rng) {
    return RandomValues(rng, {"m", "mq", "Ixx", "Iyy", "Izz", "Ixy", "Iyz", "Izx", "w1", "w2", "w3", "a1", "a2", "a3",
                              "v1", "v2", "v3", "b1", "b2", "b3", "s1", "s2", "s3"});
  }
};

TEST_F(BodyAndParticleTest, AngularMomentumAboutAFixedPointAndAboutTheMassCentre) {
  std::mt19937 rng(3);
  for (int i = 0; i < 4; ++i) {
    const Values x = Random(rng);
    const Hand h = HandOf(x);
    const Vec spin = Times(h.central, h.w);
    // About O: I_C.w + m a x v + mq b x s.
    const Vec aboutO = Plus(Plus(spin, Cross(h.a, h.v), h.m), Cross(h.b, h.s), h.mq);
    ExpectNear(Components("System.GetAngularMomentum(O)", "B", x), aboutO, "System about O");
    // About the mass centre the body's own motion adds only its spin; the particle adds
    // mq (b - a) x s.
    const Vec aboutC = Plus(spin, Cross(Plus(h.b, h.a, -1.0), h.s), h.mq);
    ExpectNear(Components("System.GetAngularMomentum(Bcm)", "B", x), aboutC, "System about Bcm");
    ExpectNear(Components("B.GetAngularMomentum(O)", "B", x), Plus(spin, Cross(h.a, h.v), h.m), "B about O");
    ExpectNear(Components("Q.ANGMOM(O)", "B", x), Plus(Vec{}, Cross(h.b, h.s), h.mq), "Q about O");
  }
}

TEST_F(BodyAndParticleTest, InertiaAboutAPointByTheParallelAxisRule) {
  std::mt19937 rng(5);
  const Values x = Random(rng);
  const Hand h = HandOf(x);
  // I_O = I_C + m (|a|^2 E - a a) + mq (|b|^2 E - b b).
  const Mat inertia = Sum(Sum(h.central, PointInertia(h.m, h.a)), PointInertia(h.mq, h.b));
  const NodeArenaMarkGuard mark;
  Symbol* matrix = MatrixOf(Eval("System.GetInertiaMatrix(O, B)"));
  ASSERT_NE(matrix, nullptr) << console_.Text();
  ASSERT_EQ(matrix->rows, 3u);
  ASSERT_EQ(matrix->cols, 3u);
  for (unsigned r = 0; r < 3; ++r) {
    for (unsigned c = 0; c < 3; ++c) EXPECT_NEAR(Cell(*matrix, r, c, x), inertia[r][c], 1e-9) << r << "," << c;
  }
  const Vec e1{1, 0, 0}, e2{0, 1, 0}, e3{0, 0, 1};
  ExpectNear(Components("System.GetInertiaVector(O, Bz>)", "B", x), Times(inertia, e3), "I.Bz>");
  EXPECT_NEAR(Scalar("System.GetProductOfInertia(O, Bx>, By>)", x), DotV(e1, Times(inertia, e2)), 1e-9);
  EXPECT_NEAR(Scalar("System.GetInertiaScalar(O, Bx>+By>, Bz>)", x), DotV(Plus(e1, e2), Times(inertia, e3)), 1e-9);
  EXPECT_NEAR(Scalar("System.GetMomentOfInertia(O, By>)", x), inertia[1][1], 1e-9);
  // The dyadic itself, dotted back.
  ExpectNear(Components("Dot(System.GetInertiaDyadic(O), Bx>)", "B", x), Times(inertia, e1), "dyadic");
}

TEST_F(BodyAndParticleTest, AFrameArgumentIsUsedForTheSumAndTheNewtonianFrameComesBack) {
  FrameObject* n = FindNewtonianFrame();
  // In B the body does not turn and its mass centre is at rest; Q moves with s in N only,
  // and its position in B is constant, so nothing is left.
  EXPECT_EQ(Show("B.GetAngularMomentum(O, B)"), "0>");
  EXPECT_EQ(FindNewtonianFrame(), n);
  // A frame that does not exist: reported, and the Newtonian frame is still N.
  log().Clear();
  EXPECT_EQ(Eval("System.GetAngularMomentum(O, Nowhere)"), nullptr);
  EXPECT_FALSE(Numbers(log()).empty());
  EXPECT_EQ(FindNewtonianFrame(), n);
}

// A body loaded at two of its points, a particle pulled by one of them, and two torques.
class LoadedBodyTest : public MassMethodsTest {
 protected:
  void SetUp() override {
    MassMethodsTest::SetUp();
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "B"), 1);
    ASSERT_EQ(Declare("Point", "P1(B), P2(B), G(N)"), 1);
    ASSERT_EQ(Declare("Particle", "Q"), 1);
    ASSERT_EQ(Declare("Constant", "c1, c2, c3, F1x, F1y, F2, k, T1, T2"), 1);
    RunAll({"P1.SetPosition(Bcm, c1*Bx>)", "P2.SetPosition(Bcm, c2*By>)", "Q.SetPosition(Bcm, c3*Bz>)",
            "P1.AddForce(F1x*Bx> + F1y*By>)", "P2.AddForce(G, F2*Bz>)", "Q.AddForce(P1, k*Bx>)",
            "B.AddTorque(T1*Bz>)", "B.AddTorque(N, T2*Bx>)"});
    ASSERT_EQ(Declare("System", "S(B)"), 1);
  }
};

TEST_F(LoadedBodyTest, ResultantsAgainstHandSums) {
  std::mt19937 rng(9);
  const Values x = RandomValues(rng, {"c1", "c2", "c3", "F1x", "F1y", "F2", "k", "T1", "T2"});
  auto at = [&](const char* n) { return x.at(n); };
  const Vec f1{at("F1x"), at("F1y"), 0}, f2{0, 0, at("F2")}, fq{at("k"), 0, 0};
  const Vec r1{at("c1"), 0, 0}, r2{0, at("c2"), 0}, rq{0, 0, at("c3")};
  const Vec t1{0, 0, at("T1")}, t2{at("T2"), 0, 0};
  // Q and P1 both belong to the System of everything: their force cancels from the sum but
  // not from the moment (it is not along the line Q-P1). G is fixed in N, so its pull on P2
  // is external; so is the torque from N.
  const Vec momentAll = Plus(Plus(Plus(Plus(Cross(r1, f1), Cross(r2, f2)), Cross(rq, fq)), Cross(r1, fq), -1.0),
                             Plus(t1, t2));
  // The System of B alone: Q is outside, so P1 feels -fq from it.
  const Vec momentOfB = Plus(Plus(Plus(Cross(r1, f1), Cross(r2, f2)), Cross(r1, fq), -1.0), Plus(t1, t2));
  const struct {
    const char* text;
    Vec expected;
  } cases[] = {
      {"System.GetResultantForce()", Plus(f1, f2)},
      {"System.GetStatics()", Plus(f1, f2)},
      {"System.GetInherentlyExternalForce()", f1},
      {"System.GetResultantTorque()", Plus(t1, t2)},
      {"System.GetInherentlyExternalTorque()", t1},
      {"System.GetMomentOfForces(Bcm)", momentAll},
      {"System.GetStatics(Bcm)", momentAll},
      {"S.GetResultantForce()", Plus(Plus(f1, f2), fq, -1.0)},
      {"S.GetNetMoment(Bcm)", momentOfB},
      // About another point: M_P1 = M_Bcm + (Bcm - P1) x F.
      {"S.GetResultantMoment(P1)", Plus(momentOfB, Cross(Plus(Vec{}, r1, -1.0), Plus(Plus(f1, f2), fq, -1.0)))},
      // Without an argument the words of one object are its one-member System's.
      {"B.GetResultantForce()", Plus(Plus(f1, f2), fq, -1.0)},
      {"B.GetNetForce()", Plus(Plus(f1, f2), fq, -1.0)},
      {"B.GetResultantTorque()", Plus(t1, t2)},
      {"B.GetTorque()", Plus(t1, t2)},
      {"Q.GetResultantForce()", fq},
      {"Q.GetNetForce()", fq},
  };
  for (const auto& c : cases) ExpectNear(Components(c.text, "B", x), c.expected, c.text);
}

TEST_F(LoadedBodyTest, ArgumentCountsAndTheNewtonianFrameOfStatics) {
  for (const char* text : {"System.GetResultantForce(Bcm)", "System.GetMomentOfForces()", "System.GetStatics(Bcm, N)",
                           "System.GetInherentlyExternalTorque(B)", "B.GetInertiaVector(Bcm)",
                           "B.GetProductOfInertia(Bcm, Bx>)", "B.GetAngularMomentum()", "B.GetGeneralizedMomentum(N)",
                           "B.GetMomentOfEffectiveForce()", "System.GetDynamics(Bcm, N)"}) {
    log().Clear();
    EXPECT_EQ(Eval(text), nullptr) << text;
    EXPECT_TRUE(log().Has("187")) << text << ": " << Numbers(log());
  }
  // With an argument the torque words are not mass methods.
  log().Clear();
  EXPECT_EQ(Eval("S.GetResultantTorque(Bcm)"), nullptr);
  EXPECT_FALSE(log().Has("187"));
}

TEST_F(MassMethodsTest, StaticsOfTheSystemOfEverythingNeedsTheNewtonianFrame) {
  ASSERT_EQ(Declare("Particle", "Q"), 1);
  for (const auto& [text, word] : {std::pair{"System.GetStatics()", "GetResultantForce"},
                                   std::pair{"System.GetStatics(Q)", "GetMomentOfForces"}}) {
    log().Clear();
    EXPECT_EQ(Eval(text), nullptr) << text;
    EXPECT_EQ(log().ArgumentsOf("529"), (std::vector<std::string>{"GetStatics", word})) << text;
  }
  // The resultant itself needs no Newtonian frame: without one everything belongs.
  ASSERT_EQ(Declare("RigidFrame", "A"), 1);
  ASSERT_EQ(Declare("Constant", "F"), 1);
  RunAll({"Q.AddForce(F*Ax>)"});
  const std::string before = console_.Text();
  EXPECT_EQ(Show("System.GetResultantForce()"), "F*Ax>");
  EXPECT_EQ(console_.Text(), before);
}

// A compound pendulum: B turns about Bo (fixed in N) by q, its mass centre at L below.
class PendulumTest : public MassMethodsTest {
 protected:
  void SetUp() override {
    MassMethodsTest::SetUp();
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "B"), 1);
    ASSERT_EQ(Declare("Constant", "L, m, g, J, K"), 1);
    ASSERT_EQ(Declare("Variable", "q'', u'"), 1);
    RunAll({"x = SetGeneralizedSpeed(u)", "y = SetGeneralizedCoordinate(q)", "q' = u", "B.RotateZ(N, q)",
            "Bo.Translate(No, 0>)", "Bcm.Translate(Bo, -L*By>)", "B.SetMass(m)", "B.SetInertia(Bcm, K, K, J)",
            "System.AddForceGravity(-g*Ny>)"});
  }
  Values Random(std::mt19937& rng) {
    Values v = RandomValues(rng, {"q", "u", "u'", "L", "m", "g", "J", "K"});
    v["q'"] = v["u"];
    v["q''"] = v["u'"];
    return v;
  }
};

TEST_F(PendulumTest, NewtonsDynamicsAboutThePivotAndOfTheMassCentre) {
  std::mt19937 rng(13);
  for (int i = 0; i < 4; ++i) {
    const Values v = Random(rng);
    const double q = v.at("q"), u = v.at("u"), du = v.at("u'"), L = v.at("L"), m = v.at("m"), g = v.at("g");
    const double j = v.at("J");
    // About the pivot: (J + m L^2) u' + m g L sin q along Nz>.
    ExpectNear(Components("System.GetDynamics(Bo)", "N", v), {0, 0, (j + m * L * L) * du + m * g * L * std::sin(q)},
               "GetDynamics(Bo)");
    // Without a point: m a_C - F, with r_C = L (sin q, -cos q).
    const Vec a{L * (du * std::cos(q) - u * u * std::sin(q)), L * (du * std::sin(q) + u * u * std::cos(q)), 0};
    ExpectNear(Components("System.GetDynamics()", "N", v), {m * a[0], m * a[1] + m * g, 0}, "GetDynamics()");
    // The moment of the effective forces alone, and the one of the applied forces.
    ExpectNear(Components("B.GetMomentOfEffectiveForce(Bo)", "N", v), {0, 0, (j + m * L * L) * du}, "effective");
    ExpectNear(Components("System.GetMomentOfForces(Bo)", "N", v), {0, 0, -m * g * L * std::sin(q)}, "applied");
    // Kane's equation is the same law.
    EXPECT_NEAR(Scalar("GetElement(System.GetDynamicsKane(), 1, 1)", v),
                (j + m * L * L) * du + m * g * L * std::sin(q), 1e-9);
    // The generalized momentum (J + m L^2) u, and the angular momentum about the pivot.
    EXPECT_NEAR(Scalar("GetElement(B.GetGeneralizedMomentum(), 1, 1)", v), (j + m * L * L) * u, 1e-9);
    ExpectNear(Components("System.GetAngularMomentum(Bo)", "N", v), {0, 0, (j + m * L * L) * u}, "H about Bo");
  }
}

TEST_F(MassMethodsTest, RadiusOfGyrationOfARod) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  ASSERT_EQ(Declare("Point", "E(B)"), 1);
  ASSERT_EQ(Declare("Constant", "m, L"), 1);
  // A thin rod along By> of length L: m L^2/12 about its transverse axes at the centre.
  RunAll({"B.SetMass(m)", "B.SetInertia(Bcm, m*L^2/12, 0, m*L^2/12)", "E.SetPosition(Bcm, L/2*By>)"});
  const Values v{{"m", 2.5}, {"L", 1.7}};
  EXPECT_NEAR(Scalar("B.GetRadiusOfGyration(Bcm, Bx>)", v), 1.7 / std::sqrt(12.0), 1e-12);
  EXPECT_NEAR(Scalar("B.GetRadiusOfGyration(E, Bx>)", v), 1.7 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(Scalar("B.GetRadiusOfGyration(E, By>)", v), 0.0, 1e-12);
  EXPECT_NEAR(Scalar("B.GetMomentOfInertia(E, Bz>)", v), 2.5 * 1.7 * 1.7 / 3.0, 1e-12);
  // A frame has no mass: the zero results with note 942, or error 804 where no value can
  // follow (a zero dyadic has no frame to give a matrix in).
  ASSERT_EQ(Declare("RigidFrame", "F"), 1);
  log().Clear();
  EXPECT_EQ(Show("F.GetInertiaDyadic(E)"), "0>>");
  EXPECT_EQ(Show("F.GetRadiusOfGyration(E, Fx>)"), "0");
  EXPECT_EQ(Numbers(log()), "942 942");
  log().Clear();
  EXPECT_EQ(Eval("F.GetInertiaMatrix(E)"), nullptr);
  EXPECT_TRUE(log().Has("804"));
}

// A double pendulum of two particles with the coordinate rates as speeds: each generalized
// momentum is the partial derivative of the kinetic energy with respect to its speed.
TEST_F(MassMethodsTest, GeneralizedMomentaAreTheSpeedPartialsOfTheKineticEnergy) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("Point", "O(N)"), 1);
  ASSERT_EQ(Declare("Particle", "P1, P2"), 1);
  ASSERT_EQ(Declare("Constant", "L1, L2, m1, m2"), 1);
  ASSERT_EQ(Declare("Variable", "q1'', q2''"), 1);
  RunAll({"s = SetGeneralizedSpeed(q1', q2')", "c = SetGeneralizedCoordinate(q1, q2)", "P1.SetMass(m1)",
          "P2.SetMass(m2)", "P1.SetPosition(O, L1*(sin(q1)*Nx> - cos(q1)*Ny>))",
          "P2.SetPosition(P1, L2*(sin(q2)*Nx> - cos(q2)*Ny>))", "P1.SetVelocityAcceleration(N, O)",
          "P2.SetVelocityAcceleration(N, P1)"});
  const NodeArenaMarkGuard mark;
  Symbol* momenta = MatrixOf(Eval("System.GetGeneralizedMomentum()"));
  ASSERT_NE(momenta, nullptr) << console_.Text();
  ASSERT_EQ(momenta->rows, 2u);
  ExprNode* energy = Eval("System.GetKineticEnergy()");
  ASSERT_NE(energy, nullptr);
  std::mt19937 rng(17);
  for (int i = 0; i < 3; ++i) {
    Values v = RandomValues(rng, {"q1", "q2", "q1'", "q2'", "L1", "L2", "m1", "m2"});
    for (unsigned k = 0; k < 2; ++k) {
      const std::string rate = k == 0 ? "q1'" : "q2'";
      const double h = 1e-5;
      Values up = v, down = v;
      up[rate] += h;
      down[rate] -= h;
      const double partial = (Value(energy, up) - Value(energy, down)) / (2 * h);
      EXPECT_NEAR(Cell(*momenta, k, 0, v), partial, 1e-7) << rate;
    }
  }
}

}  // namespace

namespace {

// Loads between two objects (a spring between two particles, one to a ground point, and a
// torsion spring of a body to N) enter Kane's statics and the power on both sides.
TEST_F(MassMethodsTest, LoadsBetweenTwoObjectsEnterKaneStaticsAndPower) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  ASSERT_EQ(Declare("Particle", "P1, P2"), 1);
  ASSERT_EQ(Declare("Constant", "k, k1, c, m"), 1);
  ASSERT_EQ(Declare("Variable", "x1'', x2'', q'', u1', u2', w'"), 1);
  RunAll({"s = SetGeneralizedSpeed(u1, u2, w)", "y = SetGeneralizedCoordinate(x1, x2, q)", "x1' = u1", "x2' = u2",
          "q' = w", "P1.SetMass(m)", "P2.SetMass(m)", "P1.SetPosition(No, x1*Nx>)", "P2.SetPosition(No, x2*Nx>)",
          "P1.SetVelocity(N, u1*Nx>)", "P2.SetVelocity(N, u2*Nx>)", "B.SetAngularVelocity(N, w*Nz>)",
          "P1.AddForce(No, -k1*x1*Nx>)", "P2.AddForce(P1, -k*(x2-x1)*Nx>)", "B.AddTorque(N, -c*q*Nz>)"});
  const NodeArenaMarkGuard mark;
  Symbol* statics = MatrixOf(Eval("System.GetStaticsKane()"));
  ASSERT_NE(statics, nullptr) << console_.Text();
  ASSERT_EQ(statics->rows, 3u);
  ExprNode* power = Eval("System.GetPower()");
  ASSERT_NE(power, nullptr) << console_.Text();
  std::mt19937 rng(19);
  const Values v = RandomValues(rng, {"k", "k1", "c", "x1", "x2", "q", "u1", "u2", "w"});
  const double f1 = -v.at("k1") * v.at("x1") + v.at("k") * (v.at("x2") - v.at("x1"));
  const double f2 = -v.at("k") * (v.at("x2") - v.at("x1"));
  const double t = -v.at("c") * v.at("q");
  EXPECT_NEAR(Cell(*statics, 0, 0, v), f1, 1e-9);
  EXPECT_NEAR(Cell(*statics, 1, 0, v), f2, 1e-9);
  EXPECT_NEAR(Cell(*statics, 2, 0, v), t, 1e-9);
  EXPECT_NEAR(Value(power, v), f1 * v.at("u1") + f2 * v.at("u2") + t * v.at("w"), 1e-9);
  // A named System takes the loads on its members: the spring filed on P2 acts on P1 too,
  // by its reaction, and between two members on both.
  ASSERT_EQ(Declare("System", "S1(P1), S2(P2), S3(P2, B), S4(P1, P2, B)"), 1);
  const struct {
    const char* call;
    double power;
  } named[] = {{"S1.GetPower()", f1 * v.at("u1")},
               {"S2.GetPower()", f2 * v.at("u2")},
               {"S3.GetPower()", f2 * v.at("u2") + t * v.at("w")},
               {"S4.GetPower()", f1 * v.at("u1") + f2 * v.at("u2") + t * v.at("w")}};
  for (const auto& k : named) {
    ExprNode* p = Eval(k.call);
    ASSERT_NE(p, nullptr) << k.call << "\n" << console_.Text();
    EXPECT_NEAR(Value(p, v), k.power, 1e-9) << k.call << ": " << Text(p);
  }
}

}  // namespace

namespace {

// The System of everything is what is not fixed in the Newtonian frame: a free point and a
// massless frame count, a ground point does not.
TEST_F(MassMethodsTest, TheSystemOfEverythingLeavesOutWhatIsFixedInN) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidFrame", "F"), 1);
  ASSERT_EQ(Declare("Point", "R, G(N)"), 1);
  ASSERT_EQ(Declare("Constant", "F3, F4, T3, T4"), 1);
  RunAll({"R.AddForce(G, F3*Nx>)", "G.AddForce(F4*Ny>)", "F.AddTorque(N, T3*Nz>)", "N.AddTorque(T4*Nx>)"});
  EXPECT_EQ(Show("System.GetResultantForce()"), "F3*Nx>");
  EXPECT_EQ(Show("System.GetResultantTorque()"), "T3*Nz>");
}

}  // namespace

namespace {

// An upright rolling disk whose centre's speeds depend on the spin: the generalized momenta
// of the two independent speeds are Id*u3 and (m*r^2 + J)*u4.
TEST_F(MassMethodsTest, GeneralizedMomentaFoldTheDependentSpeeds) {
  GetSettings().autoZee = kOff;
  ASSERT_NO_FATAL_FAILURE(DeclareRollingDisk());
  RunAll({"Constrain(Dependent[u1, u2])"});
  const NodeArenaMarkGuard mark;
  Symbol* momenta = MatrixOf(Eval("System.GetGeneralizedMomentum()"));
  ASSERT_NE(momenta, nullptr) << console_.Text();
  ASSERT_EQ(momenta->rows, 2u);
  std::mt19937 rng(23);
  for (int i = 0; i < 3; ++i) {
    Values v = RandomValues(rng, {"psi", "phi", "u3", "u4", "r", "m", "J", "Id"});
    v["u1"] = v["r"] * std::cos(v["psi"]) * v["u4"];
    v["u2"] = v["r"] * std::sin(v["psi"]) * v["u4"];
    EXPECT_NEAR(Cell(*momenta, 0, 0, v), v["Id"] * v["u3"], 1e-9);
    EXPECT_NEAR(Cell(*momenta, 1, 0, v), (v["m"] * v["r"] * v["r"] + v["J"]) * v["u4"], 1e-9);
  }
}

}  // namespace

namespace {

// The mass centre of one particle or body is its own point, whatever its mass: massless, not
// given, or given. The System of several divides by the total mass and needs every mass.
TEST_F(MassMethodsTest, TheMassCentreOfOneParticleOrBodyIsItsOwnPoint) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("Particle", "Z, Y, M"), 1);
  ASSERT_EQ(Declare("RigidBody", "B"), 1);
  ASSERT_EQ(Declare("Variable", "x'', y'', z''"), 1);
  RunAll({"Z.SetMass(0)", "M.SetMass(3)", "B.SetMass(0)", "Z.Translate(No, x*Nx> + y*Ny>)",
          "Y.Translate(No, y*Ny> - z*Nz>)", "M.Translate(No, x*y*Nz>)", "Bcm.Translate(No, z^2*Nx>)"});
  std::mt19937 rng(29);
  const Values v = RandomValues(rng, {"x", "y", "z", "x'", "y'", "z'", "x''", "y''", "z''"});
  const double x = v.at("x"), y = v.at("y"), z = v.at("z");
  const double xd = v.at("x'"), yd = v.at("y'"), zd = v.at("z'");
  const double xdd = v.at("x''"), ydd = v.at("y''"), zdd = v.at("z''");
  const struct {
    const char* object;
    Vec position, velocity, acceleration;  // in N, by hand
  } cases[] = {
      {"Z", {x, y, 0}, {xd, yd, 0}, {xdd, ydd, 0}},
      {"Y", {0, y, -z}, {0, yd, -zd}, {0, ydd, -zdd}},
      {"M", {0, 0, x * y}, {0, 0, xd * y + x * yd}, {0, 0, xdd * y + 2 * xd * yd + x * ydd}},
      {"B", {z * z, 0, 0}, {2 * z * zd, 0, 0}, {2 * zd * zd + 2 * z * zdd, 0, 0}},
  };
  for (const auto& c : cases) {
    const std::string o = c.object;
    ExpectNear(Components(o + ".GetCMPosition(No)", "N", v), c.position, o + " position");
    ExpectNear(Components(o + ".GetCMVelocity(N)", "N", v), c.velocity, o + " velocity");
    ExpectNear(Components(o + ".GetCMVelocity()", "N", v), c.velocity, o + " velocity in N");
    ExpectNear(Components(o + ".GetCMAcceleration(N)", "N", v), c.acceleration, o + " acceleration");
  }
  EXPECT_FALSE(log().Has("804")) << console_.Text();
  // Several objects: Y has no mass, so their mass centre cannot be formed.
  log().Clear();
  EXPECT_EQ(Eval("System.GetCMPosition(No)"), nullptr);
  EXPECT_TRUE(log().Has("258")) << console_.Text();
}

}  // namespace

namespace {

// A body A turning in any way with a particle Pa fixed in it, everything in A's basis: Ao at
// r from No with velocity v and acceleration c in N, A's angular velocity w and acceleration
// al, the mass centre at a and Pa at b from Ao. Systems that list A and Pa, in any order and
// with A's own mass centre listed as well, take the sums over both, as the hand sums here.
class BodyWithFixedParticleTest : public MassMethodsTest {
 protected:
  void SetUp() override {
    MassMethodsTest::SetUp();
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "A"), 1);
    ASSERT_EQ(Declare("Particle", "Pa(A)"), 1);
    ASSERT_EQ(Declare("Constant", "m, mp, Ixx, Iyy, Izz, Ixy, Iyz, Izx, r1, r2, r3, v1, v2, v3, c1, c2, c3, w1, w2, "
                                  "w3, l1, l2, l3, a1, a2, a3, b1, b2, b3"),
              1);
    RunAll({"A.SetMass(m)", "Pa.SetMass(mp)",
            "A.SetInertia(Acm, Ixx*Ax>*Ax> + Iyy*Ay>*Ay> + Izz*Az>*Az> + Ixy*(Ax>*Ay> + Ay>*Ax>) + "
            "Iyz*(Ay>*Az> + Az>*Ay>) + Izx*(Az>*Ax> + Ax>*Az>))",
            "A.SetAngularVelocity(N, w1*Ax> + w2*Ay> + w3*Az>)",
            "A.SetAngularAcceleration(N, l1*Ax> + l2*Ay> + l3*Az>)",
            "Ao.SetPosition(No, r1*Ax> + r2*Ay> + r3*Az>)", "Ao.SetVelocity(N, v1*Ax> + v2*Ay> + v3*Az>)",
            "Ao.SetAcceleration(N, c1*Ax> + c2*Ay> + c3*Az>)", "Acm.SetPosition(Ao, a1*Ax> + a2*Ay> + a3*Az>)",
            "Pa.SetPosition(Ao, b1*Ax> + b2*Ay> + b3*Az>)"});
  }
};

TEST_F(BodyWithFixedParticleTest, EveryMassWeightedSumHoldsTheBodyAndTheParticle) {
  // Acm listed with A is A's own mass centre (788); Pa is a mass of its own.
  log().Clear();
  ASSERT_EQ(Declare("System", "S1(A, Pa), S2(Pa, A), S3(Pa, Acm, A)"), 1);
  EXPECT_EQ(log().Count("788"), 1u) << Numbers(log());
  EXPECT_EQ(log().ArgumentsOf("788"), (std::vector<std::string>{"Acm", "A"}));
  std::mt19937 rng(31);
  const Values x = RandomValues(rng, {"m",  "mp", "Ixx", "Iyy", "Izz", "Ixy", "Iyz", "Izx", "r1", "r2",
                                      "r3", "v1", "v2",  "v3",  "c1",  "c2",  "c3",  "w1",  "w2", "w3",
                                      "l1", "l2", "l3",  "a1",  "a2",  "a3",  "b1",  "b2",  "b3"});
  auto at = [&](const char* n) { return x.at(n); };
  auto vec = [&](const char* p) {
    const std::string s(p);
    return Vec{at((s + "1").c_str()), at((s + "2").c_str()), at((s + "3").c_str())};
  };
  const double m = at("m"), mp = at("mp"), total = m + mp;
  const Mat central{
      {{at("Ixx"), at("Ixy"), at("Izx")}, {at("Ixy"), at("Iyy"), at("Iyz")}, {at("Izx"), at("Iyz"), at("Izz")}}};
  const Vec r = vec("r"), v = vec("v"), c = vec("c"), w = vec("w"), al = vec("l"), a = vec("a"), b = vec("b");
  // Points fixed in A: positions from No, velocities and accelerations in N.
  auto position = [&](const Vec& p) { return Plus(r, p); };
  auto velocity = [&](const Vec& p) { return Plus(v, Cross(w, p)); };
  auto acceleration = [&](const Vec& p) { return Plus(Plus(c, Cross(al, p)), Cross(w, Cross(w, p))); };
  auto weighted = [&](const Vec& body, const Vec& particle, double divisor) {
    Vec out = Plus(Vec{}, body, m / divisor);
    return Plus(out, particle, mp / divisor);
  };
  const Vec spin = Times(central, w);
  const Vec angularMomentum =
      Plus(Plus(spin, Cross(position(a), velocity(a)), m), Cross(position(b), velocity(b)), mp);
  const Vec momentOfEffective =
      Plus(Plus(Plus(Times(central, al), Cross(w, spin)), Cross(position(a), acceleration(a)), m),
           Cross(position(b), acceleration(b)), mp);
  const double energy =
      0.5 * (m * DotV(velocity(a), velocity(a)) + DotV(w, spin) + mp * DotV(velocity(b), velocity(b)));
  const Mat inertia = Sum(Sum(central, PointInertia(m, position(a))), PointInertia(mp, position(b)));
  const struct {
    const char* method;
    Vec expected;
  } vectors[] = {
      {"GetCMPosition(No)", weighted(position(a), position(b), total)},
      {"GetCMVelocity(N)", weighted(velocity(a), velocity(b), total)},
      {"GetCMAcceleration(N)", weighted(acceleration(a), acceleration(b), total)},
      {"GetTranslationalMomentum(N)", weighted(velocity(a), velocity(b), 1)},
      {"GetAngularMomentum(No)", angularMomentum},
      {"GetEffectiveForce(N)", weighted(acceleration(a), acceleration(b), 1)},
      {"GetMomentOfEffectiveForce(No)", momentOfEffective},
  };
  for (const char* system : {"S1", "S2", "S3", "System(Pa, A)", "System"}) {
    const std::string s(system);
    EXPECT_NEAR(Scalar((s + ".GetMass()").c_str(), x), total, 1e-9) << s;
    EXPECT_NEAR(Scalar((s + ".GetKineticEnergy()").c_str(), x), energy, 1e-9) << s;
    for (const auto& row : vectors) {
      ExpectNear(Components(s + "." + row.method, "A", x), row.expected, s + "." + row.method);
    }
    const NodeArenaMarkGuard mark;
    Symbol* matrix = MatrixOf(Eval((s + ".GetInertiaMatrix(No, A)").c_str()));
    ASSERT_NE(matrix, nullptr) << s << "\n" << console_.Text();
    for (unsigned i = 0; i < 3; ++i) {
      for (unsigned j = 0; j < 3; ++j) EXPECT_NEAR(Cell(*matrix, i, j, x), inertia[i][j], 1e-9) << s << " " << i << j;
    }
  }
}

// A massless arm: a frame C turned by q, with a particle Pc at L along Cx>. Listed with C, in
// either order, Pc carries all the System's mass, energy and generalized momentum.
TEST_F(MassMethodsTest, AMasslessFrameListedWithItsParticleKeepsTheParticle) {
  ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
  ASSERT_EQ(Declare("RigidFrame", "C"), 1);
  ASSERT_EQ(Declare("Particle", "Pc(C)"), 1);
  ASSERT_EQ(Declare("Constant", "mp, L"), 1);
  ASSERT_EQ(Declare("Variable", "q''"), 1);
  RunAll({"s = SetGeneralizedSpeed(q')", "y = SetGeneralizedCoordinate(q)", "C.RotateZ(N, q)", "Pc.SetMass(mp)",
          "Pc.Translate(No, L*Cx>)"});
  log().Clear();
  ASSERT_EQ(Declare("System", "S(C, Pc), U(Pc, C)"), 1);
  EXPECT_FALSE(log().Has("788")) << Numbers(log());
  std::mt19937 rng(37);
  const Values x = RandomValues(rng, {"mp", "L", "q", "q'", "q''"});
  const double mp = x.at("mp"), l = x.at("L"), rate = x.at("q'"), q = x.at("q");
  for (const char* system : {"S", "U"}) {
    const std::string s(system);
    EXPECT_NEAR(Scalar((s + ".GetMass()").c_str(), x), mp, 1e-12) << s;
    EXPECT_NEAR(Scalar((s + ".GetKineticEnergy()").c_str(), x), 0.5 * mp * l * l * rate * rate, 1e-12) << s;
    EXPECT_NEAR(Scalar(("GetElement(" + s + ".GetGeneralizedMomentum(), 1, 1)").c_str(), x), mp * l * l * rate, 1e-12);
    EXPECT_NEAR(Scalar(("GetElement(" + s + ".GetGeneralizedEffectiveForce(), 1, 1)").c_str(), x),
                mp * l * l * x.at("q''"), 1e-12);
    ExpectNear(Components(s + ".GetCMPosition(No)", "N", x), {l * std::cos(q), l * std::sin(q), 0}, s);
  }
  EXPECT_FALSE(log().Has("804")) << console_.Text();
}

}  // namespace
