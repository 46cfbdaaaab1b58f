#pragma once
// The money on the play screen: "MoneyCounter", a pill in the top row with a coin and the figure,
// counted up by the coins that fly to it (FlyMoneyView) from around the middle of the screen.
// MoneyView is the plain counter for panels that show the balance as it stands (it pops its coin
// on every change and flashes red when money is short); BuildMoneyView puts one on any UI parent.
#include "city/screens/UiStyle.h"
#include "math/Math.h"
#include "scene/Template.h"

namespace Kiln {
class Canvas;
class GameObject;
class Image;
class TextLabel;
} // namespace Kiln

namespace Harrowmint {
class CanvasGroupBased;
}

namespace Orv::Wardhopper {

class FlyMoneyView;
class MoneyView;

struct MoneyCounterTuning {
    // Canvas units (reference 1080 x 1920).
    Kiln::Vector2 pillSize { 360.0f, 110.0f };
    // From the top edge of the safe area down to the pill's centre, and from the screen's middle
    // across to it: in the top row, beside the gear.
    float fromTop = TopRow::FromTop;
    float fromMiddle = TopRow::CounterX;
    float coinSize = 120.0f;
    float flyingCoinSize = 70.0f;
    // Where coins take off: the middle of the screen, raised by this much.
    float spawnHeight = 120.0f;
    Kiln::Color pill = Palette::Glass;
    Kiln::Color coin = Palette::CoinGold;
    Kiln::Color text = Palette::White;
    float textSize = TypeScale::Display;
    int maxSpawnCoinCount = 15;
    // Bursts whose coins are made with the counter (the city's makes more, see CityLevel).
    int burstsMadeAhead = 1;
    int minAddedMoneyValuePerCoin = 10;
    Kiln::Vector2 randomSpawnXOffset { -100.0f, 100.0f };
    Kiln::Vector2 randomSpawnYOffset { -100.0f, 100.0f };
    // With a window, the counter shows the first time the window is shown or hidden.
    Harrowmint::CanvasGroupBased* window = nullptr;
};

struct MoneyCounterParts {
    Kiln::GameObject* root = nullptr;
    FlyMoneyView* view = nullptr;
    Kiln::TextLabel* figure = nullptr;
    Kiln::GameObject* coin = nullptr;
    Kiln::GameObject* coinSpawn = nullptr;
};

struct MoneyViewParts {
    MoneyView* view = nullptr;
    Kiln::TextLabel* figure = nullptr;
    Kiln::GameObject* coin = nullptr;
};

// A flying coin: a small gold disc that catches no touch.
Kiln::Template MakeFlyingCoinTemplate(float size, Kiln::Color color);

// Call inside the scene's build, or before its first frame.
MoneyCounterParts BuildMoneyCounter(Kiln::Canvas& canvas, const MoneyCounterTuning& tuning = {});
// A pill with a coin and the balance, centred at `at` (canvas units) on `parent`'s centre.
MoneyViewParts BuildMoneyView(
    Kiln::GameObject& parent, Kiln::Vector2 at = { 0.0f, 0.0f }, const MoneyCounterTuning& tuning = {});

} // namespace Orv::Wardhopper
