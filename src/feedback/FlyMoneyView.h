#pragma once
// FlyMoneyView: a money counter that counts gains up coin by coin.
//
// For every amount added to the money store it sends a burst of coins flying from around the
// spawn parent to the landing point: ceil(amount / minAddedMoneyValuePerCoin) coins, at most
// maxSpawnCoinCount. Each coin waits 0.1 to 0.4 s, grows to full size (0.2 s, out-circ) while it
// flies to where the landing point is at take-off (0.6 s, in-back), and on landing shrinks away
// (0.2 s, in-circ), adds its share to the figure, pops the landing point (1.15 in 0.1 s, out-quint,
// back to 1 in 0.3 s) and asks for a light haptic tap. The shares add up to the amount exactly:
// each coin adds floor(amount / coins) and the coin with the last index the remainder. When the
// burst's last coin has landed all its coins go back to the idle stack, switched off.
// Payments are taken off the figure at once. Bursts run side by side, each with its own coins.
//
// - Coins are made in advance (maxSpawnCoinCount for each of burstsMadeAhead bursts, on creation)
//   and reused; new ones are made only when more bursts overlap than that and empty the stack.
//   Burst records are made ahead and reused the same way, so a steady stream of gains allocates
//   nothing.
// - minAddedMoneyValuePerCoin of 0 or less is taken as 1, with one warning in the log.
// - With activateWithWindow the view starts switched off and follows its window's OnEnableAll.
// Reads the balance when enabled; follows the money store only while enabled; never changes it.
#include "event/Event.h"
#include "math/Math.h"
#include "scene/Component.h"
#include "scene/Template.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenHandle.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Kiln {
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Harrowmint {
class CanvasGroupBased;
}

namespace Orv::Wardhopper {

class FlyMoneyView : public Kiln::Component {
public:
    static constexpr float MinFlyDelay = 0.1f;
    static constexpr float MaxFlyDelay = 0.4f;
    static constexpr float GrowTime = 0.2f;
    static constexpr float FlyTime = 0.6f;
    static constexpr float ShrinkTime = 0.2f;
    static constexpr float LandPopScale = 1.15f;
    static constexpr float LandPopUpTime = 0.1f;
    static constexpr float LandPopDownTime = 0.3f;

    // The shares of a burst: `defaultIncreaseValue` for every coin but the one with the last
    // index, which adds `lastIncreaseValue`. No coins for an amount of 0.
    struct Shares {
        int coinCount = 0;
        int defaultIncreaseValue = 0;
        int lastIncreaseValue = 0;
    };
    static Shares SplitIntoCoins(int value, int moneyPerCoin, int maxCoins);

    // A coin has landed and added its share to the figure (in the tween phase of the frame).
    Kiln::Event<> OnCoinLanded;

    int CurrentMoneyViewValue() const { return _currentMoneyViewValue; }
    // Coins idle on the stack now.
    std::size_t IdleCoins() const { return _coins.size(); }
    // Coins made so far, idle or flying.
    std::size_t MadeCoins() const { return _madeCoins; }

    // Makes maxSpawnCoinCount more coins.
    void InitPool();
    // Switches the view's own object on or off (its window's OnEnableAll).
    void SetActive(bool value);

    // Scene data; set before the view wakes.
    void SetViewMoneyText(Kiln::TextLabel* text) { viewMoneyText = text; }
    void SetCoinEndFlyPoint(Kiln::GameObject* point) { coinEndFlyPoint = point; }
    void SetCoinTemplate(Kiln::Template coin) { coinTemplate = std::move(coin); }
    void SetSpawnCoinParent(Kiln::GameObject* parent) { spawnCoinParent = parent; }
    void SetActivateWithWindow(bool activate) { activateWithWindow = activate; }
    void SetCanvasGroupBased(Harrowmint::CanvasGroupBased* window) { canvasGroupBased = window; }
    // Bursts whose coins and records are made on creation; 1 unless the scene says otherwise.
    int BurstsMadeAhead() const { return burstsMadeAhead; }
    void SetBurstsMadeAhead(int bursts) { burstsMadeAhead = bursts; }
    int MaxSpawnCoinCount() const { return maxSpawnCoinCount; }
    void SetMaxSpawnCoinCount(int count) { maxSpawnCoinCount = count; }
    int MinAddedMoneyValuePerCoin() const { return minAddedMoneyValuePerCoin; }
    void SetMinAddedMoneyValuePerCoin(int value) { minAddedMoneyValuePerCoin = value; }
    void SetRandomSpawnXOffset(Kiln::Vector2 range) { randomSpawnXOffset = range; }
    void SetRandomSpawnYOffset(Kiln::Vector2 range) { randomSpawnYOffset = range; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Burst {
        Shares shares;
        // In take-off order; the index in this list is the coin's index in the burst.
        std::vector<Kiln::GameObject*> coins;
        std::vector<Kiln::TweenHandle> shrinks;
        Kiln::SequenceHandle endFlySequence;
        bool inUse = false;
    };

    void AnimatedFlyCoin(int value);
    void SubtractMoneyViewText(int value);
    void SpawnCoin();
    Kiln::GameObject* GetFlyCoin();
    void Land(std::size_t burst, std::size_t index);
    void EndBurst(std::size_t burst);
    std::size_t FreeBurst();
    int MoneyPerCoin();
    void ShowMoney();

    Kiln::TextLabel* viewMoneyText = nullptr;
    Kiln::GameObject* coinEndFlyPoint = nullptr;
    Kiln::Template coinTemplate;
    Kiln::GameObject* spawnCoinParent = nullptr;
    bool activateWithWindow = false;
    Harrowmint::CanvasGroupBased* canvasGroupBased = nullptr;
    int maxSpawnCoinCount = 15;
    int burstsMadeAhead = 1;
    int minAddedMoneyValuePerCoin = 10;
    Kiln::Vector2 randomSpawnXOffset { -100.0f, 100.0f };
    Kiln::Vector2 randomSpawnYOffset { -100.0f, 100.0f };
    // Idle coins, top at the back.
    std::vector<Kiln::GameObject*> _coins;
    int _currentMoneyViewValue = 0;
    std::vector<Burst> _bursts;
    std::size_t _madeCoins = 0;
    bool _warnedMoneyPerCoin = false;
};

} // namespace Orv::Wardhopper
