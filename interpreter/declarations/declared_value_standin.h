#pragma once
// Stand-in for the Input service's reading of declaration items until it lands.

// Splits an item "name = value [units]" in place: *valueText is null when the item has no
// '='; *unitsText receives the part after a top-level blank of the value when unitsText is
// given, and such a part is refused otherwise. Message 139 (keyword, item, the text from the
// '=' or the refused part) for a missing value or refused units; false then.
bool ParseDeclaredValue(const char* keyword, char* item, char** valueText, char** unitsText);
