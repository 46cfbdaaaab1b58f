/*
 * Checks that InterstitialShow answers a request with a single callback, whether an advertisement
 * is shown, none is ready, or one is already on screen. A held provider stores the close callback,
 * so the tests decide when the advertisement ends.
 */
#include "shell/MyAdsManager.h"

#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace Harrowmint {
namespace {

class MyAdsManagerTest : public Kiln::Testing::EngineFixture { };

// Has an advertisement ready and keeps it on screen until the test closes it.
class HeldProvider final : public IInterstitialProvider {
public:
    bool IsInterstitialReady() const override { return ready; }
    void ShowInterstitial(std::string_view placeName, std::function<void()> closed) override
    {
        // Makes a string of its own, since the view need not stay valid after the call.
        places.emplace_back(placeName);
        close = std::move(closed);
    }
    bool ready = true;
    std::vector<std::string> places;
    std::function<void()> close;
};

TEST_F(MyAdsManagerTest, DefaultProviderCallsBackOnceInsideTheCall)
{
    int calls = 0;
    MyAdsManager::InterstitialShow([&] { ++calls; }, "Next Level");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(MyAdsManager::IsInterstitialShowing());
}

TEST_F(MyAdsManagerTest, ShownAdvertisementCallsBackWhenClosedAndOnlyOnce)
{
    HeldProvider provider;
    MyAdsManager::SetProvider(&provider);
    int calls = 0;
    MyAdsManager::InterstitialShow([&] { ++calls; }, "Next Level");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(MyAdsManager::IsInterstitialShowing());
    ASSERT_EQ(provider.places, std::vector<std::string> { "Next Level" });

    // A second request while one is on screen is answered at once, without a second show.
    int secondCalls = 0;
    MyAdsManager::InterstitialShow([&] { ++secondCalls; }, "Next Level");
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(provider.places.size(), 1u);

    // The provider reports the close twice, but the callback must still run once.
    provider.close();
    provider.close();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(MyAdsManager::IsInterstitialShowing());
}

TEST_F(MyAdsManagerTest, ProviderWithNothingReadyCallsBackAtOnce)
{
    HeldProvider provider;
    provider.ready = false;
    MyAdsManager::SetProvider(&provider);
    int calls = 0;
    MyAdsManager::InterstitialShow([&] { ++calls; }, "Next Level");
    // The answer comes inside the call, and the empty list shows that the provider was never asked
    // to show anything.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(provider.places.empty());
}

} // namespace
} // namespace Harrowmint
