#pragma once
// IsOverUIChecker: whether the pointer is over a user-interface element, so that a press on a
// button does not start the joystick.
//
// Class-wide only. The last test's pointer position and hits are kept until the next call; they
// live in the current Kiln::Context, so tests never see each other's, and the hit list keeps
// its memory between calls (a check every frame allocates nothing).
#include "math/Math.h"

#include <span>
#include <vector>

namespace Kiln {
class Engine;
class UiGraphic;
} // namespace Kiln

namespace Orv::Wardhopper {

class IsOverUIChecker {
public:
    IsOverUIChecker() = delete;

    // True if at least one hit-testable UI element lies under the pointer of `engine`'s input.
    static bool Check(const Kiln::Engine& engine);
    // The same for the engine of the current context (the one the application runs).
    static bool Check();

    // What the last Check() tested: the pointer position (pixels) and the elements found there,
    // topmost first.
    static Kiln::Vector2 LastPointerPosition();
    static std::span<Kiln::UiGraphic* const> LastResult();

    // The class-wide fields, one set per context.
    struct Fields {
        Fields() { _result.reserve(16); }
        Kiln::Vector2 _eventDataCurrentPos { 0.0f };
        std::vector<Kiln::UiGraphic*> _result;
    };
};

} // namespace Orv::Wardhopper
