#pragma once
// The declared Newtonian frame: the frame that kinematics, forces and System sums refer to.
struct FrameObject;

// The Newtonian frame, or null with the report that its declaration is missing (a report
// that stops a running command file).
FrameObject* GetNewtonianFrame();
// Its name, or null with the same report.
const char* GetNewtonianFrameNameOrReport();
// Its name, or null, silently.
const char* GetNewtonianFrameName();
// The frame, or null, silently.
FrameObject* FindNewtonianFrame();
void SetNewtonianFrame(FrameObject* frame);
// Forgets the declared Newtonian frame (the settings reset does this).
void ClearNewtonianFrame();

// Makes another frame the Newtonian frame for the duration of one operation (a System sum
// taken in a given frame), restoring the previous one on every path.
class NewtonianFrameScope {
 public:
  explicit NewtonianFrameScope(FrameObject* frame);
  ~NewtonianFrameScope();
  NewtonianFrameScope(const NewtonianFrameScope&) = delete;
  NewtonianFrameScope& operator=(const NewtonianFrameScope&) = delete;

 private:
  FrameObject* saved_;
};
