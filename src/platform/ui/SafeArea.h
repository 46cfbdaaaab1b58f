#pragma once
// SafeArea: keeps its object's rectangle inside the part of the screen that a notch, rounded
// corners or the system's bars leave visible, so the controls laid out under it are never
// covered. Put it on a child of a canvas (with a UiRect); full-screen backgrounds stay outside it.
//
// The insets are the UI's (UiSystem::ScreenInsets), in screen pixels, set by the application
// from what the platform reports or from the command line; none on a plain desktop window. The
// rectangle follows a change of insets, screen size or canvas scale in the next Update.
#include "math/Math.h"
#include "scene/Component.h"

namespace Kiln {

// Pixels kept clear at each edge of the screen.
struct SafeAreaInsets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

class SafeArea : public Component {
public:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

    // Stretches the UiRect over the screen less the insets (each edge at most half the screen,
    // so the area never turns inside out). Needs a UiRect on the object and a canvas above it.
    void Fit();
};

} // namespace Kiln
