// Stand-in until the mechanics records land: no object has a name yet.
#include "symbolic/writer/object_name_standin.h"

const char* GetObjectNodeName(const ExprNode& /*node*/) { return nullptr; }
