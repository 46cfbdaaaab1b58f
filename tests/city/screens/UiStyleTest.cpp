// Every screen of the shipped game is drawn from the one palette and the one type scale: a colour
// or a text size chosen anywhere else shows here by the element that carries it.
#include "city/screens/UiStyle.h"

#include "city/GameScenes.h"
#include "economy/UpgradesForPlayer.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/ShippedCity.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Orv::Wardhopper {
namespace {

const std::vector<Kiln::Color> Colours {
    Palette::White,
    Palette::Ink,
    Palette::Greyed,
    Palette::Off,
    Palette::Mist,
    Palette::Green,
    Palette::Red,
    Palette::Crimson,
    Palette::Blue,
    Palette::Orange,
    Palette::CoinGold,
    Palette::Glass,
    Palette::Shade,
    Palette::Veil,
    Palette::Slab,
    Palette::RingWhite,
    Palette::KnobWhite,
    Palette::Clear,
};

const std::vector<float> Sizes {
    TypeScale::Headline,
    TypeScale::Title,
    TypeScale::Display,
    TypeScale::Button,
    TypeScale::Body,
    TypeScale::Label,
    TypeScale::Small,
};

// Alpha is left out: fades and flashes move it during play.
bool SameHue(const Kiln::Color& a, const Kiln::Color& b)
{
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

bool FromThePalette(const Kiln::Color& c)
{
    for (const Kiln::Color& p : Colours)
        if (SameHue(c, p) || SameHue(c, Palette::Darker(p)))
            return true;
    return false;
}

std::string PathOf(const Kiln::GameObject& object)
{
    std::string path = object.Name();
    for (const Kiln::GameObject* o = object.Parent(); o; o = o->Parent())
        path = o->Name() + "/" + path;
    return path;
}

class UiStyleTest : public Kiln::Testing::EngineFixture { };

TEST_F(UiStyleTest, EveryScreenOfTheGameTakesItsColoursAndTextSizesFromTheStyle)
{
    // Rich enough for every upgrade: a row the money does not cover is shaded grey by the
    // upgrades themselves, from the colours checked here.
    settings.SetInt("DataValue MoneyDataKey", 100000);
    Testing::UseShippedCity(context);
    RegisterGameScenes(engine.Scenes());
    engine.Scenes().LoadScene(BootSceneBuildIndex);
    for (int frame = 0; frame < 600 && !engine.Scenes().FindObjectOfType<UpgradesForPlayer>(); ++frame)
        RunFrames(1);
    RunFrames(30);

    const std::vector<Kiln::Image*> images = engine.Scenes().FindObjectsOfType<Kiln::Image>(true);
    const std::vector<Kiln::TextLabel*> labels = engine.Scenes().FindObjectsOfType<Kiln::TextLabel>(true);
    // The shell's windows, the play screen's controls, markers, counters, panel and price buttons.
    EXPECT_GT(images.size(), 60u);
    EXPECT_GT(labels.size(), 15u);
    for (const Kiln::Image* image : images)
        EXPECT_TRUE(FromThePalette(image->Color())) << PathOf(image->Object());
    for (const Kiln::TextLabel* label : labels) {
        EXPECT_TRUE(FromThePalette(label->Color())) << PathOf(label->Object());
        bool scaled = false;
        for (const float size : Sizes)
            scaled = scaled || label->FontSize() == size;
        EXPECT_TRUE(scaled) << PathOf(label->Object()) << " is " << label->FontSize();
    }
}

} // namespace
} // namespace Orv::Wardhopper
