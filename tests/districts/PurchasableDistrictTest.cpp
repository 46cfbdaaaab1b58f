// Locked districts through real contacts with the paramedic: the price button comes up at a hedge,
// grey when the balance is short; a tap pays, puffs the hedges away, removes the blocker and
// stores the purchase with the money it cost; bought districts start open.
#include "districts/PurchasableDistrict.h"
#include "character/IsOverUIChecker.h"
#include "city/models/PurchasableDistrictBuilder.h"
#include "districts/SwitchableHedge.h"
#include "districts/TestCity.h"
#include "economy/KillableSettingsStore.h"
#include "economy/MoneyHandler.h"
#include "particles/ParticleEffect.h"
#include "render/RenderWorld.h"
#include "shell/MyButton.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orv::Wardhopper::Testing {
namespace {

const char* const MoneyKey = "DataValue MoneyDataKey";
const char* const PurchaseKey = "Eastend_PurchaseKey";
constexpr Kiln::Color Grey { 0.5f, 0.5f, 0.5f, 1.0f };
constexpr Kiln::Color White { 1.0f, 1.0f, 1.0f, 1.0f };
// Where the paramedic stands inside both hedges' volumes but short of the blocker.
const Kiln::Vector3 AtTheHedges { 6.0f, 0.0f, 0.0f };
// Beyond the blocker, inside the district.
const Kiln::Vector3 Inside { 10.0f, 0.0f, 0.0f };

class PurchasableDistrictTest : public TestCity {
protected:
    // A district east of the paramedic, closed by two hedges whose volumes overlap in the middle.
    void Build(int price = 50, Kiln::Vector3 pivot = { 6.5f, 1.5f, 0.0f }, std::vector<LayoutBox> hedges = {})
    {
        LayoutDistrict layout;
        layout.name = "Eastend";
        layout.spawnAmount = 1;
        layout.spawnPoints = { { 14.0f, 0.0f, 0.0f } };
        layout.exit = { { 8.8f, 1.0f, 0.0f }, { 0.8f, 2.0f, 6.0f } };
        layout.entrance = { { 10.0f, 1.0f, 0.0f }, { 1.5f, 2.0f, 6.0f } };
        layout.spawnVolume = { { 12.0f, 1.0f, 0.0f }, { 1.5f, 2.0f, 6.0f } };
        layout.locked = true;
        layout.purchase.price = price;
        layout.purchase.hedges = hedges.empty()
            ? std::vector<LayoutBox> { { { 7.5f, 0.6f, -1.5f }, { 0.9f, 1.2f, 3.0f } },
                  { { 7.5f, 0.6f, 1.5f }, { 0.9f, 1.2f, 3.0f } } }
            : hedges;
        layout.purchase.blockers = { { { 7.5f, 1.25f, 0.0f }, { 1.0f, 2.5f, 6.0f } } };
        layout.purchase.buttonPivot = pivot;
        scene->Build([&] {
            BuildBasics();
            district = BuildDistrict(*scene, layout, *pool, *stacker);
            lock = BuildDistrictPurchase(district, layout.purchase, *camera, *canvas);
        });
        MoneyHandler::OnNotEnoughMoney().Subscribe([this] { ++notEnough; });
        RunFrames(2);
    }

    void TapButton() { touch.Tap(lock.button->Object().GetComponent<Kiln::UiRect>()->ScreenPosition()); }

    // Walks toward `target` for `seconds`, arrived or not (a blocker may stop the way).
    void WalkFor(const Kiln::Vector3& target, float seconds)
    {
        walker->WalkTo(target);
        RunSeconds(seconds);
    }

    DistrictParts district;
    PurchasableDistrictParts lock;
    int notEnough = 0;
};

// With a price of 50: a balance of 49 is short, 50 covers it.
class PurchasableDistrictPriceTest : public PurchasableDistrictTest, public ::testing::WithParamInterface<int> { };

TEST_P(PurchasableDistrictPriceTest, ButtonShowsThePriceGreyWhenShortAndWhiteWhenCovered)
{
    const int balance = GetParam();
    const bool affordable = balance >= 50;
    settings.SetInt(MoneyKey, balance);
    Build();
    EXPECT_FALSE(lock.button->IsShown());
    WalkTo(AtTheHedges);
    RunFrames(2);
    EXPECT_TRUE(lock.button->IsShown());
    EXPECT_TRUE(lock.district->ButtonIsShown());
    EXPECT_EQ(lock.buttonText->Text(), "50");
    EXPECT_EQ(lock.buttonText->Color(), affordable ? White : Grey);
    EXPECT_EQ(lock.button->Interactable(), affordable);
    // A finger put down on the tag: the joystick's judge of what lies under it. Grey, the tag is
    // only a label over the play field and the press is the joystick's; white, it is the tag's.
    const Kiln::Vector2 onTag = lock.button->Object().GetComponent<Kiln::UiRect>()->ScreenPosition();
    touch.Press(onTag);
    EXPECT_EQ(IsOverUIChecker::Check(engine), affordable);
    touch.Release(onTag);
    if (!affordable) {
        // A grey button takes no tap: nothing is paid, nothing opens.
        TapButton();
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), balance);
        EXPECT_TRUE(lock.blocker->ActiveSelf());
        EXPECT_FALSE(settings.HasKey(PurchaseKey));
    }
    // Leaving the volumes hides it again.
    WalkTo({ 0.0f, 0.0f, 0.0f });
    RunFrames(2);
    EXPECT_FALSE(lock.button->IsShown());
    EXPECT_FALSE(lock.district->ButtonIsShown());
}

INSTANTIATE_TEST_SUITE_P(Balances, PurchasableDistrictPriceTest, ::testing::Values(49, 50));

TEST_F(PurchasableDistrictTest, ATapPaysPuffsTheHedgesAwayOpensTheWayAndStoresThePurchase)
{
    settings.SetInt(MoneyKey, 50);
    Build();
    WalkFor(Inside, 4.0f);
    EXPECT_LT(ParamedicAt().x, 7.0f) << "the blocker keeps the paramedic out while locked";
    WalkTo(AtTheHedges);
    RunFrames(2);
    ASSERT_TRUE(lock.button->Interactable());

    TapButton();
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);
    EXPECT_EQ(settings.GetInt(MoneyKey, -1), 0);
    EXPECT_EQ(settings.GetInt(PurchaseKey), 1);
    EXPECT_TRUE(lock.district->IsPurchased());
    EXPECT_FALSE(lock.blocker->ActiveSelf());
    EXPECT_FALSE(lock.district->ButtonIsShown());
    EXPECT_FALSE(lock.button->IsShown());
    EXPECT_EQ(lock.button->OnClick.SubscriberCount(), 0u);
    ASSERT_EQ(lock.hedges.size(), 2u);
    for (SwitchableHedge* hedge : lock.hedges)
        EXPECT_TRUE(hedge->PoofHedgeVFX()->IsAlive()) << "the puff is out";

    // Every piece shrinks to nothing over 0.25 s, slowly at first (in-bounce).
    RunSeconds(0.1f);
    for (SwitchableHedge* hedge : lock.hedges)
        for (Kiln::GameObject* piece : hedge->HedgeTransforms()) {
            EXPECT_GT(piece->Transform().LocalScale().x, 0.5f);
            EXPECT_LT(piece->Transform().LocalScale().x, 1.0f);
        }
    RunSeconds(0.2f);
    for (SwitchableHedge* hedge : lock.hedges)
        for (Kiln::GameObject* piece : hedge->HedgeTransforms())
            EXPECT_EQ(piece->Transform().LocalScale(), Kiln::Vector3(0.0f));

    // Open now: the way in is free and the hedges offer nothing more.
    WalkTo(Inside);
    WalkTo(AtTheHedges);
    RunFrames(2);
    EXPECT_FALSE(lock.button->IsShown());
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 0);
}

TEST_F(PurchasableDistrictTest, ADistrictBoughtBeforeStartsOpenAndShowsNoButton)
{
    settings.SetInt(PurchaseKey, 1);
    settings.SetInt(MoneyKey, 500);
    Build();
    EXPECT_TRUE(lock.district->IsPurchased());
    for (SwitchableHedge* hedge : lock.hedges)
        EXPECT_FALSE(hedge->Object().ActiveSelf());
    EXPECT_FALSE(lock.blocker->ActiveSelf());
    WalkTo(AtTheHedges);
    RunFrames(2);
    EXPECT_FALSE(lock.button->IsShown());
    WalkTo(Inside);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 500);
}

// The balance can drop while the button is up (an upgrade bought meanwhile). Before, the tap still
// opened the district, for free, when the money store refused the payment.
TEST_F(PurchasableDistrictTest, ATapTheBalanceNoLongerCoversOpensNothingAndTakesNothing)
{
    settings.SetInt(MoneyKey, 50);
    Build();
    WalkTo(AtTheHedges);
    RunFrames(2);
    ASSERT_TRUE(lock.button->Interactable());
    MoneyHandler::SubtractMoney(10);

    TapButton();
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 40);
    EXPECT_EQ(settings.GetInt(MoneyKey), 40);
    EXPECT_FALSE(settings.HasKey(PurchaseKey));
    EXPECT_FALSE(lock.district->IsPurchased());
    EXPECT_TRUE(lock.blocker->ActiveSelf());
    for (SwitchableHedge* hedge : lock.hedges)
        EXPECT_FALSE(hedge->PoofHedgeVFX()->IsAlive());
    EXPECT_EQ(notEnough, 1) << "the money display is told the balance was short";
    EXPECT_FALSE(lock.button->Interactable());
    EXPECT_EQ(lock.buttonText->Color(), Grey);
    WalkFor(Inside, 3.0f);
    EXPECT_LT(ParamedicAt().x, 7.0f);
}

// Standing in both hedges' volumes shows the button twice; one tap must still buy once.
TEST_F(PurchasableDistrictTest, ARepeatedShowAttachesThePurchaseOnceAndHideDetachesIt)
{
    settings.SetInt(MoneyKey, 200);
    Build();
    WalkTo(AtTheHedges);
    RunFrames(2);
    EXPECT_EQ(lock.button->OnClick.SubscriberCount(), 1u);
    WalkTo({ 0.0f, 0.0f, 0.0f });
    RunFrames(2);
    EXPECT_EQ(lock.button->OnClick.SubscriberCount(), 0u);
    WalkTo(AtTheHedges);
    RunFrames(2);
    EXPECT_EQ(lock.button->OnClick.SubscriberCount(), 1u);

    TapButton();
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 150);
    EXPECT_EQ(lock.button->OnClick.SubscriberCount(), 0u);
    TapButton();
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 150);
}

TEST_F(PurchasableDistrictTest, ACarrierSwitchedOffAtTheHedgesTakesTheButtonWithIt)
{
    // Getting into the car by a hedge switches the paramedic off inside the hedge's volume: its
    // touch ends without an exit, and the button must not stay up following no one.
    settings.SetInt(MoneyKey, 200);
    Build();
    WalkTo(AtTheHedges);
    RunFrames(2);
    ASSERT_TRUE(lock.button->IsShown());
    stacker->Object().SetActive(false);
    RunFrames(2);
    EXPECT_FALSE(lock.district->ButtonIsShown());
    EXPECT_EQ(lock.button->OnClick.SubscriberCount(), 0u);

    // Back on in the volume, it is a carrier coming in again.
    stacker->Object().SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(lock.district->ButtonIsShown());
}

TEST_F(PurchasableDistrictTest, TheButtonStaysItsMarginsInsideTheScreen)
{
    // A pivot far to the east puts the anchor line's end far off the right of the screen.
    Build(50, { 400.0f, 1.5f, -300.0f });
    // 0.7 of the 300 x 130 button, at the portrait screen's half scale.
    EXPECT_FLOAT_EQ(lock.district->XMin(), 0.7f * 300.0f * 0.5f);
    EXPECT_FLOAT_EQ(lock.district->YMin(), 0.7f * 130.0f * 0.5f);
    EXPECT_FLOAT_EQ(lock.district->XMax(), 540.0f - lock.district->XMin());
    EXPECT_FLOAT_EQ(lock.district->YMax(), 960.0f - lock.district->YMin());
    WalkTo(AtTheHedges);
    RunFrames(2);
    const Kiln::Vector2 at = lock.button->Object().GetComponent<Kiln::UiRect>()->ScreenPosition();
    EXPECT_FLOAT_EQ(at.x, lock.district->XMax());
    EXPECT_GE(at.y, lock.district->YMin());
    EXPECT_LE(at.y, lock.district->YMax());
}

TEST_F(PurchasableDistrictTest, AfterAResizeTheButtonKeepsItsMarginsOnTheNewScreen)
{
    Build(50, { 400.0f, 1.5f, -300.0f });
    WalkTo(AtTheHedges);
    RunFrames(2);
    const Kiln::UiRect* rect = lock.button->Object().GetComponent<Kiln::UiRect>();
    ASSERT_FLOAT_EQ(rect->ScreenPosition().x, 540.0f - 0.7f * 300.0f * 0.5f);

    // The window made wider: the button held at the right edge goes to the new right edge in the
    // next frame, with the margin of the button at the new screen's scale.
    engine.Render().SetScreenSize(1080, 960);
    RunFrames(1);
    const float scale = canvas->ScaleFactor();
    EXPECT_FLOAT_EQ(lock.district->XMin(), 0.7f * 300.0f * scale);
    EXPECT_FLOAT_EQ(lock.district->YMin(), 0.7f * 130.0f * scale);
    EXPECT_FLOAT_EQ(lock.district->XMax(), 1080.0f - lock.district->XMin());
    EXPECT_FLOAT_EQ(rect->ScreenPosition().x, lock.district->XMax());
    EXPECT_LE(rect->ScreenPosition().y, 960.0f - lock.district->YMin());
}

// Killed after any number of writes, the stored balance and the stored purchase agree.
class PurchaseKillTest : public PurchasableDistrictTest, public ::testing::WithParamInterface<int> { };

TEST_P(PurchaseKillTest, StoredMoneyAndPurchaseAgreeAfterAKillAtAnyWrite)
{
    settings.SetInt(MoneyKey, 120);
    KillableSettingsStore dying(settings, GetParam());
    context.SetSettings(dying);
    Build();
    WalkTo(AtTheHedges);
    RunFrames(2);
    TapButton();
    ASSERT_TRUE(lock.district->IsPurchased());
    const bool bought = settings.GetInt(PurchaseKey) != 0;
    EXPECT_EQ(settings.GetInt(MoneyKey), bought ? 70 : 120) << "killed after " << GetParam() << " writes";
    context.SetSettings(settings);
}

INSTANTIATE_TEST_SUITE_P(AfterWrites, PurchaseKillTest, ::testing::Values(0, 1, 2));

// A hedge is drawn in pieces of about a metre and a half, up to a cap: one as long as a layout may
// hold gets a few longer pieces rather than hundreds.
TEST_F(PurchasableDistrictTest, AHedgeAsLongAsALayoutAllowsIsDrawnInAFewLongerPieces)
{
    Build(50, { 6.5f, 1.5f, 0.0f },
        { { { 7.5f, 0.6f, -1.5f }, { 0.9f, 1.2f, 3.0f } },
            { { 7.5f, 0.6f, 1.5f }, { 0.9f, 1.2f, LayoutLimits::Size } } });
    ASSERT_EQ(lock.hedges.size(), 2u);
    EXPECT_EQ(lock.hedges[0]->HedgeTransforms().size(), 2u);
    const std::size_t pieces = lock.hedges[1]->HedgeTransforms().size();
    EXPECT_GT(pieces, 1u);
    EXPECT_LE(pieces, static_cast<std::size_t>(PurchasableDistrictTuning {}.maxPieces));
}

} // namespace
} // namespace Orv::Wardhopper::Testing
