/*
 * Measures the offset to the target in Start and reapplies it in LateUpdate; without a target both
 * do nothing.
 */
#include "character/ObjectFollower.h"

#include "scene/GameObject.h"

namespace Orv::Wardhopper {

void ObjectFollower::Start()
{
    if (_target)
        _offset = Transform().Position() - _target->Transform().Position();
}

void ObjectFollower::LateUpdate()
{
    if (_target)
        Transform().SetPosition(_target->Transform().Position() + _offset);
}

} // namespace Orv::Wardhopper
