// PaymentPopups: each payment of the hospital shows its amount rising from the hospital, then
// fading away; the popups are reused.
#include "feedback/PaymentPopups.h"

#include "HospitalHudScene.h"
#include "ui/CanvasGroup.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include "city/screens/HospitalHudBuilder.h"
#include "city/screens/UiStyle.h"
#include "render/Camera.h"

#include <algorithm>
#include <set>
#include <string>

namespace Orv::Wardhopper::Testing {
namespace {

// Pays out money through deliveries and through direct balance changes, then reads the popups'
// labels, active flags and screen positions to check what a player would see. The tests rely on
// popups being taken in list order from the front, so the front one can be followed alone and
// reuse can be predicted. The base scene supplies the camera, the hospital anchor and the popups
// they share.
class PaymentPopupsTest : public HospitalHudScene { };

TEST_F(PaymentPopupsTest, EveryPaymentRisesFromTheHospitalAndFades)
{
    PaymentPopups& popups = *moments.popups;
    std::set<std::string> shown;
    std::vector<float> heights;
    for (PatientTypes kind : { PatientTypes::RarePatient, PatientTypes::CommonPatient }) {
        Load(kind);
    }
    DriveToHospital();
    // Through the transfer: every amount paid appears, and a popup climbs while it lives.
    for (int frame = 0; frame < 400; ++frame) {
        RunFrames(1);
        for (const PaymentPopups::Parts& p : popups.Popups())
            if (p.group->Object().ActiveSelf()) {
                shown.insert(p.label->Text());
                // Only the front popup is sampled; mixing in others, which start their rise at
                // other times, would make the heights jump.
                if (&p == &popups.Popups().front())
                    heights.push_back(p.group->Object().GetComponent<Kiln::UiRect>()->ScreenPosition().y);
            }
    }
    EXPECT_EQ(shown, (std::set<std::string> { "+25", "+10" }));
    ASSERT_GT(heights.size(), 10u);
    EXPECT_GT(heights.back(), heights.front() + 40.0f) << "it rises";
    EXPECT_EQ(popups.Rising(), 0) << "each one goes when its rise is over";
    for (const PaymentPopups::Parts& p : popups.Popups())
        EXPECT_FALSE(p.group->Object().ActiveSelf());
}

TEST_F(PaymentPopupsTest, MorePaymentsThanPopupsReuseTheOldestAndNothingShowsForZero)
{
    PaymentPopups& popups = *moments.popups;
    const int n = static_cast<int>(popups.Popups().size());
    MoneyHandler::AddMoney(0);
    EXPECT_EQ(popups.Rising(), 0);
    // Two payments more than there are popups, so the first two popups are taken again. With 4
    // popups the amounts run from 10 to 15, and popups 0 and 1 end on "+14" and "+15".
    for (int i = 0; i < n + 2; ++i)
        MoneyHandler::AddMoney(10 + i);
    EXPECT_EQ(popups.Rising(), n);
    EXPECT_EQ(popups.Popups()[0].label->Text(), "+" + std::to_string(10 + n));
    EXPECT_EQ(popups.Popups()[1].label->Text(), "+" + std::to_string(11 + n));
    RunSeconds(PaymentPopups::RiseSeconds + 0.1f);
    EXPECT_EQ(popups.Rising(), 0);
}

// A hospital near the top of the view: its amounts rise toward the counter but stop under the top
// row, and never cover the money figure.
TEST_F(PaymentPopupsTest, AnAmountRisingFromAHospitalNearTheTopStaysUnderTheTopRow)
{
    PaymentPopups& popups = *moments.popups;
    Kiln::Vector3 s { 0.0f };
    // Aiming the camera ever further below the anchor pushes the anchor up the screen, until it is
    // within 230 of the top.
    for (float below = 0.0f; below < 60.0f && s.y < 960.0f - 230.0f; below += 0.5f) {
        camera->Transform().SetRotation(Kiln::Math::LookRotation(
            anchor->Transform().Position() - Kiln::Vector3 { 0.0f, below, 0.0f } - camera->Transform().Position()));
        s = camera->WorldToScreenPoint(anchor->Transform().Position());
    }
    ASSERT_GT(s.y, 960.0f - 260.0f);
    // A point behind the camera can still project to a plausible x and y, so depth is checked too.
    ASSERT_GT(s.z, 0.0f);
    const float rowBottom
        = 960.0f - (TopRow::FromTop + TopRow::LevelBelowCounter + HospitalHudTuning {}.levelSize.y * 0.5f) * 0.5f;
    MoneyHandler::AddMoney(600);
    const Kiln::UiRect& rect = *popups.Popups().front().group->Object().GetComponent<Kiln::UiRect>();
    float highest = 0.0f;
    for (int frame = 0; frame < 70; ++frame) {
        RunFrames(1);
        // Frames where the popup is hidden are skipped, so a highest above zero also proves that
        // it was shown.
        if (popups.Popups().front().group->Object().ActiveSelf())
            highest = std::max(highest, rect.ScreenRectangle().max.y);
    }
    EXPECT_GT(highest, 0.0f) << "the amount showed";
    EXPECT_LE(highest, rowBottom);
}

} // namespace
} // namespace Orv::Wardhopper::Testing
