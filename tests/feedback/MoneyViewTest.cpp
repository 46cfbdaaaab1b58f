// MoneyView: the figure from the balance at creation and at every change, the coin's pop, and the
// red flash when a payment is refused, each restarted cleanly and independent of the other.
#include "feedback/MoneyView.h"

#include "city/screens/MoneyCounterBuilder.h"
#include "economy/MoneyHandler.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/TextLabel.h"
#include "ui/UiRect.h"

namespace Orv::Wardhopper {
namespace {

// Builds a money view on a bare canvas, drives it through the static MoneyHandler and checks the
// label's text and colour and the coin's scale. SetUp stores a balance of 120 first, so the
// amounts in the tests are sums from that figure. A new balance reaches the label within the call
// itself, while the pop and the flash only progress as RunSeconds advances time.
class MoneyViewTest : public Kiln::Testing::EngineFixture {
protected:
    void SetUp() override
    {
        settings.SetInt("DataValue MoneyDataKey", 120);
        scene->Build([&] {
            Kiln::GameObject& canvas = Make("Canvas");
            canvas.AddComponent<Kiln::Canvas>();
            parts = BuildMoneyView(canvas);
        });
        // Read before any flash can run, so it is the reference the flash must return to.
        authored = parts.figure->Color();
    }
    float CoinScale() const { return parts.coin->Transform().LocalScale().x; }
    const std::string& Figure() const { return parts.figure->Text(); }

    MoneyViewParts parts;
    Kiln::Color authored;
};

TEST_F(MoneyViewTest, ShowsTheStoredBalanceFromCreationAndEveryNewOne)
{
    EXPECT_EQ(Figure(), "120");
    MoneyHandler::AddMoney(1000000);
    EXPECT_EQ(Figure(), "1000120") << "plain digits, no grouping";
    MoneyHandler::SubtractMoney(1000100);
    EXPECT_EQ(Figure(), "20");
    EXPECT_EQ(parts.view->CurrentMoneyView(), 20);
}

TEST_F(MoneyViewTest, EveryChangePopsTheCoinAndAFreshChangeRestartsThePop)
{
    MoneyHandler::AddMoney(5);
    // Stops 0.02 s before the pop's peak, so the next change meets a coin that is still enlarged.
    RunSeconds(MoneyView::PopUpTime - 0.02f);
    EXPECT_GT(CoinScale(), 1.3f);
    MoneyHandler::AddMoney(5);
    EXPECT_EQ(CoinScale(), 1.0f) << "the running pop is killed and the coin put back to 1";
    RunSeconds(0.1f);
    EXPECT_GT(CoinScale(), 1.1f);
    // The restarted pop has already run 0.1 s, so one full up and down time more is certain to
    // outlast it.
    RunSeconds(MoneyView::PopUpTime + MoneyView::PopDownTime);
    EXPECT_NEAR(CoinScale(), 1.0f, 1e-4f);
    EXPECT_FALSE(parts.view->IsPopping());
}

TEST_F(MoneyViewTest, ARefusedPaymentFlashesTheFigureRedAndBackToItsColour)
{
    // One more than the stored 120, the smallest amount that is refused.
    MoneyHandler::SubtractMoney(121);
    EXPECT_EQ(Figure(), "120") << "nothing was paid";
    // The flash takes one FlashTime to reach red and a second one to fade back.
    RunSeconds(MoneyView::FlashTime);
    EXPECT_GT(parts.figure->Color().r, 0.95f);
    EXPECT_LT(parts.figure->Color().g, 0.1f);
    EXPECT_EQ(CoinScale(), 1.0f) << "the flash does not pop the coin";
    RunSeconds(MoneyView::FlashTime + 0.05f);
    EXPECT_EQ(parts.figure->Color(), authored);
}

TEST_F(MoneyViewTest, AFlashStartedDuringAFlashEndsInTheAuthoredColour)
{
    MoneyHandler::SubtractMoney(500);
    RunSeconds(0.45f); // on its way back
    MoneyHandler::SubtractMoney(500);
    MoneyHandler::AddMoney(1); // a pop meanwhile leaves the flash alone
    EXPECT_TRUE(parts.view->IsFlashing());
    // Counted from the second refusal. Had the restarted flash taken the half-red colour of that
    // moment as its end, the figure would stay tinted.
    RunSeconds(2.0f * MoneyView::FlashTime + 0.05f);
    EXPECT_EQ(parts.figure->Color(), authored);
    EXPECT_FALSE(parts.view->IsFlashing());
}

TEST_F(MoneyViewTest, DisabledItFollowsNothing)
{
    // Ends disabled after a second enabling, so a subscription left over from either round would
    // show up below.
    parts.view->SetEnabled(false);
    parts.view->SetEnabled(true);
    parts.view->SetEnabled(false);
    EXPECT_FALSE(MoneyHandler::OnValueChanged().HasSubscribers());
    EXPECT_FALSE(MoneyHandler::OnNotEnoughMoney().HasSubscribers());
    MoneyHandler::AddMoney(10);
    EXPECT_EQ(Figure(), "120");
}

// The upgrade panel's counter is switched off with the panel: opened again it shows the balance
// held now, not the one of its last opening.
TEST_F(MoneyViewTest, SwitchedOnAgainItShowsTheBalanceHeldNow)
{
    parts.view->Object().SetActive(false);
    MoneyHandler::AddMoney(1155);
    MoneyHandler::SubtractMoney(100);
    EXPECT_EQ(Figure(), "120");
    parts.view->Object().SetActive(true);
    EXPECT_EQ(Figure(), "1175");
    EXPECT_EQ(parts.view->CurrentMoneyView(), 1175);
    EXPECT_FALSE(parts.view->IsPopping()) << "catching up is not an earning";
    MoneyHandler::AddMoney(5);
    EXPECT_EQ(Figure(), "1180") << "and follows the store again";
}

} // namespace
} // namespace Orv::Wardhopper
