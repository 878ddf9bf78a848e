#pragma once
// Default values of the integration parameters: what a run uses for tInitial, tFinal,
// tStep, absError, relError, printIntScreen and printIntFile when they have no Input value.
#include <string>

#include "interpreter/symbols/symbol.h"

inline constexpr char kPrintIntScreen[] = "printIntScreen";
inline constexpr char kPrintIntFile[] = "printIntFile";

inline constexpr char kDefaultInitialTimeText[] = "0.0";
inline constexpr char kDefaultFinalTimeText[] = "10.0";
inline constexpr char kDefaultAbsErrorText[] = "1.0E-05";
inline constexpr char kDefaultPrintIntervalText[] = "1";
// The share of the span tFinal - tInitial that the default step takes.
inline constexpr double kDefaultStepShare = 0.005;

// relError's default tolerance from the display digits: 1.0E-04 below 3 digits, else
// 1.0E-(digits + 1), so 7 digits give 1.0E-08.
std::string GetDefaultRelErrorText();
// tStep's default: (tFinal - tInitial) * 0.005 from their Input values (converted into the
// unit system; 10.0 and 0.0 when they have none), in tStep's own units. It is never 0: an
// empty span takes the step of the default span. Its sign is that of the span.
std::string GetDefaultStepText();
double GetDefaultStepValue();

// The one name of printIntScreen or printIntFile (ignoring case), else null.
const char* GetPrintIntervalName(const char* name);

// The default text of an integration parameter given by Symbol or name; empty for any
// other quantity.
std::string GetIntegrationDefaultText(const Symbol* symbol, const char* name);
// For the note on assigning a value to an integration parameter: its default (tStep's with
// the display digits), and for relError its Input text when it has one.
std::string GetIntegrationNoticeDefaultText(const Symbol& symbol);
