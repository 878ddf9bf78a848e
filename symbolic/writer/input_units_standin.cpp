// Stand-in until the Input service lands: there is no list of prompted units yet.
#include "symbolic/writer/input_units_standin.h"

void ClearPromptedUnitsList() {}
