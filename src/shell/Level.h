#pragma once
// Level: sits at the root of every level, whether copied from a template or loaded as a scene.
// It announces itself on its first frame, so whoever loaded it knows every object of the level
// has woken and started.
#include "event/Event.h"
#include "scene/Component.h"

namespace Harrowmint {

class Level : public Kiln::Component {
public:
    // Raised once, in the level's first frame (its Start), in subscription order.
    Kiln::Event<> OnLevelLoaded;

    // Set by the first tap on the in-game screen; false while the player has not begun.
    bool LevelStarted() const { return _levelStarted; }
    void SetLevelStarted(bool value) { _levelStarted = value; }

    void StartGameProcess() { _levelStarted = true; }

    void Start() override;

private:
    bool _levelStarted = false;
};

} // namespace Harrowmint
