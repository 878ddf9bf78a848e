// Positions given between points tell one story: a position given the other way round
// replaces the old one, one that closes a loop is filed only when the loop agrees, and every
// later query (positions, distances, velocities) answers from the positions that stand,
// checked against path sums the test forms itself. Also the method words that ask for a
// position, the unit vector of a zero position, and a load given as an object's name.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

namespace {

using Vec = std::array<double, 2>;  // components along Nx> and Ny>

const std::map<std::string, double> kValues{{"x", 0.7}, {"x'", -1.3}};

class PositionConsistencyTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    GetSettings().autoOverwrite = kOn;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("Point", "A, B, C, K"), 1);
    ASSERT_EQ(Declare("Variable", "x'"), 1);
  }
  // The Nx> and Ny> components of a vector text, numerically.
  Vec Components(const std::string& vector) {
    Vec v{};
    const char* units[] = {"Nx>", "Ny>"};
    for (int i = 0; i < 2; ++i) {
      const std::string text = "Dot(" + vector + ", " + units[i] + ")";
      v[i] = Value(Eval(text.c_str()), kValues);
    }
    return v;
  }
};

// The positions the test holds: for each pair {from, to} the position of `to` from `from`.
struct PositionModel {
  std::map<std::pair<char, char>, Vec> links;

  void Set(char from, char to, Vec r) {
    links.erase({to, from});
    links[{from, to}] = r;
  }
  // The position of `to` from `from` summed along a path of links; false when none joins them.
  bool PathSum(char from, char to, Vec* out, std::set<char> seen = {}) const {
    if (from == to) return *out = Vec{}, true;
    seen.insert(from);
    for (const auto& [pair, r] : links) {
      const bool forward = pair.first == from;
      if (!forward && pair.second != from) continue;
      const char next = forward ? pair.second : pair.first;
      Vec rest{};
      if (seen.count(next) || !PathSum(next, to, &rest, seen)) continue;
      const double sign = forward ? 1 : -1;
      *out = Vec{sign * r[0] + rest[0], sign * r[1] + rest[1]};
      return true;
    }
    return false;
  }
};

// A sequence of positions given in both directions, around a loop and against it; after each
// statement every pair of points is asked for its position both ways and its distance, and
// each answer must be the path sum of the positions that stand (x = 0.7).
TEST_F(PositionConsistencyTest, EveryQueryAgreesWithThePositionsThatStand) {
  const double x = kValues.at("x");
  struct Step {
    const char* statement;
    char from, to;        // the position of `to` from `from` it gives
    Vec r;                // its value at x = 0.7
    const char* message;  // 959 replaced the reverse one, 961 refused, null neither
  } steps[] = {
      {"B.SetPosition(A, 3*Nx>)", 'A', 'B', {3, 0}, nullptr},
      {"C.SetPosition(B, 2*Ny>)", 'B', 'C', {0, 2}, nullptr},
      // The other way round: the new position replaces the old one.
      {"A.SetPosition(B, Nx> - x*Ny>)", 'B', 'A', {1, -x}, "959"},
      // Around the loop A, B, C with the value the loop gives: filed, nothing to say.
      {"C.SetPosition(A, -Nx> + (2 + x)*Ny>)", 'A', 'C', {-1, 2 + x}, nullptr},
      // The reverse of a loop link, as it stands: no change to announce.
      {"A.SetPosition(C, Nx> - (2 + x)*Ny>)", 'C', 'A', {1, -2 - x}, nullptr},
      // Against the loop: refused, whichever link it redefines and by which form.
      {"C.SetPosition(A, 5*Nx>)", 'A', 'C', {5, 0}, "961"},
      {"p_A_B> = 4*Nx>", 'A', 'B', {4, 0}, "961"},
      {"A.SetPosition(B, 4*Ny>)", 'B', 'A', {0, 4}, "961"},
      // Outside any loop a position goes on being redefined freely.
      {"K.SetPosition(C, x*Nx>)", 'C', 'K', {x, 0}, nullptr},
      {"p_K_C> = Ny>", 'K', 'C', {0, 1}, "959"},
  };
  PositionModel model;
  const char names[] = "ABCK";
  for (const Step& s : steps) {
    log().Clear();
    Run(s.statement);
    for (const char* m : {"959", "961"}) {
      EXPECT_EQ(log().Has(m), s.message && std::string(s.message) == m) << s.statement << " " << m;
    }
    if (!s.message || std::string(s.message) != "961") model.Set(s.from, s.to, s.r);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        Vec expected{};
        if (i == j || !model.PathSum(names[i], names[j], &expected)) continue;
        // P.GetPosition(Q) is the position of P from Q.
        const std::string call = std::string(1, names[j]) + ".GetPosition(" + names[i] + ")";
        const Vec got = Components(call);
        EXPECT_NEAR(got[0], expected[0], 1e-12) << s.statement << ": " << call;
        EXPECT_NEAR(got[1], expected[1], 1e-12) << s.statement << ": " << call;
        const std::string distance = std::string(1, names[j]) + ".GetDistance(" + names[i] + ")";
        EXPECT_NEAR(Value(Eval(distance.c_str()), kValues), std::hypot(expected[0], expected[1]), 1e-12)
            << s.statement << ": " << distance;
      }
    }
  }
  // The stored quantities themselves agree in both directions.
  EXPECT_EQ(Show("p_A_B>"), "-Nx> + x*Ny>");
  EXPECT_EQ(Show("p_B_A>"), "Nx> - x*Ny>");
  EXPECT_EQ(Show("p_C_K>"), "-Ny>");
}

// After the reverse position is replaced, velocities formed from the position follow the new
// one: v of A in N from B (B at rest) is the time derivative of the last position given.
TEST_F(PositionConsistencyTest, VelocitiesFollowTheReplacingPosition) {
  RunAll({"B.SetVelocity(N, 0>)", "B.SetAcceleration(N, 0>)", "B.SetPosition(A, 3*Nx>)",
          "A.SetPosition(B, x*Nx> + x^2*Ny>)"});
  const double x = kValues.at("x"), xd = kValues.at("x'");
  const Vec v = Components("A.GetVelocity(N, B)");
  EXPECT_NEAR(v[0], xd, 1e-12);
  EXPECT_NEAR(v[1], 2 * x * xd, 1e-12);
  const Vec back = Components("B.GetPosition(A)");
  EXPECT_NEAR(back[0], -x, 1e-12);
  EXPECT_NEAR(back[1], -x * x, 1e-12);
}

// A loop of positions in different frames agrees when the frames' rotation makes it so.
TEST_F(PositionConsistencyTest, ALoopThroughARotatedFrameIsComparedInOneBasis) {
  ASSERT_EQ(Declare("RigidFrame", "F"), 1);
  RunAll({"F.RotateZ(N, x)", "A.SetPosition(No, Fx>)", "B.SetPosition(No, x*Nx>)"});
  log().Clear();
  EXPECT_EQ(Run("A.SetPosition(B, (cos(x) - x)*Nx> + sin(x)*Ny>)"), 1);
  EXPECT_FALSE(log().Has("961"));
  log().Clear();
  Run("A.SetPosition(B, cos(x)*Nx> + sin(x)*Ny>)");
  EXPECT_TRUE(log().Has("961"));
  EXPECT_EQ(Show("A.GetPosition(B)"), "(cos(x)-x)*Nx> + sin(x)*Ny>");
}

// Both sides of a loop hold more than one frame (or none, a zero position): the loop's sum
// is compared in the basis of each frame it holds, and agrees in the rotated frame's.
TEST_F(PositionConsistencyTest, ALoopWrittenInSeveralFramesOnBothSidesIsComparedInOneBasis) {
  ASSERT_EQ(Declare("RigidFrame", "F"), 1);
  RunAll({"F.RotateZ(N, x)", "A.SetPosition(No, 2*Fx>)", "B.SetPosition(No, 2*cos(x)*Nx> + 2*sin(x)*Ny>)"});
  log().Clear();
  EXPECT_EQ(Run("B.SetPosition(A, 0>)"), 1) << console_.Text();
  EXPECT_FALSE(log().Has("961"));
  // A loop that does not close is still refused.
  EXPECT_EQ(Run("K.SetPosition(No, 2*Fy>)"), 1);
  EXPECT_EQ(Run("K.SetPosition(B, 0>)"), 0);
  EXPECT_TRUE(log().Has("961"));
}

// Joined at one place, a position has no direction: the message says it is zero, however
// the zero comes (given, or a path that sums to zero); without a path the old message stays.
TEST_F(PositionConsistencyTest, AZeroPositionHasNoUnitVector) {
  RunAll({"B.SetPosition(A, 0>)", "C.SetPosition(No, Nx>)", "K.SetPosition(No, Nx>)"});
  const struct {
    const char* call;
    const char* message;
  } cases[] = {
      {"B.GetUnitVector(A)", "698"},
      {"A.GetUnitVector(B)", "698"},
      {"C.GetUnitVector(K, 1)", "698"},
      {"C.GetUnitVector(A)", "334"},
  };
  for (const auto& c : cases) {
    log().Clear();
    EXPECT_EQ(Eval(c.call), nullptr) << c.call;
    EXPECT_TRUE(log().Has(c.message)) << c.call;
    EXPECT_EQ(log().Has("334"), std::string(c.message) == "334") << c.call;
  }
  EXPECT_EQ(Show("C.GetUnitVector(No)"), "Nx>");
}

// The word without Get asks, as P.Velocity(N) does; with the Set form's arguments it sets.
TEST_F(PositionConsistencyTest, WordsWithoutGetAsk) {
  ASSERT_EQ(Declare("Particle", "Q"), 1);
  RunAll({"B.SetPosition(A, x*Nx>)", "Q.SetMass(2)"});
  EXPECT_EQ(Show("B.Position(A)"), "x*Nx>");
  EXPECT_EQ(Show("A.PositionVector(B)"), "-x*Nx>");
  EXPECT_EQ(Show("Q.Mass()"), "2");
  RunAll({"C.Position(A, 2*Ny>)"});
  EXPECT_EQ(Show("p_A_C>"), "2*Ny>");
  // The same for a frame's rotation matrix and a body's inertia: the frame or the point alone
  // asks, the Set form's arguments set.
  ASSERT_EQ(Declare("RigidBody", "E, F"), 1);
  RunAll({"E.RotateZ(N, x)", "F.RotationMatrix(N, BodyZ, 2*x)", "E.SetMass(1)", "E.SetInertia(Ecm, 1, 2, 3)"});
  EXPECT_EQ(Show("E.RotationMatrix(N)"), "[cos(x), sin(x), 0;  -sin(x), cos(x), 0;  0, 0, 1]");
  EXPECT_EQ(Show("F_N"), "[cos(2*x), sin(2*x), 0;  -sin(2*x), cos(2*x), 0;  0, 0, 1]");
  EXPECT_EQ(Show("E.Inertia(Ecm)"), "Ex>*Ex> + 2*Ey>*Ey> + 3*Ez>*Ez>");
  RunAll({"E.Inertia(Ecm, 4, 5, 6)"});
  EXPECT_EQ(Show("I_E_Ecm>>"), "4*Ex>*Ex> + 5*Ey>*Ey> + 6*Ez>*Ez>");
}

// A load given as an object's bare name says what the name is, and where it goes when it
// can be the reaction object; nothing is filed and the name is not called unknown.
TEST_F(PositionConsistencyTest, AnObjectNamedAsTheLoadIsSaidToBeNoVector) {
  ASSERT_EQ(Declare("Particle", "Q"), 1);
  ASSERT_EQ(Declare("RigidBody", "E"), 1);
  const struct {
    const char* call;
    const char* what;
    bool hint;
  } cases[] = {
      {"A.AddForce(Q)", "particle", true},
      {"A.AddForce(B)", "point", true},
      {"A.AddForce(E)", "body", false},
      {"E.AddTorque(N)", "frame", true},
      {"E.AddTorque(Q)", "particle", false},
  };
  for (const auto& c : cases) {
    log().Clear();
    console_.Take();
    EXPECT_EQ(Eval(c.call), nullptr) << c.call;
    EXPECT_TRUE(log().Has("697")) << c.call;
    EXPECT_FALSE(log().Has("917")) << c.call;
    const std::string text = console_.Text();
    EXPECT_NE(text.find(std::string("is a ") + c.what + ", not a vector"), std::string::npos) << text;
    EXPECT_EQ(text.find("is given as") != std::string::npos, c.hint) << text;
  }
  EXPECT_EQ(Show("A.GetResultantForce(Q)"), "0>");
}

}  // namespace
