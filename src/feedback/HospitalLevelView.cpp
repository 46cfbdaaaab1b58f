/*
 * Keeps a level label up to date and shows a timed banner when the hospital levels up. Start
 * writes the label once, and the level-up event rewrites it, fills the banner and restarts both
 * its pop and its countdown. Update runs that countdown and hides the banner when it reaches zero.
 */
#include "feedback/HospitalLevelView.h"

#include "core/Engine.h"
#include "economy/Hospital.h"
#include "scene/GameObject.h"
#include "scene/Transform.h"
#include "time/Time.h"
#include "tween/Tweens.h"
#include "ui/TextLabel.h"

namespace Orv::Wardhopper {

Words HospitalLevelView::LevelText(int level, int payFactor)
{
    Words words;
    // The two escaped bytes are the middle dot in UTF-8.
    words << "LEVEL " << level << " \xC2\xB7 PAY x" << payFactor;
    return words;
}

Words HospitalLevelView::BannerTitle(int level)
{
    Words words;
    words << "HOSPITAL LEVEL " << level << "!";
    return words;
}

Words HospitalLevelView::BannerLine(int payFactor, bool topLevel)
{
    Words words;
    words << (topLevel ? "Top level: every patient pays x" : "Every patient now pays x") << payFactor;
    return words;
}

void HospitalLevelView::Awake()
{
    if (_banner)
        _banner->SetActive(false);
}

void HospitalLevelView::OnEnable()
{
    if (_hospital)
        _hospital->OnLevelUP.Subscribe(this, &HospitalLevelView::OnLevelUp);
}

void HospitalLevelView::OnDisable()
{
    if (_hospital)
        _hospital->OnLevelUP.Unsubscribe(this, &HospitalLevelView::OnLevelUp);
}

void HospitalLevelView::Start()
{
    ShowLevel();
}

// Needs a hospital: ShowLevel checks for one first, and OnLevelUp runs from the hospital's own
// event. A multiplier of 2 at level 3 gives 6.
int HospitalLevelView::PayFactor() const
{
    return _hospital->PerLevelMoneyMultiplier() * _hospital->CurrentHospitalLevel();
}

void HospitalLevelView::ShowLevel()
{
    if (_hospital && _levelText)
        _levelText->SetText(LevelText(_hospital->CurrentHospitalLevel(), PayFactor()).View());
}

void HospitalLevelView::OnLevelUp()
{
    ShowLevel();
    if (!_banner)
        return;
    const int level = _hospital->CurrentHospitalLevel();
    if (_bannerTitle)
        _bannerTitle->SetText(BannerTitle(level).View());
    if (_bannerLine)
        _bannerLine->SetText(BannerLine(PayFactor(), level >= _hospital->MaxHospitalLevel()).View());
    _banner->SetActive(true);
    // A pop still running from an earlier level-up would go on driving the scale that is reset
    // below.
    _pop.Kill();
    Kiln::Transform& t = _banner->Transform();
    t.SetLocalScale(Kiln::Vector3 { 0.2f });
    _pop = Kiln::Tweens::Sequence(Engine().Tweens())
               .Append(Kiln::Tweens::Scale(t, 1.15f, 0.25f).SetEase(Kiln::Ease::OutQuint))
               .Append(Kiln::Tweens::Scale(t, 1.0f, 0.1f))
               .BindTo(*_banner);
    // Counted from the start of the pop, so of the 2.8 s the banner spends 0.35 s popping and
    // about 2.45 s at rest. Setting it afresh gives a repeated level-up the full time.
    _bannerLeft = BannerSeconds;
}

void HospitalLevelView::Update()
{
    if (_bannerLeft <= 0.0f)
        return;
    _bannerLeft -= Engine().Time().DeltaTime();
    if (_bannerLeft <= 0.0f) {
        _bannerLeft = 0.0f;
        if (_banner)
            _banner->SetActive(false);
    }
}

} // namespace Orv::Wardhopper
