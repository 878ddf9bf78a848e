// The Kutta-Merson integrator against closed-form solutions, its output points and its
// failure codes.
#include "symbolic/numeric/kutta_merson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_nodes.h"
#include "support/message_log.h"
#include "support/test_session.h"

namespace {

using Rhs = std::function<bool(double x, const double* y, double* dydx)>;

class FunctionSource : public IntegratorDerivativeSource {
 public:
  explicit FunctionSource(Rhs rhs) : rhs_(std::move(rhs)) {}
  bool ComputeDerivatives(double x, const double* y, double* dydx) override {
    lastX = x;
    return rhs_(x, y, dydx);
  }
  double lastX = std::numeric_limits<double>::quiet_NaN();

 private:
  Rhs rhs_;
};

struct OutputRow {
  double x;
  bool withoutError;
  std::vector<double> state;
};

class RecordingOutput : public IntegratorOutputWriter {
 public:
  explicit RecordingOutput(const KuttaMersonIntegrator& integrator) : integrator_(integrator) {}
  bool WriteIntegratorOutput(double x, bool withoutError, IntegratorRowCounters& counters) override {
    rows.push_back({x, withoutError, std::vector<double>(integrator_.state, integrator_.state + integrator_.size())});
    countersAtCall.push_back(counters.screen == 0 && counters.file == 0);
    counters.screen = counters.file = 5;  // a writer counting down from its print interval
    return rows.size() != failAtRow;
  }
  std::vector<OutputRow> rows;
  std::vector<bool> countersAtCall;
  size_t failAtRow = 0;  // 1-based row whose write fails; 0 never

 private:
  const KuttaMersonIntegrator& integrator_;
};

class KuttaMersonTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSessionForTest(); }
  void TearDown() override { ResetMemoryForTest(); }

  // An integrator over the given initial state with time in t_.
  void Prepare(KuttaMersonIntegrator& integrator, std::vector<double>& y, FunctionSource& source) {
    integrator.independentVariable = NewSymbol(kKindIndependent, "t");
    integrator.time = &t_;
    integrator.state = y.data();
    integrator.derivativeSource = &source;
  }
  double t_ = 0.0;
};

TEST_F(KuttaMersonTest, ExponentialDecayStaysWithinTheTolerance) {
  FunctionSource source([](double, const double* y, double* d) {
    d[0] = -y[0];
    return true;
  });
  std::vector<double> y = {1.0};
  KuttaMersonIntegrator integrator(1);
  Prepare(integrator, y, source);
  RecordingOutput output(integrator);
  ASSERT_TRUE(integrator.RunKuttaMersonIntegration(0.0, 5.0, 0.25, 1e-9, 1e-9, &output));
  ASSERT_EQ(output.rows.size(), 21u);
  for (const OutputRow& row : output.rows) {
    EXPECT_NEAR(row.state[0], std::exp(-row.x), 1e-8) << row.x;
    EXPECT_TRUE(row.withoutError);
  }
  EXPECT_EQ(t_, 5.0);
  EXPECT_NEAR(integrator.derivatives()[0], -y[0], 0.0);  // refreshed at the end point
}

TEST_F(KuttaMersonTest, HarmonicOscillatorKeepsPhaseAndEnergy) {
  const double omega = 3.0;
  FunctionSource source([omega](double, const double* y, double* d) {
    d[0] = y[1];
    d[1] = -omega * omega * y[0];
    return true;
  });
  std::vector<double> y = {1.0, 0.0};
  KuttaMersonIntegrator integrator(2);
  Prepare(integrator, y, source);
  RecordingOutput output(integrator);
  ASSERT_TRUE(integrator.RunKuttaMersonIntegration(0.0, 20.0, 0.1, 1e-10, 1e-10, &output));
  const double energy0 = 0.5 * omega * omega;
  double worstDrift = 0.0;
  for (const OutputRow& row : output.rows) {
    EXPECT_NEAR(row.state[0], std::cos(omega * row.x), 1e-7) << row.x;
    EXPECT_NEAR(row.state[1], -omega * std::sin(omega * row.x), 3e-7) << row.x;
    const double energy = 0.5 * row.state[1] * row.state[1] + 0.5 * omega * omega * row.state[0] * row.state[0];
    worstDrift = std::fmax(worstDrift, std::fabs(energy - energy0) / energy0);
  }
  EXPECT_LT(worstDrift, 1e-7);
  // Every accepted step costs five evaluations; the count is kept for the caller.
  EXPECT_GT(integrator.derivativeCount, 5u * 200u);
}

TEST_F(KuttaMersonTest, OutputPointsAreExactMultiplesAndTheLastIsTheEnd) {
  const struct {
    double start, end, step;
    size_t outputs;
  } cases[] = {
      {0.0, 1.0, 0.1, 11},          // ten steps of 0.1 end at 1
      {0.0, 0.3, 0.1, 4},           // 3 * 0.1 is not 0.3 in floating point
      {0.0, 1.0 + 1e-9, 0.1, 11},   // an end within 1e-7 of a step of an output point: no tiny interval
      {0.0, 1.05, 0.1, 12},         // the last interval is shortened to end on the end point
      {1.0, 0.0, -0.1, 11},         // backwards
      {2.0, 2.0, 0.5, 1},           // no interval: only the initial state
  };
  for (const auto& c : cases) {
    FunctionSource source([](double, const double* y, double* d) {
      d[0] = -y[0];
      return true;
    });
    std::vector<double> y = {1.0};
    KuttaMersonIntegrator integrator(1);
    Prepare(integrator, y, source);
    RecordingOutput output(integrator);
    ASSERT_TRUE(integrator.RunKuttaMersonIntegration(c.start, c.end, c.step, 1e-10, 1e-10, &output)) << c.end;
    ASSERT_EQ(output.rows.size(), c.outputs) << c.end;
    for (size_t k = 0; k + 1 < output.rows.size(); ++k) {
      EXPECT_EQ(output.rows[k].x, c.start + static_cast<double>(k) * c.step) << c.end << " " << k;
    }
    EXPECT_EQ(output.rows.back().x, c.end);
    EXPECT_EQ(t_, c.end);
    EXPECT_NEAR(y[0], std::exp(-(c.end - c.start)), 1e-9 * std::exp(-(c.end - c.start))) << c.end;
    // First and last rows are always due: the counters are 0 there.
    EXPECT_TRUE(output.countersAtCall.front());
    EXPECT_TRUE(output.countersAtCall.back());
    if (output.rows.size() > 2) {
      EXPECT_FALSE(output.countersAtCall[1]);
    }
  }
}

TEST_F(KuttaMersonTest, AConstantStateDoublesItsStepButNeverBeyondTheOutputStep) {
  FunctionSource source([](double, const double*, double* d) {
    d[0] = 0.0;
    return true;
  });
  std::vector<double> y = {2.0};
  KuttaMersonIntegrator integrator(1);
  Prepare(integrator, y, source);
  ASSERT_TRUE(integrator.RunKuttaMersonIntegration(0.0, 1.0, 0.1, 1e-8, 1e-8, nullptr));
  // One refresh at the start, then per output interval one step of five evaluations and the
  // refresh at its output point.
  EXPECT_EQ(integrator.derivativeCount, 1u + 10u * 6u);
  EXPECT_EQ(y[0], 2.0);
}

TEST_F(KuttaMersonTest, InvalidArgumentsAreRefusedBeforeIntegrating) {
  const struct {
    double start, end, step, absolute, relative;
  } cases[] = {
      {0.0, 1.0, 0.1, 0.0, 1e-8},       // absolute tolerance 0
      {0.0, 1.0, 0.1, 1e-8, -1.0},      // negative relative tolerance
      {0.0, 1.0, -0.1, 1e-8, 1e-8},     // step against the direction
      {1.0, 0.0, 0.1, 1e-8, 1e-8},      // backwards with a forward step
      {0.0, 1.0, 0.0, 1e-8, 1e-8},      // zero step
      {0.0, 0.0, 0.0, 1e-8, 1e-8},      // zero step on an empty interval
      {0.0, NAN, 0.1, 1e-8, 1e-8},      // no end
  };
  for (const auto& c : cases) {
    FunctionSource source([](double, const double*, double* d) {
      d[0] = 1.0;
      return true;
    });
    std::vector<double> y = {0.0};
    KuttaMersonIntegrator integrator(1);
    Prepare(integrator, y, source);
    RecordingOutput output(integrator);
    MessageLog log;
    EXPECT_FALSE(integrator.RunKuttaMersonIntegration(c.start, c.end, c.step, c.absolute, c.relative, &output));
    EXPECT_TRUE(log.Has("722"));
    EXPECT_TRUE(output.rows.empty());
    EXPECT_EQ(integrator.derivativeCount, 0u);
  }
}

TEST_F(KuttaMersonTest, ANonFiniteDerivativeFailsAtTheLastAcceptedPoint) {
  for (const double bad : {NAN, INFINITY}) {
    // Finite up to 0.5, then NaN or infinite.
    FunctionSource source([bad](double x, const double*, double* d) {
      d[0] = x < 0.5 ? 1.0 : bad;
      return true;
    });
    std::vector<double> y = {0.0};
    KuttaMersonIntegrator integrator(1);
    Prepare(integrator, y, source);
    RecordingOutput output(integrator);
    MessageLog log;
    EXPECT_EQ(integrator.IntegrateKuttaMerson(0.0, 1.0, 0.1, 1e-8, 1e-8, &output, nullptr),
              KuttaMersonResult::kDerivativeFailed);
    // The step across 0.5 failed: time and state stay at the last accepted point, and the
    // derivatives were refreshed there (not at time plus the rejected step).
    EXPECT_NEAR(t_, 0.4, 1e-15);
    EXPECT_NEAR(y[0], t_, 1e-12);
    EXPECT_EQ(source.lastX, t_);
    ASSERT_FALSE(output.rows.empty());
    EXPECT_FALSE(output.rows.back().withoutError);
    EXPECT_TRUE(output.countersAtCall.back());
  }
  // Through the messages: 734 names the independent variable and where it stopped.
  FunctionSource failing([](double x, const double*, double* d) {
    d[0] = 1.0;
    return x < 0.25;
  });
  std::vector<double> y = {0.0};
  KuttaMersonIntegrator integrator(1);
  Prepare(integrator, y, failing);
  MessageLog log;
  EXPECT_FALSE(integrator.RunKuttaMersonIntegration(0.0, 1.0, 0.1, 1e-8, 1e-8, nullptr));
  EXPECT_EQ(log.ArgumentsOf("734"), (std::vector<std::string>{"t", "0.2"}));
}

TEST_F(KuttaMersonTest, ABlowUpStopsWithTheWorstStateNamed) {
  // y' = y^2 from y(0) = 1 reaches infinity at t = 1.
  FunctionSource source([](double, const double* y, double* d) {
    d[0] = 0.0;
    d[1] = y[1] * y[1];
    return true;
  });
  std::vector<double> y = {0.0, 1.0};
  KuttaMersonIntegrator integrator(2);
  Prepare(integrator, y, source);
  Symbol* names = NewMatrix(2, 1);
  names->value.cells[0] = MakeSymbolReferenceNode(*NewSymbol(kKindVariable, "calm"));
  names->value.cells[1] = MakeSymbolReferenceNode(*NewSymbol(kKindVariable, "wild"));
  integrator.stateNames = names;
  MessageLog log;
  EXPECT_FALSE(integrator.RunKuttaMersonIntegration(0.0, 2.0, 0.1, 1e-8, 1e-8, nullptr));
  const std::vector<std::string> arguments = log.ArgumentsOf("735");
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(arguments[0], "t");
  EXPECT_EQ(arguments[2], "wild");
  EXPECT_LT(t_, 1.0);
  EXPECT_GT(t_, 0.99);
  EXPECT_NEAR(y[1], 1.0 / (1.0 - t_), 1e-5 / (1.0 - t_) / (1.0 - t_));
}

TEST_F(KuttaMersonTest, AStepThatNoLongerMovesTheTimeStops) {
  // Far from 0 in time a blow-up (y' = y^2) halves the step until it no longer changes t.
  const double start = 1e12;
  FunctionSource source([](double, const double* y, double* d) {
    d[0] = y[0] * y[0];
    return true;
  });
  std::vector<double> y = {1.0};
  KuttaMersonIntegrator integrator(1);
  Prepare(integrator, y, source);
  MessageLog log;
  EXPECT_FALSE(integrator.RunKuttaMersonIntegration(start, start + 2.0, 1.0, 1e-6, 1e-6, nullptr));
  const std::vector<std::string> arguments = log.ArgumentsOf("736");
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_EQ(arguments[2], "function (integrand)");
}

TEST_F(KuttaMersonTest, AFailingOutputStopsTheRun) {
  FunctionSource source([](double, const double*, double* d) {
    d[0] = 1.0;
    return true;
  });
  std::vector<double> y = {0.0};
  KuttaMersonIntegrator integrator(1);
  Prepare(integrator, y, source);
  RecordingOutput output(integrator);
  output.failAtRow = 3;
  MessageLog log;
  EXPECT_FALSE(integrator.RunKuttaMersonIntegration(0.0, 1.0, 0.1, 1e-8, 1e-8, &output));
  EXPECT_EQ(output.rows.size(), 3u);
  EXPECT_EQ(log.ArgumentsOf("723"), (std::vector<std::string>{"t", "0.2"}));
}

}  // namespace
