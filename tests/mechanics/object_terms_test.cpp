// The per-object terms of System sums against hand results: a pendulum body with an offset
// mass centre, a body whose inertia is given about an accelerating point, and a particle.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frames_fixture.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "mechanics/systems/object_terms.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/objects/quantity_slots.h"
#include "mechanics/vectors/vector_products.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"

namespace {

const std::map<std::string, double> kValues = {{"q", 0.7},  {"q'", 1.3}, {"q''", -0.4}, {"x", 0.2}, {"x'", -0.9},
                                               {"x''", 2.1}, {"L", 0.8}, {"m", 3.0},    {"G", 9.8}, {"J", 0.6},
                                               {"J1", 0.5}, {"J2", 1.1}, {"J3", 4.0}};

class ObjectTermsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    GetSettings().pauseOnWarning = 0;
    ASSERT_EQ(Declare("NewtonianFrame", "N"), 1);
    ASSERT_EQ(Declare("RigidBody", "B"), 1);
    ASSERT_EQ(Declare("Particle", "R"), 1);
    ASSERT_EQ(Declare("Variable", "q'', x''"), 1);
    ASSERT_EQ(Declare("Constant", "L, m, G, J, J1, J2, J3"), 1);
    Run("B.RotateZ(N, q)");
    Run("B.SetMass(m)");
  }
  Symbol& Speeds() {
    Symbol* list = NewMatrix(2, 1);
    list->value.cells[0] = NewSymbolNode(FindSymbol("q'"));
    list->value.cells[1] = NewSymbolNode(FindSymbol("x'"));
    return *list;
  }
  ObjectRef Body() { return MakeObjectRef(FindBodyOrFrame("B")); }
  double At(const ExprNode* e) { return Value(e, kValues); }
  FrameObject& N() { return Frame("N"); }
};

TEST_F(ObjectTermsTest, PendulumWithOffsetMassCentre) {
  Run("Bo.Translate(No, 0>)");
  Run("Bcm.Translate(Bo, L*Bx>)");
  Run("B.SetInertia(Bcm, J, J, J3)");
  const double l = kValues.at("L"), mass = kValues.at("m"), u = kValues.at("q'"), du = kValues.at("q''");
  const double izz = kValues.at("J3"), q = kValues.at("q");
  // Kinetic energy (without the one half): m L^2 q'^2 + Izz q'^2.
  EXPECT_NEAR(At(GetMemberKineticEnergy(Body(), N(), KineticEnergyPart::kWhole)), (mass * l * l + izz) * u * u,
              1e-12);
  // The generalized effective force for q': (m L^2 + Izz) q''; nothing for x'.
  std::vector<ExprNode*> terms;
  ASSERT_TRUE(GetGeneralizedEffectiveForceTerms(Body(), N(), Speeds(), terms));
  EXPECT_NEAR(At(terms[0]), (mass * l * l + izz) * du, 1e-12);
  EXPECT_NEAR(At(terms[1]), 0.0, 1e-12);
  // The generalized momentum: the body's rotational part and the mass centre's.
  std::vector<ExprNode*> rotational, translational;
  ASSERT_TRUE(GetGeneralizedMomentumTerms(Body(), N(), Speeds(), rotational));
  ASSERT_TRUE(GetGeneralizedMomentumTerms(MakeObjectRef(FindPointOrParticle("Bcm")), N(), Speeds(), translational));
  EXPECT_NEAR(At(rotational[0]) + At(translational[0]), (mass * l * l + izz) * u, 1e-12);
  // Angular momentum about Bo: (Izz + m L^2) q' Bz>.
  EXPECT_NEAR(At(DotVectors(GetBodyAngularMomentum(*FindBodyOrFrame("B"), *FindPointOrParticle("Bo"), N()),
                            Eval("Bz>"))),
              (izz + mass * l * l) * u, 1e-12);
  // Gravity g = -G*Ny>: V = -m g.r = m G L sin q, for any way of writing g.
  PointObject& bcm = *FindPointOrParticle("Bcm");
  EXPECT_NEAR(At(GetParticleGravityPotentialEnergy(bcm, Eval("-G*Ny>"), nullptr)), mass * kValues.at("G") * l * std::sin(q),
              1e-12);
  EXPECT_NEAR(At(GetParticleGravityPotentialEnergy(bcm, Eval("G*Ny>"), nullptr)), -mass * kValues.at("G") * l * std::sin(q),
              1e-12);
  // The gravity force is filed on the mass centre.
  GetParticleGravityForce(bcm, Eval("-G*Ny>"));
  EXPECT_EQ(Show("Force_Bcm>"), "-G*m*Ny>");
}

TEST_F(ObjectTermsTest, BodyWhoseInertiaIsGivenAboutAnAcceleratingPoint) {
  // Bo slides along Nx; the inertia is given about Bo only, so Bo is the point of the moment.
  Run("Bo.Translate(No, x*Nx>)");
  Run("Bcm.Translate(Bo, L*Bx>)");
  Run("B.SetInertia(Bo, J1, J2, J3)");
  const double l = kValues.at("L"), mass = kValues.at("m"), q = kValues.at("q");
  const double du = kValues.at("q''"), dq = kValues.at("q'"), ddx = kValues.at("x''");
  const double izzC = kValues.at("J3") - mass * l * l;
  std::vector<ExprNode*> terms;
  ASSERT_TRUE(GetGeneralizedEffectiveForceTerms(Body(), N(), Speeds(), terms));
  // a_C = x'' Nx> + L q'' By> - L q'^2 Bx>; v_C,q = L By>, v_C,x = Nx>, w_q = Bz>.
  EXPECT_NEAR(At(terms[0]), mass * l * (l * du - ddx * std::sin(q)) + izzC * du, 1e-12);
  EXPECT_NEAR(At(terms[1]), mass * (ddx - l * du * std::sin(q) - l * dq * dq * std::cos(q)), 1e-12);
  // The same about the mass centre (the inertia moved there by the parallel-axis rule).
  ExprNode* about = GetBodyMomentOfEffectiveForce(*FindBodyOrFrame("B"), *FindPointOrParticle("Bcm"), N());
  EXPECT_NEAR(At(DotVectors(about, Eval("Bz>"))), izzC * du, 1e-12);
}

TEST_F(ObjectTermsTest, ParticleTermsAndKineticEnergyParts) {
  Run("R.Translate(No, x*Nx> + L*q*Ny>)");
  Run("R.SetMass(m)");
  PointObject& r = *FindPointOrParticle("R");
  const double mass = kValues.at("m"), dx = kValues.at("x'"), dq = kValues.at("q'"), l = kValues.at("L");
  EXPECT_EQ(Show("R.GetVelocity(N)"), "x'*Nx> + L*q'*Ny>");
  EXPECT_NEAR(At(GetParticleKineticEnergy(r, N(), KineticEnergyPart::kWhole)), mass * (dx * dx + l * l * dq * dq),
              1e-12);
  EXPECT_NEAR(At(GetParticleMassTerm(r)), mass, 0);
  std::vector<ExprNode*> terms;
  ASSERT_TRUE(GetGeneralizedEffectiveForceTerms(MakeObjectRef(&r), N(), Speeds(), terms));
  EXPECT_NEAR(At(terms[0]), mass * l * l * kValues.at("q''"), 1e-12);
  EXPECT_NEAR(At(terms[1]), mass * kValues.at("x''"), 1e-12);
  // An applied force's generalized active forces: F . v_r.
  Run("R.AddForce(G*Ny>)");
  ASSERT_TRUE(GetGeneralizedActiveForceTerms(MakeObjectRef(&r), N(), Speeds(), terms));
  EXPECT_NEAR(At(terms[0]), kValues.at("G") * l, 1e-12);
  EXPECT_NEAR(At(terms[1]), 0.0, 1e-12);
  EXPECT_NEAR(At(GetAppliedPowerTerm(MakeObjectRef(&r), N())), kValues.at("G") * l * dq, 1e-12);
  // A massless particle contributes nothing.
  Run("R.SetMass(0)");
  EXPECT_TRUE(IsZeroValuedExpression(GetParticleTranslationalMomentum(r, N())));
  EXPECT_TRUE(IsZeroValuedExpression(GetParticleKineticEnergy(r, N(), KineticEnergyPart::kWhole)));
}

}  // namespace
