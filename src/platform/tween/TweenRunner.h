#pragma once
// Advances every playing tween and sequence once per frame.
namespace Kiln {

class TweenRunner {
public:
    void Advance(float dt);
};

} // namespace Kiln
