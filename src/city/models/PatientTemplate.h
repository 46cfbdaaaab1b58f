#pragma once
// The patient template: a root with its Patient, a box collider (the volume the paramedic's
// trigger detects) and an animator whose default state lies the body flat and whose "BabyPose"
// curls it up to be carried. The look: a stretcher (on the root, never posed) and the person on
// it (the "Body" bone, with its head and badge). The city makes one per kind with its own look.
#include "math/Math.h"
#include "scene/Template.h"

#include <cstdint>
#include <string>

namespace Orv::Wardhopper {

// The badge on the blanket: each kind has its own outline, so kinds are told apart without colour.
enum class PatientBadge : std::uint8_t { Circle, Triangle, Diamond };

struct PatientLook {
    Kiln::Color bodyColor { 0.95f, 0.95f, 0.95f, 1.0f };
    PatientBadge badge = PatientBadge::Circle;
    Kiln::Color badgeColor { 0.86f, 0.16f, 0.18f, 1.0f };
    // Extra shapes: a white cast on one leg, a drip stand at the head of the stretcher.
    bool legCast = false;
    bool drip = false;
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
