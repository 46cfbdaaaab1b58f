#pragma once
// A street for the walking paramedic: flat ground (top face y = 0), one building to walk into,
// the game camera on its rig, a canvas with the joystick, and the city's paramedic walking by
// that joystick. Touches are injected as a player's finger would give them.
#include "character/CameraManager.h"
#include "character/CharacterMovement.h"
#include "character/ObjectFollower.h"
#include "character/RigidbodyMover.h"
#include "character/TouchInput.h"
#include "city/CameraRigBuilder.h"
#include "city/models/ParamedicBuilder.h"
#include "city/screens/JoystickBuilder.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/JoystickHold.h"
#include "support/TouchScript.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

#include <glm/geometric.hpp>

namespace Orv::Wardhopper::Testing {

// Counts the physics steps it runs in.
class StepCounter : public Kiln::Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class WalkingScene : public Kiln::Testing::EngineFixture {
protected:
    static constexpr Kiln::Vector2 Centre { 270.0f, 480.0f };
    // The building's south face, world z; it spans x -20 .. 20.
    static constexpr float WallFace = 6.0f;

    void SetUp() override { Build(); }

    void Build(const ParamedicTuning& tuning = {}, const Kiln::Vector3& start = { 0.0f, 0.0f, 0.0f })
    {
        scene->Build([&] {
            Kiln::GameObject& ground = Make("Ground");
            ground.Transform().SetPosition({ 0.0f, -0.5f, 0.0f });
            ground.AddComponent<Kiln::BoxCollider>().SetSize({ 200.0f, 1.0f, 200.0f });
            Kiln::GameObject& building = Make("Building");
            building.Transform().SetPosition({ 0.0f, 3.0f, WallFace + 2.0f });
            building.AddComponent<Kiln::BoxCollider>().SetSize({ 40.0f, 6.0f, 4.0f });

            camera = &Make("Main Camera").AddComponent<Kiln::Camera>();
            canvas = &Make("Canvas").AddComponent<Kiln::Canvas>();
            joystick = &BuildJoystick(*canvas);
            ParamedicLinks links;
            links.camera = camera;
            links.canvas = &canvas->Object();
            links.input = joystick;
            p = BuildParamedic(*scene, links, tuning);
            PlaceParamedic(p, start);
            rig = &BuildCameraRig(*scene, *camera, *p.cameraPivot);
            counter = &p.root->AddComponent<StepCounter>();
        });
        RunSeconds(0.5f);
    }

    // Holds the joystick toward `screenDirection` (any length) from the centre.
    void Hold(Kiln::Vector2 screenDirection) { stick.Hold(screenDirection); }
    void Release() { stick.Release(); }

    Kiln::Vector3 At() const { return p.body->Position(); }

    Kiln::Camera* camera = nullptr;
    Kiln::Canvas* canvas = nullptr;
    TouchInput* joystick = nullptr;
    ParamedicParts p;
    CameraManager* rig = nullptr;
    StepCounter* counter = nullptr;
    Kiln::Testing::TouchScript touch { engine };
    Kiln::Testing::JoystickHold stick { touch, Centre };
};

} // namespace Orv::Wardhopper::Testing
