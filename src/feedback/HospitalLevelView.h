#pragma once
// HospitalLevelView: the hospital's level where the player looks for money, and its level-ups as
// a moment.
//
// - The level label (beside the money counter) reads "LEVEL 2 · PAY x2": the level and what every
//   payment is multiplied by at it (the hospital pays value x multiplier x level). Written on the
//   first frame and at every level-up.
// - At a level-up the banner comes up in the middle of the screen with the new level and the pay
//   it brings ("HOSPITAL LEVEL 3!" over "Every patient now pays x3"): it pops in (to 1.15 in 0.25 s,
//   back to 1 in 0.1 s), stays, and is switched off `BannerSeconds` after.
//   A second level-up while it is up starts it again with the newer level.
// Follows the hospital while enabled.
#include "feedback/Words.h"
#include "scene/Component.h"
#include "tween/SequenceHandle.h"


namespace Kiln {
class GameObject;
class TextLabel;
} // namespace Kiln

namespace Orv::Wardhopper {

class Hospital;

class HospitalLevelView : public Kiln::Component {
public:
    static constexpr float BannerSeconds = 2.8f;

    // What the level label reads at `level` with `payFactor` (multiplier x level), and the
    // banner's two lines.
    static Words LevelText(int level, int payFactor);
    static Words BannerTitle(int level);
    static Words BannerLine(int payFactor, bool topLevel);

    bool IsBannerShown() const { return _bannerLeft > 0.0f; }

    // Scene data.
    void SetHospital(Hospital* hospital) { _hospital = hospital; }
    void SetLevelText(Kiln::TextLabel* text) { _levelText = text; }
    void SetBanner(Kiln::GameObject* banner) { _banner = banner; }
    void SetBannerTitle(Kiln::TextLabel* text) { _bannerTitle = text; }
    void SetBannerLine(Kiln::TextLabel* text) { _bannerLine = text; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ShowLevel();
    void OnLevelUp();
    int PayFactor() const;

    Hospital* _hospital = nullptr;
    Kiln::TextLabel* _levelText = nullptr;
    Kiln::GameObject* _banner = nullptr;
    Kiln::TextLabel* _bannerTitle = nullptr;
    Kiln::TextLabel* _bannerLine = nullptr;
    float _bannerLeft = 0.0f;
    Kiln::SequenceHandle _pop;
};

} // namespace Orv::Wardhopper
