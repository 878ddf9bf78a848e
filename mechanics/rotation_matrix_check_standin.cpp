// Stand-in until rotation matrices land: the orthonormality check is reported as not
// available yet, and the matrix is refused rather than taken unchecked.
#include "mechanics/rotation_matrix_check.h"

#include "interpreter/messages/print_message.h"

bool CheckRotationMatrixOrthonormal(const Symbol&, const char*) {
  PrintMessage("965", {"the rotation matrix check"});
  return false;
}
