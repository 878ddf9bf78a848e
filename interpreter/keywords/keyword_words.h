#pragma once
// The canonical keyword literals. Each word is defined exactly once, here; recognisers return
// these pointers and callers compare results by address, never by text.

// Roles of quantities (declarations, symbol lists).
inline constexpr char kConstant[] = "Constant";
inline constexpr char kConstantEncode[] = "ConstantEncode";
inline constexpr char kSpecified[] = "Specified";
inline constexpr char kSpecifiedEncode[] = "SpecifiedEncode";
inline constexpr char kVariable[] = "Variable";
inline constexpr char kGetState[] = "GetState";
inline constexpr char kGetStateDt[] = "GetStateDt";
inline constexpr char kGetDtState[] = "GetDtState";

// Generalized speeds and coordinates.
inline constexpr char kSetGeneralizedSpeed[] = "SetGeneralizedSpeed";
inline constexpr char kSetGeneralizedCoordinate[] = "SetGeneralizedCoordinate";
inline constexpr char kResetGeneralizedSpeed[] = "ResetGeneralizedSpeed";
inline constexpr char kResetGeneralizedCoordinate[] = "ResetGeneralizedCoordinate";

// Old words for the lists of the dynamic system, and the words that replace them.
inline constexpr char kUAuxiliary[] = "U_AUXILIARY";
inline constexpr char kUDependent[] = "U_DEPENDENT";
inline constexpr char kUIndependent[] = "U_INDEPENDENT";
inline constexpr char kUPartials[] = "U_PARTIALS";
inline constexpr char kUAuxiliaryDt[] = "U_AUXILIARY'";
inline constexpr char kUDependentDt[] = "U_DEPENDENT'";
inline constexpr char kUIndependentDt[] = "U_INDEPENDENT'";
inline constexpr char kUPartialsDt[] = "U_PARTIALS'";
inline constexpr char kMotionVariableAuxiliary[] = "MotionVariable(Auxiliary)";
inline constexpr char kMotionVariableDependent[] = "MotionVariable(Dependent)";
inline constexpr char kMotionVariableIndependent[] = "MotionVariable(Independent)";
inline constexpr char kMotionVariablePartials[] = "MotionVariable(Partials)";
inline constexpr char kMotionVariableAuxiliaryDt[] = "MotionVariable'(Auxiliary)";
inline constexpr char kMotionVariableDependentDt[] = "MotionVariable'(Dependent)";
inline constexpr char kMotionVariableIndependentDt[] = "MotionVariable'(Independent)";
inline constexpr char kMotionVariablePartialsDt[] = "MotionVariable'(Partials)";

// Built-in names and their older spellings.
inline constexpr char kIntegStp[] = "integStp";
inline constexpr char kIntegStep[] = "integStep";
inline constexpr char kAbsError[] = "absError";
inline constexpr char kAbsErr[] = "absErr";
inline constexpr char kRelError[] = "relError";
inline constexpr char kRelErr[] = "relErr";

// Rotation commands. The canonical word names the category; the axis and its sign always
// come from the word the user typed (see GetCanonicalRotationCommand).
inline constexpr char kRotate[] = "Rotate";
inline constexpr char kRotateX[] = "RotateX";
inline constexpr char kRotateY[] = "RotateY";
inline constexpr char kRotateZ[] = "RotateZ";
inline constexpr char kSetRotationMatrix[] = "SetRotationMatrix";
inline constexpr char kSetRotationMatrixX[] = "SetRotationMatrixX";
inline constexpr char kSetRotationMatrixY[] = "SetRotationMatrixY";
inline constexpr char kSetRotationMatrixZ[] = "SetRotationMatrixZ";
inline constexpr char kGetRotationMatrix[] = "GetRotationMatrix";
inline constexpr char kRotationCommandWords[] = "Rotate, SetRotationMatrix, or GetRotationMatrix";
inline constexpr char kEulerParameter[] = "EulerParameter";

// Solve method words.
inline constexpr char kExplicit[] = "Explicit";
inline constexpr char kGaussExplicit[] = "GaussExplicit";
inline constexpr char kMinorsExplicit[] = "MinorsExplicit";
inline constexpr char kSvd[] = "SVD";

// Getter methods of the stored kinematic quantities.
inline constexpr char kGetPosition[] = "GetPosition";
inline constexpr char kGetAngularVelocity[] = "GetAngularVelocity";
inline constexpr char kGetVelocity[] = "GetVelocity";
inline constexpr char kGetAngularAcceleration[] = "GetAngularAcceleration";
inline constexpr char kGetAcceleration[] = "GetAcceleration";
inline constexpr char kGetInertiaDyadic[] = "GetInertiaDyadic";
