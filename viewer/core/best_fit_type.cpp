/*
 * Maps a fit number from 0 to 10 to its name, its parameter names and a fit formula, and keeps one
 * starting guess per parameter for the chosen fit. The parameter count, the guess list's length
 * and the formula's terms all come from GetBestFitParameterNamesStatic, so a fit without
 * parameters (None, Cubic Spline, or any number outside the table) yields no guesses and an empty
 * formula.
 */
#include "viewer/core/best_fit_type.h"

namespace {

// Appends the curve position to a parameter name, so "a" at position 3 becomes "a3"; a negative
// position leaves the bare name.
QString WithPosition(const QString& name, int position) {
  return position < 0 ? name : name + QString::number(position);
}

}  // namespace

// The guess list is sized from the already clamped number, which relies on myBestFitNameNumber
// being declared before myBestFitParameterGuessValues; Quadratic (4) thus starts with three
// guesses of 1.0.
QxPlotBestFitType::QxPlotBestFitType(int number)
    : myBestFitNameNumber(number >= 0 && number < kNumberOfBestFitTypes ? number : 0),
      myBestFitParameterGuessValues(GetNumberOfBestFitParametersStatic(myBestFitNameNumber), 1.0) {}

const QStringList& QxPlotBestFitType::GetBestFitNames() {
  static const QStringList names{"None",    "Cubic Spline", "Average", "Linear",
                                 "Quadratic", "Cubic",      "Quartic", "Quintic",
                                 "Cosine",  "Exp",          "Exp*cos"};
  return names;
}

QString QxPlotBestFitType::GetBestFitName(int number) {
  return number >= 0 && number < kNumberOfBestFitTypes ? GetBestFitNames()[number] : QString();
}

QStringList QxPlotBestFitType::GetBestFitParameterNamesStatic(int number) {
  static const QStringList polynomial{"a", "b", "c", "d", "e", "f"};
  // Numbers 2 to 7 take the first number-1 letters: Average (2) has only a, Quintic (7) has a to
  // f.
  if (number >= 2 && number <= 7) return polynomial.mid(0, number - 1);
  switch (number) {
    case myBestFitIndexForCosine: return {"A", "w", "phase", "offset"};
    case myBestFitIndexForExponentOnly: return {"A", "p", "offset"};
    case myBestFitIndexForExpCosine: return {"A", "p", "w", "phase", "offset"};
    default: return {};
  }
}

int QxPlotBestFitType::GetNumberOfBestFitParametersStatic(int number) {
  return static_cast<int>(GetBestFitParameterNamesStatic(number).size());
}

QString QxPlotBestFitType::GetBestFitParameterNameAndInteger(int parameter, int curvePosition) const {
  const QStringList names = GetBestFitParameterNamesStatic(myBestFitNameNumber);
  return parameter >= 0 && parameter < names.size() ? WithPosition(names[parameter], curvePosition)
                                                    : QString();
}

// An index outside the current fit's parameters reads as 1.0, the same as an untouched guess;
// SetBestFitParameterGuess ignores such an index.
double QxPlotBestFitType::GetBestFitParameterGuess(int parameter) const {
  return parameter >= 0 && parameter < myBestFitParameterGuessValues.size()
             ? myBestFitParameterGuessValues[parameter]
             : 1.0;
}

void QxPlotBestFitType::SetBestFitParameterGuess(int parameter, double value) {
  if (parameter >= 0 && parameter < myBestFitParameterGuessValues.size())
    myBestFitParameterGuessValues[parameter] = value;
}

QString QxPlotBestFitType::GetBestFitFunction(int number, int k, const QString& variable) {
  const QString v = variable.isEmpty() ? QStringLiteral("x") : variable;
  const QStringList names = GetBestFitParameterNamesStatic(number);
  auto p = [&](int i) { return WithPosition(names[i], k); };
  // Quadratic (4) at position 2 in variable t gives "a2 + b2*t + c2*t^2": the linear term carries
  // no exponent.
  if (number >= 2 && number <= 7) {
    QString text = p(0);
    for (int i = 1; i < names.size(); ++i) {
      text += QStringLiteral(" + ") + p(i) + u'*' + v;
      if (i >= 2) text += u'^' + QString::number(i);
    }
    return text;
  }
  switch (number) {
    case myBestFitIndexForCosine:
      return p(0) + "*cos(" + p(1) + "*" + v + " + " + p(2) + ")  +  " + p(3);
    case myBestFitIndexForExponentOnly:
      return p(0) + "*exp(" + p(1) + "*" + v + ") + " + p(2);
    case myBestFitIndexForExpCosine:
      return p(0) + "*exp(" + p(1) + "*" + v + ")*cos(" + p(2) + "*" + v + " + " + p(3) + ")  +  " + p(4);
    // None, Cubic Spline and numbers out of range have no formula and give an empty text.
    default: return QString();
  }
}
