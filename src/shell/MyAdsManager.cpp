/*
 * Lets one interstitial run at a time and passes its close on to the caller. The state sits in the
 * current context, so separate calls see the same provider and showing flag.
 */
#include "shell/MyAdsManager.h"

#include "core/Context.h"

#include <memory>
#include <utility>

namespace Harrowmint {

namespace {
struct AdsState {
    NoInterstitialProvider fallback;
    IInterstitialProvider* provider = nullptr;
    bool showing = false;

    IInterstitialProvider& Provider() { return provider ? *provider : fallback; }
};

AdsState& State()
{
    return Kiln::Context::Current().Get<AdsState>();
}
} // namespace

void MyAdsManager::InterstitialShow(std::function<void()> interstitialClosed, std::string_view placeName)
{
    AdsState& state = State();
    if (state.showing || !state.Provider().IsInterstitialReady()) {
        if (interstitialClosed)
            interstitialClosed();
        return;
    }

    // Raised before the provider is called: a provider may report the close inside
    // ShowInterstitial, and raising it afterwards would leave it stuck.
    state.showing = true;
    // A provider that reports the close twice must not load two levels.
    auto pending = std::make_shared<std::function<void()>>(std::move(interstitialClosed));
    AdsState* owner = &state;
    state.Provider().ShowInterstitial(placeName, [owner, pending] {
        if (!*pending)
            return;
        owner->showing = false;
        // Empties the shared slot before calling, so a repeated close finds nothing to run.
        std::function<void()> callback = std::exchange(*pending, nullptr);
        callback();
    });
}

bool MyAdsManager::IsInterstitialShowing()
{
    return State().showing;
}

void MyAdsManager::SetProvider(IInterstitialProvider* provider)
{
    State().provider = provider;
}

} // namespace Harrowmint
