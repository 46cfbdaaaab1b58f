// HospitalLevelView: the level and what it multiplies payments by, under the money, and the
// level-up as a banner with the new pay, when the ambulance brings the patient that completes a
// level.
#include "feedback/HospitalLevelView.h"

#include "HospitalHudScene.h"
#include "ui/TextLabel.h"

namespace Orv::Wardhopper::Testing {
namespace {

class HospitalLevelViewTest : public HospitalHudScene {
protected:
    void SetUp() override
    {
        settings.SetInt("CurrentPatientsAmount", 9);
        HospitalHudScene::SetUp();
    }
};

TEST_F(HospitalLevelViewTest, TheTenthPatientBringsTheBannerWithTheNewPay)
{
    EXPECT_EQ(moments.levelText->Text(), "LEVEL 1 \xC2\xB7 PAY x1");
    EXPECT_FALSE(moments.banner->ActiveSelf());

    Deliver({ PatientTypes::CommonPatient });
    ASSERT_EQ(hospital.hospital->CurrentHospitalLevel(), 2);
    EXPECT_TRUE(moments.level->IsBannerShown());
    EXPECT_TRUE(moments.banner->ActiveSelf());
    EXPECT_EQ(moments.bannerTitle->Text(), "HOSPITAL LEVEL 2!");
    EXPECT_EQ(moments.bannerLine->Text(), "Every patient now pays x2");
    EXPECT_EQ(moments.levelText->Text(), "LEVEL 2 \xC2\xB7 PAY x2");

    RunSeconds(HospitalLevelView::BannerSeconds + 0.1f);
    EXPECT_FALSE(moments.banner->ActiveSelf());
    EXPECT_EQ(moments.levelText->Text(), "LEVEL 2 \xC2\xB7 PAY x2") << "the level stays under the money";
}

TEST(HospitalLevelViewWords, NameThePayAndTheTopLevel)
{
    EXPECT_EQ(HospitalLevelView::LevelText(3, 6).View(), "LEVEL 3 \xC2\xB7 PAY x6");
    EXPECT_EQ(HospitalLevelView::BannerTitle(3).View(), "HOSPITAL LEVEL 3!");
    EXPECT_EQ(HospitalLevelView::BannerLine(6, false).View(), "Every patient now pays x6");
    EXPECT_EQ(HospitalLevelView::BannerLine(5, true).View(), "Top level: every patient pays x5");
}

} // namespace
} // namespace Orv::Wardhopper::Testing
