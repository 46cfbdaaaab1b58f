// The game scene reads the layout file the application chose, so a broken one stops the run with
// the loader's message before anything is built.
#include "city/layout/CityLayoutSource.h"
#include "city/GameScenes.h"
#include "city/layout/CityLayoutLoader.h"

#include "scene/SceneManager.h"
#include "shell/MainController.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <string>

namespace Orv::Wardhopper {
namespace {

// Runs the game scene against a layout file picked by each test. The constructor registers the
// game's scenes with the engine; a test then writes its path into the CityLayoutSource held by the
// context, loads the scene and steps frames. The path has to be set before the load.
class CityLayoutSourceTest : public Kiln::Testing::EngineFixture {
protected:
    CityLayoutSourceTest() { RegisterGameScenes(engine.Scenes()); }
};

TEST_F(CityLayoutSourceTest, TheGameSceneStopsOnABrokenLayoutWithItsMessage)
{
    const std::string path = ::testing::TempDir() + "broken_city.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene load reads it.
    std::ofstream(path) << R"({ "ground": { "size": [60, 0] } })";
    context.Get<CityLayoutSource>().path = path;
    // Load and first frame share the try, so the error may surface from either.
    try {
        engine.Scenes().LoadScene(GameSceneBuildIndex);
        RunFrames(1);
        FAIL() << "the game scene was built from a broken layout";
    } catch (const CityLayoutError& e) {
        // In [60, 0] the 60 passes and the 0 at index 1 is refused, hence size[1] in the message.
        EXPECT_EQ(std::string(e.what()), path + ": ground.size[1]: needs a size above 0, not 0");
    }
}

TEST_F(CityLayoutSourceTest, TheGameSceneLoadsWithTheShippedLayout)
{
    context.Get<CityLayoutSource>().path = std::string(WH_ASSET_DIR) + "/city.json";
    engine.Scenes().LoadScene(GameSceneBuildIndex);
    RunFrames(2);
    EXPECT_NE(engine.Scenes().FindObjectOfType<Harrowmint::MainController>(), nullptr);
    for (const Kiln::RecordingLogSink::Line& line : log.Lines())
        EXPECT_NE(line.level, Kiln::LogLevel::Warning) << line.text;
}

} // namespace
} // namespace Orv::Wardhopper
