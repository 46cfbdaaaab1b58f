#pragma once
// A test fixture that plays the shipped city as a returning player: boots the game scenes, taps
// "TAP TO PLAY", and then moves only through injected touches (the joystick, the car buttons),
// the way a person's finger does. Every frame it runs notes whether the upgrade panel came up.
#include "ambulance/CharacterCarInteraction.h"
#include "city/CityAssets.h"
#include "city/GameScenes.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "shell/GameWindow.h"
#include "shell/MyButton.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "support/TouchScript.h"
#include "ui/CanvasGroup.h"
#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>

namespace Orv::Wardhopper::Testing {

class ShippedCityPlay : public Kiln::Testing::EngineFixture {
protected:
    // Where the steering finger goes down: open screen, above the car buttons.
    static constexpr Kiln::Vector2 StickHome { 270.0f, 620.0f };
    static constexpr float Push = 90.0f;

    ShippedCityPlay()
    {
        settings.SetInt("IsTutorialComplete", 1);
        UseShippedCity(context);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
    }

    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done())
                return true;
            RunFrames(1);
        }
        return done();
    }

    void TapToPlay()
    {
        ASSERT_TRUE(RunUntil(
            [&] {
                game = engine.Scenes().FindObjectOfType<Harrowmint::GameWindow>();
                return game && game->TapToPlayButton()->Object().ActiveInHierarchy() && game->IsShown()
                    && game->WindowCanvasGroup()->Interactable();
            },
            10.0f));
        city = &engine.Scenes().FindObjectOfType<CityAssets>()->City();
        touch.Tap({ 270.0f, 300.0f });
        RunFrames(2);
        car = city->ambulance.root;
        paramedic = city->paramedic.root;
        // Every frame from here on: did the upgrade panel ever come up?
        panelOpened = false;
    }

    // One frame with the stick held toward `world` (a direction on the ground; screen up is +z).
    void HoldToward(Kiln::Vector3 world)
    {
        world.y = 0.0f;
        const Kiln::Vector3 way = glm::normalize(world);
        touch.Move(StickHome + Kiln::Vector2 { way.x, way.z } * Push);
        RunFrames(1);
        Watch();
    }

    // Holds the stick toward `target` until `mover` is within `near` of it (on the ground), or
    // until `done` holds where one is given; the finger lifts afterwards.
    bool SteerTo(const Kiln::GameObject& mover, Kiln::Vector3 target, float near, float seconds,
        const std::function<bool()>& done = {})
    {
        touch.Press(StickHome);
        bool arrived = false;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !arrived; ++frame) {
            Kiln::Vector3 left = target - mover.Transform().Position();
            left.y = 0.0f;
            arrived = done ? done() : glm::length(left) <= near;
            if (!arrived && glm::length(left) > 0.0f)
                HoldToward(left);
            else if (!arrived)
                RunFrames(1);
        }
        touch.Release(StickHome);
        return arrived;
    }

    void Watch()
    {
        if (city->upgrades.panel && city->upgrades.panel->ActiveInHierarchy())
            panelOpened = true;
    }

    void Idle(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            RunFrames(1);
            Watch();
        }
    }

    void Tap(const Harrowmint::MyButton& button)
    {
        touch.Tap(button.Object().GetComponent<Kiln::UiRect>()->ScreenRectangle().Center());
    }

    // Walks to the car's side and taps the enter button it offers.
    void GetIn()
    {
        const Kiln::Vector3 side = car->Transform().Position() - car->Transform().Right() * 2.2f;
        ASSERT_TRUE(SteerTo(*paramedic, side, 0.4f, 10.0f));
        const Kiln::GameObject& enter = city->carInteraction.enterCarButton->Object();
        ASSERT_TRUE(RunUntil([&] { return enter.ActiveInHierarchy(); }, 2.0f));
        Tap(*city->carInteraction.enterCarButton);
        ASSERT_TRUE(city->carInteraction.interaction->IsDriving());
    }

    Kiln::Vector3 Flat(Kiln::Vector3 v) const { return { v.x, 0.0f, v.z }; }

    Kiln::Testing::TouchScript touch { engine };
    Harrowmint::GameWindow* game = nullptr;
    const CityParts* city = nullptr;
    const Kiln::GameObject* car = nullptr;
    const Kiln::GameObject* paramedic = nullptr;
    bool panelOpened = false;
};

} // namespace Orv::Wardhopper::Testing
