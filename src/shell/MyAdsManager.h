#pragma once
// MyAdsManager: the game's door to interstitial advertisements. The promise callers rely on:
// the callback given to InterstitialShow runs exactly once, either at once inside the call (no
// advertisement is shown: one is already on screen, or the provider has none ready) or when the
// shown advertisement is closed.
//
// How advertisements are fetched and paced is the provider's business. The default provider never
// has one ready, so the callback always runs inside the call.
#include <functional>
#include <string_view>

namespace Harrowmint {

class IInterstitialProvider {
public:
    virtual ~IInterstitialProvider() = default;
    // Whether an advertisement can be shown now (fetched, and its pacing time has run out).
    virtual bool IsInterstitialReady() const = 0;
    // Puts the ready advertisement on screen; calls `closed` when the player has closed it.
    virtual void ShowInterstitial(std::string_view placeName, std::function<void()> closed) = 0;
};

class NoInterstitialProvider final : public IInterstitialProvider {
public:
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial(std::string_view, std::function<void()> closed) override { closed(); }
};

class MyAdsManager {
public:
    static void InterstitialShow(std::function<void()> interstitialClosed, std::string_view placeName);

    // Whether an advertisement is on screen now.
    static bool IsInterstitialShowing();

    // The provider for this process (borrowed; it must outlive its use). Null puts the default back.
    static void SetProvider(IInterstitialProvider* provider);
};

} // namespace Harrowmint
