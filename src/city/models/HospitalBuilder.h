#pragma once
// The hospital: a building (solid), and on the root the Hospital component with the trigger box
// the ambulance drives into in front of the door, the receiving point at the door where
// patients walk in, and the path point they walk through on the way from the ambulance.
//
// The hospital's front (the door, the trigger, the path point) faces the root's -z.
#include "math/Math.h"

#include <cstdint>

namespace Kiln {
class BoxCollider;
class GameObject;
class Scene;
} // namespace Kiln

namespace Orv::Wardhopper {

class Hospital;
class PatientPool;

struct HospitalTuning {
    // Full edge lengths of the building, metres; it stands on the ground behind the root.
    Kiln::Vector3 buildingSize { 12.0f, 7.0f, 9.0f };
    Kiln::Color wallColor { 0.93f, 0.93f, 0.90f, 1.0f };
    Kiln::Color roofColor { 0.70f, 0.74f, 0.78f, 1.0f };
    Kiln::Color crossColor { 0.88f, 0.18f, 0.20f, 1.0f };
    Kiln::Color signColor { 0.99f, 0.99f, 0.99f, 1.0f };
    Kiln::Color glassColor { 0.42f, 0.62f, 0.80f, 1.0f };
    Kiln::Color frameColor { 0.55f, 0.58f, 0.62f, 1.0f };
    Kiln::Color padColor { 0.32f, 0.34f, 0.38f, 1.0f };
    float entranceWidth = 2.2f; // metres
    int maxWindowColumns = 24; // along the front; a wider front spaces them further apart
    // The drive-in box in front of the door, local to the root (centre, full size).
    Kiln::Vector3 triggerCenter { 0.0f, 1.5f, -9.5f };
    Kiln::Vector3 triggerSize { 10.0f, 3.0f, 6.0f };
    // Local to the root: the door (where patients go in) and the waypoint before it.
    Kiln::Vector3 receivingPoint { 0.0f, 0.0f, -5.0f };
    Kiln::Vector3 patientPathPoint { 2.5f, 0.0f, -7.0f };
    // Hospital tuning (the level and count come from stored settings).
    std::int32_t maxHospitalLevel = 5;
    std::int32_t perLevelMoneyMultiplier = 1;
    std::int32_t patientsAmountForLevelUp = 10;
};

struct HospitalParts {
    Kiln::GameObject* root = nullptr;
    Hospital* hospital = nullptr;
    Kiln::BoxCollider* trigger = nullptr;
    Kiln::GameObject* building = nullptr;
    Kiln::GameObject* receivingPoint = nullptr;
    Kiln::GameObject* patientPathPoint = nullptr;
};

// Builds "Hospital" at the given world pose under `parent` (nullptr: a root of `scene`), in one
// build. The pool takes back
// every delivered patient and must outlive the hospital.
HospitalParts BuildHospital(Kiln::Scene& scene, const Kiln::Vector3& position, const Kiln::Quaternion& rotation,
    PatientPool& pool, const HospitalTuning& tuning = {}, Kiln::GameObject* parent = nullptr);

} // namespace Orv::Wardhopper
