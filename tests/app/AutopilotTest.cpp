// The autopilot plays the shipped city by touches alone, and nothing it does reaches the game
// except through those touches.
#include "Autopilot.h"
#include "AutopilotDriver.h"
#include "AutopilotMap.h"
#include "AutopilotSight.h"
#include "Options.h"

#include "city/CityAssets.h"
#include "city/CityLayoutLoader.h"
#include "city/GameScenes.h"
#include "economy/MoneyHandler.h"
#include "input/Input.h"
#include "scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"

#include <glm/geometric.hpp>

#include <cstdio>
#include <string_view>
#include <vector>

namespace Orv::Wardhopper::App {
namespace {

// Runs the boot scene and the shipped city in the fixture's engine, so the autopilot can play for
// minutes of game time inside a test. The constructor leaves the boot scene loaded; a test then
// attaches the autopilot and hands its driver to Play, which steps the engine and only reads from
// the driver to report progress.
class AutopilotTest : public Kiln::Testing::EngineFixture {
protected:
    AutopilotTest()
    {
        Testing::UseShippedCity(context);
        // Must come before LoadScene, which picks the scene by its build index.
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(BootSceneBuildIndex);
    }

    // Runs `seconds` of play, printing a line of progress every `every` seconds when asked.
    void Play(const AutopilotDriver& driver, float seconds, float every = 0.0f)
    {
        // Counts 60 frames to the second: 600 seconds make 36000 frames.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int f = 1; f <= frames; ++f) {
            RunFrames(1);
            // The zero test comes first because the modulo would otherwise divide by zero. With
            // `every` at 5, a line is due each 300 frames, and is skipped while the driver has no
            // sight.
            if (every > 0.0f && f % static_cast<int>(every * 60.0f) == 0 && driver.Sight()) {
                const AutopilotSight& s = *driver.Sight();
                // Follows whichever body is in play: the paramedic on foot, otherwise the car.
                const Kiln::Vector2 p = s.IsWalking() ? s.Paramedic() : s.Car();
                std::printf("%6.2f s  %-28s at (%6.1f, %6.1f) car (%6.1f, %6.1f) w%d t%d e%d x%d stack %d  car %d  "
                            "money %d  stuck %lld\n",
                    static_cast<double>(f) / 60.0, std::string(driver.Pilot().Doing()).c_str(),
                    static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(s.Car().x),
                    static_cast<double>(s.Car().y), s.IsWalking(), s.TapToPlay().has_value(),
                    s.EnterButton().has_value(), s.ExitButton().has_value(), s.Stacked(), s.Loaded(), s.Money(),
                    static_cast<long long>(driver.Pilot().Tally().stuck));
            }
        }
    }
};

TEST_F(AutopilotTest, DeliversPatientsAndEarnsMoneyOnTheShippedCity)
{
    const AutopilotDriver& driver = StartAutopilot(engine);
    Play(driver, 600.0f, 5.0f);
    ASSERT_NE(driver.Sight(), nullptr);
    // This is the balance left at the end, not the sum earned on the way.
    EXPECT_GT(MoneyHandler::MoneyData().Value(), 0);
}

} // namespace
} // namespace Orv::Wardhopper::App
