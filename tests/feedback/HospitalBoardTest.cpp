// HospitalBoard: the board over the hospital shows its level and its count toward the next one,
// right after each patient the ambulance brings goes in.
#include "feedback/HospitalBoard.h"

#include "HospitalHudScene.h"
#include "render/Camera.h"
#include "ui/Image.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper::Testing {
namespace {

class HospitalBoardTest : public HospitalHudScene {
protected:
    void AimAt(const Kiln::Vector3& point)
    {
        camera->Transform().SetRotation(Kiln::Math::LookRotation(point - camera->Transform().Position()));
    }
};

TEST_F(HospitalBoardTest, StandsOverTheHospitalAndCountsEveryPatientAsItGoesIn)
{
    EXPECT_EQ(board.levelText->Text(), "LEVEL 1");
    EXPECT_EQ(board.progressText->Text(), "0/10");
    EXPECT_FLOAT_EQ(board.fill->FillAmount(), 0.0f);

    Deliver({ PatientTypes::CommonPatient, PatientTypes::CommonPatient, PatientTypes::RarePatient });
    RunFrames(1);
    EXPECT_EQ(board.progressText->Text(), "3/10") << "not one behind the hospital's count";
    EXPECT_NEAR(board.fill->FillAmount(), 0.3f, 1e-4f);

    // Looked at, the board stands on the hospital's point.
    AimAt(anchor->Transform().Position());
    RunFrames(1);
    const Kiln::Vector3 s = camera->WorldToScreenPoint(anchor->Transform().Position());
    ASSERT_TRUE(board.board->IsOnScreen());
    const Kiln::Vector2 at = board.root->GetComponent<Kiln::UiRect>()->ScreenPosition();
    EXPECT_NEAR(at.x, s.x, 0.5f);
    EXPECT_NEAR(at.y, s.y, 0.5f);
}

TEST_F(HospitalBoardTest, NearTheTopOfTheViewItGoesRatherThanSlipUnderTheTopRow)
{
    // The camera looks below the hospital, so the hospital stands in the top strip of the view.
    Kiln::Vector3 s { 0.0f };
    for (float below = 0.0f; below < 60.0f && s.y < 960.0f - 150.0f; below += 1.0f) {
        AimAt(anchor->Transform().Position() - Kiln::Vector3 { 0.0f, below, 0.0f });
        s = camera->WorldToScreenPoint(anchor->Transform().Position());
    }
    RunFrames(1);
    ASSERT_GT(s.y, 960.0f - 200.0f);
    ASSERT_LT(s.y, 960.0f);
    EXPECT_FALSE(board.board->IsOnScreen());
    EXPECT_FALSE(board.levelText->Object().ActiveInHierarchy());
}

// A hospital just inside a side edge: the board is held whole on the screen, beside the edge, not
// cut by it ("EL 10" for "LEVEL 10").
TEST_F(HospitalBoardTest, NearASideEdgeTheBoardStaysWholeOnTheScreen)
{
    const Kiln::UiRect& rect = *board.root->GetComponent<Kiln::UiRect>();
    for (const float side : { -1.0f, 1.0f }) {
        SCOPED_TRACE(side);
        Kiln::Vector3 s { 0.0f };
        // Turn the camera away until the hospital is 10 pixels inside the edge.
        for (float away = 0.0f; away < 60.0f; away += 0.05f) {
            AimAt(anchor->Transform().Position() - side * Kiln::Vector3 { away, 0.0f, 0.0f });
            s = camera->WorldToScreenPoint(anchor->Transform().Position());
            if (side < 0.0f ? s.x < 10.0f : s.x > 530.0f)
                break;
        }
        RunFrames(1);
        ASSERT_GT(s.x, 0.0f);
        ASSERT_LT(s.x, 540.0f);
        ASSERT_TRUE(board.board->IsOnScreen());
        const Kiln::ScreenRect drawn = rect.ScreenRectangle();
        EXPECT_GE(drawn.min.x, 0.0f);
        EXPECT_LE(drawn.max.x, 540.0f);
    }
}

TEST_F(HospitalBoardTest, HiddenWhileTheHospitalIsBehindTheCamera)
{
    camera->Transform().SetRotation(Kiln::Math::Euler(0.0f, 180.0f, 0.0f));
    RunFrames(1);
    EXPECT_FALSE(board.board->IsOnScreen());
    EXPECT_FALSE(board.levelText->Object().ActiveInHierarchy());
    AimAt(anchor->Transform().Position());
    RunFrames(1);
    EXPECT_TRUE(board.board->IsOnScreen());
    EXPECT_TRUE(board.levelText->Object().ActiveInHierarchy());
}

} // namespace
} // namespace Orv::Wardhopper::Testing
