/*
 * Turns money events into coin flights and raises the displayed figure as the coins land.
 * AnimatedFlyCoin splits a gain into shares, claims a burst record and takes coins off the idle
 * stack; each flight ends in Land, and the sequence around them ends in EndBurst, which gives the
 * coins and the record back. The figure is a running total of its own, so it trails the balance
 * while coins are in the air. Callbacks refer to a burst by index, because the vector of records
 * may grow while they wait.
 */
#include "feedback/FlyMoneyView.h"

#include "core/Context.h"
#include "core/Engine.h"
#include "economy/MoneyHandler.h"
#include "feedback/MoneyText.h"
#include "log/Log.h"
#include "random/Random.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "shell/CanvasGroupBased.h"
#include "shell/MyVibration.h"
#include "tween/Tweens.h"
#include "ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Orv::Wardhopper {

// With 47 to add, 10 per coin and at most 15 coins, ceil(4.7) gives 5 coins: four add floor(9.4) =
// 9 and the last adds 47 - 36 = 11. With 1000 the cap turns 100 coins into 15: fourteen add 66 and
// the last adds 1000 - 924 = 76.
FlyMoneyView::Shares FlyMoneyView::SplitIntoCoins(int value, int moneyPerCoin, int maxCoins)
{
    Shares shares;
    if (value <= 0 || moneyPerCoin <= 0 || maxCoins <= 0)
        return shares;
    // In double: every 32-bit amount is exact, so the rounding is the rounding of the true quotient.
    const double coins = std::ceil(static_cast<double>(value) / moneyPerCoin);
    shares.coinCount = static_cast<int>(std::min(coins, static_cast<double>(maxCoins)));
    // The count is at least 1 here, since the early return leaves only positive inputs, so the
    // division is defined.
    shares.defaultIncreaseValue = static_cast<int>(std::floor(static_cast<double>(value) / shares.coinCount));
    shares.lastIncreaseValue = value - shares.defaultIncreaseValue * (shares.coinCount - 1);
    return shares;
}

void FlyMoneyView::Awake()
{
    const int ahead = std::max(burstsMadeAhead, 1);
    // Room for one burst more than is made ahead: 15 coins and one burst ahead reserve 30 places,
    // so the first extra coins do not reallocate the stack.
    _coins.reserve(static_cast<std::size_t>(std::max(maxSpawnCoinCount, 0)) * static_cast<std::size_t>(ahead + 1));
    for (int i = 0; i < ahead; ++i)
        InitPool();
    _bursts.reserve(static_cast<std::size_t>(ahead) * 2);
    _bursts.resize(static_cast<std::size_t>(ahead));
    for (Burst& burst : _bursts) {
        burst.coins.reserve(static_cast<std::size_t>(std::max(maxSpawnCoinCount, 0)));
        burst.shrinks.reserve(static_cast<std::size_t>(std::max(maxSpawnCoinCount, 0)));
    }
    // Subscribed here and not in OnEnable, because the view switches itself off on the next line
    // and must still hear the window's event to be switched on again.
    if (activateWithWindow && canvasGroupBased) {
        canvasGroupBased->OnEnableAll.Subscribe(this, &FlyMoneyView::SetActive);
        Object().SetActive(false);
    }
}

void FlyMoneyView::OnEnable()
{
    // Starts from the balance, since changes made while unsubscribed never reached the handlers
    // below.
    _currentMoneyViewValue = MoneyHandler::MoneyData().Value();
    ShowMoney();
    MoneyHandler::OnValueAdded().Subscribe(this, &FlyMoneyView::AnimatedFlyCoin);
    MoneyHandler::OnValueSubtracted().Subscribe(this, &FlyMoneyView::SubtractMoneyViewText);
}

void FlyMoneyView::OnDisable()
{
    MoneyHandler::OnValueAdded().Unsubscribe(this, &FlyMoneyView::AnimatedFlyCoin);
    MoneyHandler::OnValueSubtracted().Unsubscribe(this, &FlyMoneyView::SubtractMoneyViewText);
}

void FlyMoneyView::InitPool()
{
    for (int i = 0; i < maxSpawnCoinCount; ++i)
        SpawnCoin();
}

void FlyMoneyView::SetActive(bool value)
{
    Object().SetActive(value);
}

void FlyMoneyView::SpawnCoin()
{
    if (!coinTemplate.build)
        throw std::logic_error("FlyMoneyView '" + Object().Name() + "' has no coin template");
    Kiln::GameObject& coin = Object().OwnerScene().Instantiate(coinTemplate, spawnCoinParent);
    coin.SetActive(false);
    _coins.push_back(&coin);
    ++_madeCoins;
}

Kiln::GameObject* FlyMoneyView::GetFlyCoin()
{
    // An empty stack is topped up with one coin first, so back() and pop_back() have something to
    // work on.
    if (_coins.empty())
        SpawnCoin();
    Kiln::GameObject* coin = _coins.back();
    _coins.pop_back();
    return coin;
}

int FlyMoneyView::MoneyPerCoin()
{
    if (minAddedMoneyValuePerCoin > 0)
        return minAddedMoneyValuePerCoin;
    // Left as it is, a zero would divide by zero and a negative value would make no coins, so the
    // figure would never catch up with the balance.
    if (!_warnedMoneyPerCoin)
        Kiln::Log::Warning("FlyMoneyView '" + Object().Name() + "': minAddedMoneyValuePerCoin is "
            + std::to_string(minAddedMoneyValuePerCoin) + ", but must be at least 1; using 1");
    _warnedMoneyPerCoin = true;
    return 1;
}

// Returns an index, not a reference: emplace_back may move the records, and the tween callbacks
// use the result much later.
std::size_t FlyMoneyView::FreeBurst()
{
    for (std::size_t i = 0; i < _bursts.size(); ++i)
        if (!_bursts[i].inUse)
            return i;
    Burst& burst = _bursts.emplace_back();
    burst.coins.reserve(static_cast<std::size_t>(std::max(maxSpawnCoinCount, 0)));
    burst.shrinks.reserve(static_cast<std::size_t>(std::max(maxSpawnCoinCount, 0)));
    return _bursts.size() - 1;
}

void FlyMoneyView::AnimatedFlyCoin(int value)
{
    const Shares shares = SplitIntoCoins(value, MoneyPerCoin(), maxSpawnCoinCount);
    if (shares.coinCount == 0)
        return;
    const std::size_t index = FreeBurst();
    Burst& burst = _bursts[index];
    burst.inUse = true;
    burst.shares = shares;
    burst.coins.clear();
    burst.shrinks.clear();
    burst.endFlySequence = {};

    Kiln::TweenRunner& tweens = Engine().Tweens();
    Kiln::Random& random = Kiln::Context::Current().Random();
    Kiln::SequenceHandle outer = Kiln::Tweens::Sequence(tweens);
    const Kiln::Vector3 landing = coinEndFlyPoint->Transform().Position();
    for (std::size_t i = 0; i < static_cast<std::size_t>(shares.coinCount); ++i) {
        Kiln::GameObject* coin = GetFlyCoin();
        Kiln::Transform& transform = coin->Transform();
        // Read before the local position is zeroed. EndBurst leaves coins at local zero, so a
        // reused coin scatters around its resting place and not around the point where it last
        // landed.
        const Kiln::Vector3 q = transform.Position();
        burst.coins.push_back(coin);
        burst.shrinks.emplace_back();
        coin->SetActive(true);
        transform.SetLocalScale({ 0.0f, 0.0f, 0.0f });
        transform.SetLocalPosition({ 0.0f, 0.0f, 0.0f });
        const float rx = random.Range(randomSpawnXOffset.x, randomSpawnXOffset.y);
        const float ry = random.Range(randomSpawnYOffset.x, randomSpawnYOffset.y);
        transform.SetPosition({ q.x + rx, q.y + ry, q.z });

        const float delay = random.Range(MinFlyDelay, MaxFlyDelay);
        // Join starts the move together with the growth, so a flight lasts its delay plus 0.6 s,
        // between 0.7 and 1.0 s.
        Kiln::SequenceHandle flight
            = Kiln::Tweens::Sequence(tweens)
                  .AppendInterval(delay)
                  .Append(Kiln::Tweens::Scale(transform, 1.0f, GrowTime).SetEase(Kiln::Ease::OutCirc))
                  .Join(Kiln::Tweens::Move(transform, landing, FlyTime).SetEase(Kiln::Ease::InBack))
                  .OnComplete([this, index, i] { Land(index, i); });
        // Inserting every flight at time 0 runs them side by side; appending would send the coins
        // one after another. The outer sequence therefore completes with the longest flight.
        outer.Insert(0.0f, flight);
    }
    outer.OnComplete([this, index] { EndBurst(index); });
}

void FlyMoneyView::Land(std::size_t index, std::size_t i)
{
    Burst& burst = _bursts[index];
    Kiln::GameObject* coin = burst.coins[i];
    burst.shrinks[i]
        = Kiln::Tweens::Scale(coin->Transform(), 0.0f, ShrinkTime).SetEase(Kiln::Ease::InCirc).OnComplete([coin] {
              coin->SetActive(false);
          });

    // Last means the highest index, not the latest to land: random delays mix the landing order,
    // but the sum comes out the same. For 47 in 5 coins, the share of 11 may arrive before some of
    // the 9s.
    const bool last = i + 1 == static_cast<std::size_t>(burst.shares.coinCount);
    _currentMoneyViewValue += last ? burst.shares.lastIncreaseValue : burst.shares.defaultIncreaseValue;
    ShowMoney();

    // A pop takes 0.4 s in all, and coins of one burst can land closer together than that. Killing
    // the earlier pop and resetting the scale lets the new one start from full size without two
    // tweens driving the same scale.
    burst.endFlySequence.Kill();
    Kiln::Transform& point = coinEndFlyPoint->Transform();
    point.SetLocalScale({ 1.0f, 1.0f, 1.0f });
    burst.endFlySequence
        = Kiln::Tweens::Sequence(Engine().Tweens())
              .Append(Kiln::Tweens::Scale(point, LandPopScale, LandPopUpTime).SetEase(Kiln::Ease::OutQuint))
              .Append(Kiln::Tweens::Scale(point, 1.0f, LandPopDownTime));

    MyVibration::Haptic(MyHapticTypes::LightImpact);
    // Raised after the figure has changed, so a listener reading CurrentMoneyViewValue sees this
    // coin's share included.
    OnCoinLanded.Raise();
}

// Coins return to the stack only here, not as each one lands, so another burst cannot take a coin
// that this burst's shrink still drives.
void FlyMoneyView::EndBurst(std::size_t index)
{
    Burst& burst = _bursts[index];
    for (std::size_t i = 0; i < burst.coins.size(); ++i) {
        Kiln::GameObject* coin = burst.coins[i];
        // A shrink still under way would switch the coin off again, and fight its scale, after
        // the next burst had taken it off the stack.
        burst.shrinks[i].Kill();
        coin->SetActive(false);
        coin->Transform().SetLocalPosition({ 0.0f, 0.0f, 0.0f });
        _coins.push_back(coin);
    }
    // Clearing keeps the vectors' capacity, which lets the next burst with this record fill them
    // without allocating.
    burst.coins.clear();
    burst.shrinks.clear();
    burst.inUse = false;
}

void FlyMoneyView::SubtractMoneyViewText(int value)
{
    // Works on the running figure; reading the balance here could count coins in flight twice, as
    // Land adds their shares later.
    _currentMoneyViewValue -= value;
    ShowMoney();
}

void FlyMoneyView::ShowMoney()
{
    // The label is dereferenced unchecked, so it must be set before the view is first enabled.
    SetMoneyText(*viewMoneyText, _currentMoneyViewValue);
}

} // namespace Orv::Wardhopper
