/*
 * Builds the money displays of the UI, each a rounded pill with a coin at its left end and a
 * figure beside it. BuildMoneyCounter stretches a root over a canvas, hangs a pill from its top
 * edge and adds a FlyMoneyView, whose coins are made from a template, start under a spawn point
 * and end at the pill's coin. BuildMoneyView puts a single pill under a given parent with a plain
 * MoneyView on it. Both take the pill from the same helper and tuning, and wire the view only
 * after the objects it points at exist.
 */
#include "city/MoneyCounterBuilder.h"

#include "feedback/FlyMoneyView.h"
#include "feedback/MoneyView.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <string>

namespace Orv::Wardhopper {
namespace {

// The anchor is a fraction of the parent's rectangle with y upwards, and `at` is the offset from
// it: anchor { 0.5, 1 } with { 0, -40 } lies 40 below the middle of the top edge.
Kiln::GameObject& Element(Kiln::Scene& scene, const std::string& name, Kiln::GameObject& parent, Kiln::Vector2 anchor,
    Kiln::Vector2 size, Kiln::Vector2 at)
{
    Kiln::GameObject& object = scene.CreateObject(name, &parent);
    Kiln::UiRect& rect = object.AddComponent<Kiln::UiRect>();
    rect.SetAnchor(anchor);
    rect.SetSize(size);
    rect.SetAnchoredPosition(at);
    return object;
}

// The counter sits over the 3D view: it must not stop a touch from steering.
Kiln::Image& Shape(Kiln::GameObject& object, Kiln::UiShape shape, Kiln::Color color, float cornerRadius = 0.0f)
{
    Kiln::Image& image = object.AddComponent<Kiln::Image>();
    image.SetShape(shape);
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    image.SetRaycastTarget(false);
    return image;
}

struct Pill {
    Kiln::GameObject* pill = nullptr;
    Kiln::GameObject* coin = nullptr;
    Kiln::TextLabel* figure = nullptr;
};

// The coin overlaps the pill's left end; the figure fills the rest.
Pill BuildPill(Kiln::Scene& scene, Kiln::GameObject& parent, const std::string& name, Kiln::Vector2 anchor,
    Kiln::Vector2 at, const MoneyCounterTuning& tuning)
{
    const Kiln::Vector2 size = tuning.pillSize;
    Pill pill;
    pill.pill = &Element(scene, name, parent, anchor, size, at);
    // A corner radius of half the height turns both ends into half circles.
    Shape(*pill.pill, Kiln::UiShape::RoundedRect, tuning.pill, size.y * 0.5f);
    // Taking positions as centres, a coin of 80 sits 24 inside the left end, so it sticks out by
    // 16 and reaches 64 into the pill. The figure below then starts at 72 and stops 8 short of the
    // right end.
    pill.coin = &Element(scene, name + " coin", *pill.pill, { 0.0f, 0.5f }, { tuning.coinSize, tuning.coinSize },
        { tuning.coinSize * 0.3f, 0.0f });
    Shape(*pill.coin, Kiln::UiShape::Coin, tuning.coin);
    Kiln::GameObject& text = Element(scene, name + " figure", *pill.pill, { 0.5f, 0.5f },
        { size.x - tuning.coinSize, size.y }, { tuning.coinSize * 0.4f, 0.0f });
    pill.figure = &text.AddComponent<Kiln::TextLabel>();
    // Shown until a view writes an amount.
    pill.figure->SetText("0");
    pill.figure->SetFontSize(size.y * 0.62f);
    pill.figure->SetColor(tuning.text);
    return pill;
}

} // namespace

Kiln::Template MakeFlyingCoinTemplate(float size, Kiln::Color color)
{
    // Size and colour are captured by value because the template runs later, when the caller's
    // tuning may be gone.
    return Kiln::Template { "FlyingCoin",
        [size, color](Kiln::Scene& scene, Kiln::GameObject* parent) -> Kiln::GameObject& {
            Kiln::GameObject& coin = scene.CreateObject("FlyingCoin", parent);
            coin.AddComponent<Kiln::UiRect>().SetSize({ size, size });
            Shape(coin, Kiln::UiShape::Coin, color);
            return coin;
        } };
}

MoneyCounterParts BuildMoneyCounter(Kiln::Canvas& canvas, const MoneyCounterTuning& tuning)
{
    Kiln::Scene& scene = canvas.Object().OwnerScene();
    MoneyCounterParts parts;
    Kiln::GameObject& root = scene.CreateObject("MoneyCounter", &canvas.Object());
    Kiln::UiRect& rect = root.AddComponent<Kiln::UiRect>();
    // Stretched with no size added, the root covers the canvas, so its children's anchors refer to
    // the canvas edges.
    rect.SetStretch();
    rect.SetSize({ 0.0f, 0.0f });
    parts.root = &root;

    const Pill pill = BuildPill(scene, root, "Money", { 0.5f, 1.0f }, { 0.0f, -tuning.fromTop }, tuning);
    parts.coin = pill.coin;
    parts.figure = pill.figure;
    // Built after the pill, so flying coins draw over it.
    parts.coinSpawn = &Element(scene, "CoinSpawn", root, { 0.5f, 0.5f }, { 0.0f, 0.0f }, { 0.0f, tuning.spawnHeight });

    FlyMoneyView& view = root.AddComponent<FlyMoneyView>();
    view.SetViewMoneyText(pill.figure);
    view.SetCoinEndFlyPoint(pill.coin);
    view.SetCoinTemplate(MakeFlyingCoinTemplate(tuning.flyingCoinSize, tuning.coin));
    view.SetSpawnCoinParent(parts.coinSpawn);
    // The flag and the window come from the same pointer, so they agree: without a window in the
    // tuning the view is not tied to one.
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
    Kiln::Scene& scene = parent.OwnerScene();
    const Pill pill = BuildPill(scene, parent, "MoneyView", { 0.5f, 0.5f }, at, tuning);
    MoneyViewParts parts;
    parts.coin = pill.coin;
    parts.figure = pill.figure;
    // Here the view sits on the pill itself, not on a separate root as in the counter.
    parts.view = &pill.pill->AddComponent<MoneyView>();
    parts.view->SetViewMoneyText(pill.figure);
    parts.view->SetCoinIcon(pill.coin);
    return parts;
}

} // namespace Orv::Wardhopper
