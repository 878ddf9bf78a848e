#pragma once
// Creating frames and bodies: the record, its three basis unit vectors, its origin point and,
// for a body, its mass-centre particle.
#include <cstdint>

#include "mechanics/objects/object_records.h"

// The new frame (kind 3) or body (kind 4), linked into its tree, or null after a message
// (280 a body fixed in a parent, 116 a basis-vector name already a vector, 125 an origin or
// mass-centre name already an object). A parent makes the new frame fixed in it, with zero
// angular velocity and acceleration relative to it.
FrameObject* CreateFrameOrBody(const char* name, uint8_t kind, FrameObject* parent);
// Sets every field: the name (kept as given), the kind, the points, empty stores and the
// three basis vectors (kind 'N', axis index 0, 1, 2, sharing the record's name).
void InitFrameObject(FrameObject& frame, const char* name, uint8_t kind, PointObject* origin,
                     PointObject* massCentre);
