#pragma once
// The patient template: a root with its Patient, a box collider (the volume the paramedic's
// trigger detects) and an animator whose default state lies the body flat and whose "BabyPose"
// curls it up to be carried. The city makes one per kind with its own look.
#include "math/Math.h"
#include "scene/Template.h"

#include <string>

namespace Orv::Wardhopper {

struct PatientLook {
    Kiln::Color bodyColor { 0.95f, 0.95f, 0.95f, 1.0f };
    Kiln::Color headColor { 0.96f, 0.80f, 0.66f, 1.0f };
    // Full edge lengths of the contact box, metres, around a body lying on the ground.
    Kiln::Vector3 colliderSize { 0.9f, 0.6f, 1.9f };
    // Solid: a lying patient is an obstacle, and only the paramedic's trigger volume reports the
    // touch (its solid body would report a second, separate touch against a trigger patient).
    bool colliderIsTrigger = false;
};

// Names of the default (lying) state and of the animator's posed child.
inline constexpr const char* PatientLyingState = "Lying";
inline constexpr const char* PatientBodyBone = "Body";

Kiln::Template MakePatientTemplate(std::string name, PatientLook look = {});

} // namespace Orv::Wardhopper
