#pragma once
// Puts `target` 500 m from the camera in 96 directions all round the view (48 turns about the
// view's axis, each once ahead of the camera, off screen by its angle, and once behind it) and
// calls `each` after every placement; it stops at the first fatal failure, as a loop with an
// ASSERT in it would. Markers held at the screen's edges are swept along every edge and corner.
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kiln::Testing {

template <typename Each> void PlaceTargetsRoundTheView(const Kiln::Camera& camera, Kiln::GameObject& target, Each each)
{
    for (float ahead : { 0.35f, -0.6f })
        for (int step = 0; step < 48; ++step) {
            const float turn = static_cast<float>(step) * 7.5f * 0.0174533f;
            const Kiln::Transform& eye = camera.Transform();
            target.Transform().SetPosition(eye.Position()
                + 500.0f * (std::cos(turn) * eye.Right() + std::sin(turn) * eye.Up() + ahead * eye.Forward()));
            each();
            if (::testing::Test::HasFatalFailure())
                return;
        }
}

} // namespace Kiln::Testing
