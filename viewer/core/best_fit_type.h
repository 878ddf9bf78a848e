// The fits gnuplot can lay over a data curve: their names, parameters and fit functions.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QxPlotBestFitType {
 public:
  static constexpr int kNumberOfBestFitTypes = 11;
  static constexpr int myBestFitIndexForCubicSpline = 1;
  static constexpr int myBestFitIndexForAverage = 2;
  static constexpr int myBestFitIndexForCosine = 8;
  static constexpr int myBestFitIndexForExponentOnly = 9;
  static constexpr int myBestFitIndexForExpCosine = 10;

  // A number outside 0 to 10 becomes 0 ("None"); every guess starts at 1.0.
  explicit QxPlotBestFitType(int number = 0);

  int GetBestFitNameNumber() const { return myBestFitNameNumber; }
  QString GetBestFitName() const { return GetBestFitName(myBestFitNameNumber); }
  int GetBestFitNumberOfParameters() const { return GetNumberOfBestFitParametersStatic(myBestFitNameNumber); }
  // The parameter name followed by the curve position (a0, phase3); the name alone for -1.
  QString GetBestFitParameterNameAndInteger(int parameter, int curvePosition) const;
  double GetBestFitParameterGuess(int parameter) const;
  void SetBestFitParameterGuess(int parameter, double value);
  QString GetBestFitFunction(int curvePosition, const QString& variable) const {
    return GetBestFitFunction(myBestFitNameNumber, curvePosition, variable);
  }
  bool IsBestFitTypeNumberNone() const { return myBestFitNameNumber == 0; }
  bool IsBestFitTypeNumberCubicSpline() const { return myBestFitNameNumber == myBestFitIndexForCubicSpline; }
  bool IsBestFitTypeNumberSayNeedParameters() const { return myBestFitNameNumber >= myBestFitIndexForAverage; }
  bool IsBestFitTypeNumberSayGuessParams() const { return myBestFitNameNumber >= myBestFitIndexForCosine; }

  static QString GetBestFitName(int number);
  static const QStringList& GetBestFitNames();
  static int GetNumberOfBestFitTypes() { return kNumberOfBestFitTypes; }
  static QStringList GetBestFitParameterNamesStatic(int number);
  static int GetNumberOfBestFitParametersStatic(int number);
  static int GetBestFitIndexForCosine() { return myBestFitIndexForCosine; }
  // The fit function in the variable ("x" when empty) with parameter names for the position.
  static QString GetBestFitFunction(int number, int curvePosition, const QString& variable);

 private:
  int myBestFitNameNumber;
  QList<double> myBestFitParameterGuessValues;
};
