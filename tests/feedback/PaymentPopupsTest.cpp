// PaymentPopups: each payment of the hospital shows its amount rising from the hospital, then
// fading away; the popups are reused.
#include "feedback/PaymentPopups.h"

#include "HospitalHudScene.h"
#include "ui/CanvasGroup.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

#include <set>
#include <string>

namespace Orv::Wardhopper::Testing {
namespace {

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
    for (int i = 0; i < n + 2; ++i)
        MoneyHandler::AddMoney(10 + i);
    EXPECT_EQ(popups.Rising(), n);
    EXPECT_EQ(popups.Popups()[0].label->Text(), "+" + std::to_string(10 + n));
    EXPECT_EQ(popups.Popups()[1].label->Text(), "+" + std::to_string(11 + n));
    RunSeconds(PaymentPopups::RiseSeconds + 0.1f);
    EXPECT_EQ(popups.Rising(), 0);
}

} // namespace
} // namespace Orv::Wardhopper::Testing
