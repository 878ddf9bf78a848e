#pragma once
// The command keywords of the statement dispatcher and their recognisers. Each recogniser
// takes the word typed and returns its canonical keyword (compare by address) or null; an
// older word prints its notice as it is accepted. Marks below: (s) the word or the word with
// one s added; (+Get) the word, or "Get" written before it; (s+Get), (s+Set): (s), each also
// with "Get" or "Set" before it; (G): the word, or without its Get/Set prefix.
#include "interpreter/keywords/keyword_words.h"  // kRotate, kSetGeneralizedSpeed, ...

inline constexpr char kHelp[] = "Help";
inline constexpr char kInput[] = "Input";
inline constexpr char kClearInput[] = "ClearInput";
inline constexpr char kOutput[] = "Output";
inline constexpr char kOutputPlot[] = "OutputPlot";
inline constexpr char kOutputEncode[] = "OutputEncode";
inline constexpr char kClearOutput[] = "ClearOutput";
inline constexpr char kClearOutputPlot[] = "ClearOutputPlot";
inline constexpr char kClearOutputEncode[] = "ClearOutputEncode";
inline constexpr char kSetSFunctionInput[] = "SetSFunctionInput";
inline constexpr char kSetNoZeeSymbol[] = "SetNoZeeSymbol";
inline constexpr char kCode[] = "Code";
inline constexpr char kNonlinear[] = "Nonlinear";
inline constexpr char kAlgebraic[] = "Algebraic";
inline constexpr char kSetMassInertia[] = "SetMassInertia";
inline constexpr char kZee[] = "Zee";
inline constexpr char kFactorLinear[] = "FactorLinear";
inline constexpr char kFactorQuadratic[] = "FactorQuadratic";
inline constexpr char kExpand[] = "Expand";
// The operator words of the help topics.
inline constexpr char kAssignmentWord[] = "=";
inline constexpr char kMultiplicationWord[] = "*";

// Help (+Get); What (029).
const char* RecogniseHelp(const char* w);
// Input (s+Get), Input (s+Set); InputNoConvert, InputNoConversion, InputWithConvert,
// InputWithConversion (+Get each); ClearInput; SetInitialValue (G and s).
const char* RecogniseInput(const char* w);
// ClearInput alone (the command that removes Input assignments).
const char* RecogniseClearInput(const char* w);
const char* RecogniseOutput(const char* w);        // Output (s+Set)
const char* RecogniseOutputPlot(const char* w);    // OutputPlot, PlotOutput, OutPlot (s+Set)
const char* RecogniseOutputEncode(const char* w);  // OutputEncode, EncodeOutput (s+Set)
// ClearOutput, ClearOutputPlot, ClearOutputEncode: each (s) to its own keyword.
const char* RecogniseClearOutputWord(const char* w);
// SetGeneralizedSpeed, ResetGeneralizedSpeed, GetGeneralizedSpeed, GeneralizedSpeed (s each).
const char* RecogniseSetGeneralizedSpeed(const char* w);
// The same words with GeneralizedCoordinate.
const char* RecogniseSetGeneralizedCoordinate(const char* w);
// SetSFunctionInput, ResetSFunctionInput, GetSFunctionInput, SFunctionInput, SFunction (s each).
const char* RecogniseSetSFunctionInput(const char* w);
// SetNoZee, SetNoZeeSymbol, ResetNoZee, ResetNoZeeSymbol, GetNoZee, GetNoZeeSymbol, NoZee,
// NoZeeSymbol, ZeeSymbol (s each).
const char* RecogniseSetNoZeeSymbol(const char* w);
const char* RecogniseCode(const char* w);       // this word only
const char* RecogniseNonlinear(const char* w);  // this word only
const char* RecogniseAlgebraic(const char* w);  // Algebra, Algebraic (s each)
// Rotate (s), and Rotate directly followed by an axis word (X or PositiveX, ..., NegativeZ).
const char* RecogniseRotate(const char* w);
// SetMassInertia (s), SetMassInertiaSolidBlock.
const char* RecogniseSetMassInertia(const char* w);
// Zee (+Get), ZeeA, ZeeV, ZeeConstants (+Get, or without its last letter).
const char* RecogniseZee(const char* w);
// FactorLinear, FactorLinearDeep, FactorLinearShallow (+Get each).
const char* RecogniseFactorLinear(const char* w);
// FactorQuadratic, FactorQuadraticDeep, FactorQuadraticShallow (+Get each).
const char* RecogniseFactorQuadratic(const char* w);
const char* RecogniseExpand(const char* w);  // Expand, ExpandDeep
// "=", ":=", "+=", "*=", "/=", "^=" and equal (s).
const char* RecogniseAssignmentWord(const char* w);
// "*", "/", Multiply, Multiplication, Division, Time (s), Divide (s).
const char* RecogniseMultiplicationWord(const char* w);

// Output (s+Set), OutputPlot and OutputEncode with their forms.
bool IsOutputKeyword(const char* w);
// ClearOutput, ClearOutputPlot, ClearOutputEncode (s each).
bool IsClearOutputKeyword(const char* w);
