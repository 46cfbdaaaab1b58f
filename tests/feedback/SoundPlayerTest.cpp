// SoundPlayer: every moment of play is heard through real contacts and real events in the
// ambulance street with the city's money counter: the pick-ups, the full stack and the hand-over
// (with the doors swinging), the payments and coins of a hospital delivery, the hospital's
// level-up and a purchase; the sound switch silences all of it; a moment asked for twice in a
// frame is heard once; a disabled player hears nothing.
#include "feedback/SoundPlayer.h"

#include "ambulance/AmbulanceScene.h"
#include "city/SoundsBuilder.h"
#include "city/screens/MoneyCounterBuilder.h"
#include "feedback/FlyMoneyView.h"
#include "shell/Settings.h"
#include "shell/SoundBank.h"
#include "shell/SoundKind.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Orv::Wardhopper::Testing {
namespace {

class SoundPlayerTest : public AmbulanceScene {
protected:
    void SetUp() override
    {
        AmbulanceScene::SetUp();
        scene->Build([&] {
            money = BuildMoneyCounter(*canvas);
            SoundsLinks links;
            links.stacker = stacker;
            links.hospital = hospital.hospital;
            links.moneyView = money.view;
            links.doors = car.doors;
            player = &BuildSounds(*scene, links);
        });
        RunFrames(1);
    }

    // The money store's events go before the scene does: nothing may still follow them then.
    void TearDown() override { player->SetEnabled(false); }

    std::vector<std::string> Heard() const { return audio.PlayedNames(); }
    int Heard(SoundKind kind) const
    {
        const std::vector<std::string> names = Heard();
        return static_cast<int>(std::count(names.begin(), names.end(), std::string(ToString(kind))));
    }

    // A patient lying just east of the paramedic, picked up through the stacker's own contact.
    void PickUpOne()
    {
        Patient& patient = pool->TakePatient(PatientTypes::CommonPatient);
        patient.Transform().SetPosition(ParamedicAt() + Kiln::Vector3 { 1.2f, 0.0f, 0.0f });
        patient.TurnOnPatientCollider();
        const std::size_t before = stacker->Patients().size();
        for (int i = 0; i < 120 && stacker->Patients().size() == before; ++i)
            RunFrames(1);
        ASSERT_EQ(stacker->Patients().size(), before + 1) << "the pick-up did not happen";
    }

    // Into the zone behind the car (its back is at z -2.5), and the stack's flight into it.
    void HandOver()
    {
        WalkTo({ -6.0f, 0.0f, -4.0f });
        WalkTo({ 0.0f, 0.0f, -4.0f });
        RunSeconds(PatientsStacker::FlightDuration + 0.2f);
        ASSERT_TRUE(stacker->Patients().empty()) << "the hand-over did not happen";
    }

    MoneyCounterParts money;
    SoundPlayer* player = nullptr;
};

TEST_F(SoundPlayerTest, TheBankIsMadeWhenThePlayerWakesNotAtTheFirstSound)
{
    EXPECT_EQ(audio.ClipCount(), AllSoundKinds.size());
    EXPECT_TRUE(Heard().empty());
    for (SoundKind kind : AllSoundKinds)
        EXPECT_NE(audio.Find(ToString(kind)), Kiln::NoSound) << ToString(kind);
}

TEST_F(SoundPlayerTest, PickUpsAFullStackAndTheHandOverAreHeardWithTheDoors)
{
    PickUpOne();
    EXPECT_EQ(Heard(), (std::vector<std::string> { "Door", "PickUp" })) << "the doors open as the wait begins";
    PickUpOne();
    PickUpOne();
    ASSERT_EQ(stacker->Patients().size(), 3u);
    EXPECT_EQ(Heard(), (std::vector<std::string> { "Door", "PickUp", "PickUp", "PickUp", "StackFull" }))
        << "open doors make no second swing; the third patient fills the stack";

    audio.Clear();
    HandOver();
    EXPECT_EQ(Heard(), (std::vector<std::string> { "Load", "Door" })) << "the stack goes in, the doors shut";
}

TEST_F(SoundPlayerTest, ADeliveryPaysWithCoinsLandingAndTheTenthPatientLevelsTheHospitalUp)
{
    Load(PatientTypes::CommonPatient);
    DriveToHospital();
    ASSERT_EQ(Count("ReachedHospital"), 1);
    EXPECT_EQ(Heard(SoundKind::Door), 1) << "the doors open at the hospital";
    // The walk in (0.7 s, then up to 1.5 s) and the coins' flight (up to 1 s).
    RunSeconds(4.0f);
    ASSERT_EQ(Count("HospitalReceived"), 1);
    EXPECT_EQ(Heard(SoundKind::Payment), 1);
    EXPECT_GE(Heard(SoundKind::CoinLanding), 1);
    EXPECT_EQ(money.view->CurrentMoneyViewValue(), Money()) << "every coin has landed";
    EXPECT_EQ(Heard(SoundKind::LevelUp), 0);

    audio.Clear();
    for (int i = 0; i < 9; ++i) {
        hospital.hospital->AddPatient(pool->TakePatient(PatientTypes::CommonPatient));
        RunFrames(1);
    }
    EXPECT_EQ(Heard(SoundKind::LevelUp), 1) << "the tenth patient";
    EXPECT_EQ(Heard(SoundKind::Payment), 9);
}

TEST_F(SoundPlayerTest, APurchaseIsHeardAndARefusedOneIsNot)
{
    MoneyHandler::AddMoney(100);
    RunFrames(1);
    audio.Clear();
    MoneyHandler::SubtractMoney(40);
    EXPECT_EQ(Heard(), (std::vector<std::string> { "Purchase" }));
    RunFrames(1);
    MoneyHandler::SubtractMoney(1000);
    EXPECT_EQ(Heard(), (std::vector<std::string> { "Purchase" })) << "not enough money buys nothing";
}

TEST_F(SoundPlayerTest, TheSwitchSilencesEverySoundAndIsStored)
{
    Harrowmint::Settings::SetSoundEnabled(false);
    EXPECT_EQ(settings.GetInt("Sound", -1), 0);
    PickUpOne();
    PickUpOne();
    PickUpOne();
    HandOver();
    MoneyHandler::AddMoney(100);
    RunSeconds(1.5f);
    MoneyHandler::SubtractMoney(10);
    for (int i = 0; i < 10; ++i)
        hospital.hospital->AddPatient(pool->TakePatient(PatientTypes::CommonPatient));
    RunFrames(1);
    EXPECT_TRUE(Heard().empty()) << Heard().front();

    Harrowmint::Settings::SetSoundEnabled(true);
    EXPECT_EQ(settings.GetInt("Sound", -1), 1);
    PickUpOne();
    EXPECT_EQ(Heard(), (std::vector<std::string> { "Door", "PickUp" }));
}

TEST_F(SoundPlayerTest, AMomentAskedForTwiceInAFrameIsHeardOnce)
{
    MoneyHandler::AddMoney(5);
    MoneyHandler::AddMoney(5);
    EXPECT_EQ(Heard(SoundKind::Payment), 1);
    RunFrames(1);
    MoneyHandler::AddMoney(5);
    EXPECT_EQ(Heard(SoundKind::Payment), 2) << "the next frame is heard again";
}

TEST_F(SoundPlayerTest, ADisabledPlayerHearsNothing)
{
    player->SetEnabled(false);
    PickUpOne();
    MoneyHandler::AddMoney(100);
    MoneyHandler::SubtractMoney(10);
    RunSeconds(1.5f);
    EXPECT_TRUE(Heard().empty());
    player->SetEnabled(true);
    RunFrames(1);
    EXPECT_TRUE(Heard().empty()) << "waking up to open doors is no swing";
    MoneyHandler::AddMoney(100);
    EXPECT_EQ(Heard(), (std::vector<std::string> { "Payment" }));
}

} // namespace
} // namespace Orv::Wardhopper::Testing
