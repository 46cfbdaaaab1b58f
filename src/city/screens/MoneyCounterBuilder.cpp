/*
 * Assembles the two money displays from one shared piece: BuildPill makes the pill, its coin and
 * its figure, and each public builder then adds its own view component. BuildMoneyCounter hangs
 * the pill and the coins' take-off point under a safe-area root and puts the view on that root;
 * BuildMoneyView has no root of its own and puts the view on the pill. The views and the returned
 * structs point at the same elements and own none of them.
 */
#include "city/screens/MoneyCounterBuilder.h"

#include "city/screens/UiParts.h"
#include "feedback/FlyMoneyView.h"
#include "feedback/MoneyView.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/SafeArea.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <string>

namespace Orv::Wardhopper {
namespace {

using namespace UiParts;

struct Pill {
    Kiln::GameObject* pill = nullptr;
    Kiln::GameObject* coin = nullptr;
    Kiln::TextLabel* figure = nullptr;
};

// The coin overlaps the pill's left end; the figure fills the rest.
// The counter sits over the 3D view: its parts are overlays, so it never stops a touch from steering.
Pill BuildPill(Kiln::GameObject& parent, const std::string& name, Kiln::Vector2 anchor, Kiln::Vector2 at,
    const MoneyCounterTuning& tuning)
{
    const Kiln::Vector2 size = tuning.pillSize;
    Pill pill;
    pill.pill = &Element(parent, name, anchor, size, at);
    // Half the height as corner radius makes the ends fully round: 55 for the default height of
    // 110.
    Overlay(*pill.pill, Kiln::UiShape::RoundedRect, tuning.pill, size.y * 0.5f);
    // The centre lies 0.3 coin sizes inside the pill's left edge. With a 120 coin that is 36 units
    // in, so the coin sticks out 24 to the left and ends 96 inside.
    pill.coin = &Element(*pill.pill, name + " coin", { 0.0f, 0.5f }, { tuning.coinSize, tuning.coinSize },
        { tuning.coinSize * 0.3f, 0.0f });
    Overlay(*pill.coin, Kiln::UiShape::Coin, tuning.coin);
    // By default 240 wide and moved 48 right of the centre, so on the 360 pill it runs from 108 to
    // 348 and clears the coin, which ends at 96.
    pill.figure = &Text(*pill.pill, name + " figure", "0", tuning.textSize, tuning.text, Middle,
        { size.x - tuning.coinSize, size.y }, { tuning.coinSize * 0.4f, 0.0f });
    return pill;
}

} // namespace

Kiln::Template MakeFlyingCoinTemplate(float size, Kiln::Color color)
{
    // Size and colour are captured by value because the template keeps the function and runs it
    // after this call has returned.
    return Kiln::Template { "FlyingCoin",
        [size, color](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
            Kiln::GameObject& coin = scene.CreateObject("FlyingCoin", parent);
            coin.AddComponent<Kiln::UiRect>().SetSize({ size, size });
            Overlay(coin, Kiln::UiShape::Coin, color);
            return coin;
        } };
}

MoneyCounterParts BuildMoneyCounter(Kiln::Canvas& canvas, const MoneyCounterTuning& tuning)
{
    MoneyCounterParts parts;
    // In the safe area, as the gear beside it is, so a notch moves both alike.
    Kiln::GameObject& root = Stretched(canvas.Object(), "MoneyCounter");
    root.AddComponent<Kiln::SafeArea>();
    parts.root = &root;

    // Anchored to the top edge, so the distance down is negated.
    const Pill pill = BuildPill(root, "Money", { 0.5f, 1.0f }, { tuning.fromMiddle, -tuning.fromTop }, tuning);
    parts.coin = pill.coin;
    parts.figure = pill.figure;
    // Built after the pill, so flying coins draw over it.
    parts.coinSpawn = &Element(root, "CoinSpawn", Middle, { 0.0f, 0.0f }, { 0.0f, tuning.spawnHeight });

    FlyMoneyView& view = root.AddComponent<FlyMoneyView>();
    view.SetViewMoneyText(pill.figure);
    view.SetCoinEndFlyPoint(pill.coin);
    view.SetCoinTemplate(MakeFlyingCoinTemplate(tuning.flyingCoinSize, tuning.coin));
    view.SetSpawnCoinParent(parts.coinSpawn);
    // Without a window this is false and the null pointer goes on to the next setter.
    view.SetActivateWithWindow(tuning.window != nullptr);
    view.SetCanvasGroupBased(tuning.window);
    view.SetMaxSpawnCoinCount(tuning.maxSpawnCoinCount);
    view.SetBurstsMadeAhead(tuning.burstsMadeAhead);
    view.SetMinAddedMoneyValuePerCoin(tuning.minAddedMoneyValuePerCoin);
    view.SetRandomSpawnXOffset(tuning.randomSpawnXOffset);
    view.SetRandomSpawnYOffset(tuning.randomSpawnYOffset);
    parts.view = &view;
    return parts;
}

MoneyViewParts BuildMoneyView(Kiln::GameObject& parent, Kiln::Vector2 at, const MoneyCounterTuning& tuning)
{
    const Pill pill = BuildPill(parent, "MoneyView", { 0.5f, 0.5f }, at, tuning);
    MoneyViewParts parts;
    parts.coin = pill.coin;
    parts.figure = pill.figure;
    parts.view = &pill.pill->AddComponent<MoneyView>();
    parts.view->SetViewMoneyText(pill.figure);
    parts.view->SetCoinIcon(pill.coin);
    return parts;
}

} // namespace Orv::Wardhopper
