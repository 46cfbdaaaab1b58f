#pragma once
namespace Orv::Wardhopper {

// Marks what upgrades apply to (the paramedic's stacker, the ambulance): upgrade zones and their
// effects recognise a visitor by finding this on it. No members.
class IUpgradable {
public:
    virtual ~IUpgradable() = default;
};

} // namespace Orv::Wardhopper
