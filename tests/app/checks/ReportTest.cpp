// The report of a run: what it says after deliveries, level-ups and purchases seen through the
// game's own events and stored values, and that two headless runs of the game with one seed
// write the same report but for the wall time.
#include "checks/Report.h"
#include "app/GameRun.h"

#include "districts/PurchasableDistrict.h"
#include "economy/Hospital.h"
#include "economy/MoneyHandler.h"
#include "patients/PatientPool.h"
#include "time/Time.h"
#include "support/WebSkip.h"

#include <cstdio>
#include <cstdlib>

namespace Orv::Wardhopper::App {
namespace {

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

std::string Line(const std::string& json, const std::string& key)
{
    const std::size_t at = json.find("\n  \"" + key + "\": ");
    if (at == std::string::npos)
        return "(no " + key + ")";
    return json.substr(at + 3, json.find('\n', at + 1) - at - 3);
}

class ReportTest : public Testing::GameRun {
protected:
    // A hospital that asks ten patients for its second level and common patients worth 10, as the
    // sums below reckon.
    ReportTest()
    {
        Wardhopper::Testing::UseShippedCityTuned(context,
            { { "hospitalPatientsPerLevel", 10 }, { "hospitalMaxLevel", 5 },
                { "patientValues", { { "CommonPatient", 10 }, { "RarePatient", 25 }, { "EpicPatient", 60 } } } },
            "report-test-city.json");
    }

    double levelTime = 0.0;
};

TEST_F(ReportTest, DeliveriesLevelsAndPurchasesWithTheirGameTimes)
{
    settings.SetInt(MoneyHandler::MoneyStoreKey, 5);
    settings.SetInt("AmbulanceSpeedLevel", 2);
    Report report(engine, 77);
    hooks = { &report };
    ASSERT_TRUE(WaitForTapToPlay());
    const CityParts* city = City();
    ASSERT_NE(city, nullptr);
    Hospital& hospital = *city->hospital.hospital;
    Frames(700); // past the first two points of the series

    // Ten common patients (10 each at level 1) raise the hospital to level 2; the next pays 20.
    for (int i = 0; i < 11; ++i) {
        hospital.AddPatient(city->pool->TakePatient(PatientTypes::CommonPatient));
        if (i == 9)
            levelTime = engine.Time().Now();
        Frame();
    }
    // What an upgrade and a district purchase leave behind: a payment, and its stored level or
    // purchase in the same frame.
    const double upgradeTime = engine.Time().Now();
    MoneyHandler::SubtractMoney(30);
    settings.SetInt("CharacterSpeedLevel", 1);
    Frame();
    const double districtTime = engine.Time().Now();
    MoneyHandler::SubtractMoney(40);
    Frame();
    settings.SetInt(PurchasableDistrict::PurchaseKeyOf("Westside"), 1);
    Frame();
    // A refused payment spends nothing.
    MoneyHandler::SubtractMoney(1000);
    Frame();

    const std::string json = report.Json();
    EXPECT_EQ(json.rfind("{\n  \"seed\": 77,\n  \"frames\": " + std::to_string(report.Frames()) + ",\n", 0), 0u)
        << json;
    EXPECT_EQ(Line(json, "gameSeconds"), "\"gameSeconds\": " + Seconds(engine.Time().Now()) + ",");
    EXPECT_EQ(Line(json, "money"), "\"money\": { \"earned\": 120, \"spent\": 70, \"held\": 55 },");
    EXPECT_EQ(Line(json, "hospital"), "\"hospital\": { \"level\": 2, \"count\": 1 },");
    EXPECT_EQ(Line(json, "upgrades"),
        "\"upgrades\": { \"CharacterSpeedLevel\": 1, \"CharacterCapacityLevel\": 0, \"AmbulanceSpeedLevel\": 2, "
        "\"AmbulanceCapacityLevel\": 0 },");
    EXPECT_EQ(Line(json, "districtsBought"), "\"districtsBought\": [ \"Westside\" ],");
    EXPECT_EQ(Line(json, "patientsDelivered"), "\"patientsDelivered\": 11,");
    EXPECT_EQ(Line(json, "hospitalLevels"),
        "\"hospitalLevels\": [ { \"time\": " + Seconds(levelTime) + ", \"level\": 2 } ],");
    // At the times of their payments; the district was stored a frame after its payment.
    EXPECT_EQ(Line(json, "purchases"),
        "\"purchases\": [ { \"time\": " + Seconds(upgradeTime) + ", \"key\": \"CharacterSpeedLevel\", \"value\": 1 }, "
            + "{ \"time\": " + Seconds(districtTime) + ", \"key\": \"Westside_PurchaseKey\", \"value\": 1 } ],");
    EXPECT_EQ(Line(json, "invariants"), "\"invariants\": { \"checked\": false },");
    // Points every 10 s of game time from the first frame, and one at the end.
    const std::size_t series = json.find("\"series\": [\n");
    ASSERT_NE(series, std::string::npos);
    EXPECT_NE(
        json.find(
            "{ \"time\": 0.017, \"money\": 5, \"level\": 1 },\n    { \"time\": 10.000, \"money\": 5, \"level\": 1 }",
            series),
        std::string::npos)
        << json;
    EXPECT_NE(
        json.find("{ \"time\": " + Seconds(engine.Time().Now()) + ", \"money\": 55, \"level\": 2 }\n  ]\n}\n", series),
        std::string::npos)
        << json;
}

TEST_F(ReportTest, TwoHeadlessRunsWithOneSeedWriteTheSameReport)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    Testing::TempFolder folder("report_runs");
    const auto run = [&](const std::string& name) {
        const std::string report = folder.File(name + ".json");
        const Testing::GameResult result = Testing::RunGame("--headless --frames 300 --seed 9 --check --settings '"
            + folder.File(name + ".db") + "' --report '" + report + "'");
        EXPECT_EQ(result.status, 0) << result.output;
        return Testing::ReadFile(report);
    };
    const std::string first = run("first");
    const std::string second = run("second");
    ASSERT_NE(first.find("\"wallSeconds\": "), std::string::npos);
    EXPECT_NE(first.find("\"seed\": 9,\n  \"frames\": 300,\n  \"gameSeconds\": 5.000,\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\"invariants\": { \"checked\": true, \"held\": true }"), std::string::npos) << first;
    EXPECT_EQ(Testing::WithoutWallTime(first), Testing::WithoutWallTime(second));
}

TEST_F(ReportTest, AReportThatCannotBeWrittenFailsTheRun)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    Testing::TempFolder folder("report_unwritable");
    const Testing::GameResult result = Testing::RunGame("--headless --frames 2 --settings '" + folder.File("s.db")
        + "' --report '" + folder.File("no/such/dir/r.json") + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("cannot write the report to " + folder.File("no/such/dir/r.json")), std::string::npos)
        << result.output;
}

TEST_F(ReportTest, TheBalancePlotDrawsReports)
{
    WH_SKIP_ON_WEB(WH_WEB_NEEDS_PROCESS);
    if (std::system("/usr/bin/python3 -c 'import matplotlib' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no matplotlib for the system's python3 (tools/install-deps.sh installs it)";
    Testing::TempFolder folder("balance_plot");
    const std::string report = folder.File("r.json");
    ASSERT_EQ(Testing::RunGame(
                  "--headless --frames 700 --seed 2 --settings '" + folder.File("s.db") + "' --report '" + report + "'")
                  .status,
        0);
    const std::string script
        = (std::filesystem::path(WH_ASSET_DIR).parent_path() / "tools" / "balance-plot.py").string();
    const std::string plot = folder.File("plot.png");
    EXPECT_EQ(std::system(
                  ("/usr/bin/python3 '" + script + "' '" + report + "' '" + report + "' -o '" + plot + "' > /dev/null")
                      .c_str()),
        0);
    const std::string png = Testing::ReadFile(plot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // What is not a report is refused, naming it.
    EXPECT_NE(
        std::system(
            ("/usr/bin/python3 '" + script + "' '" + folder.File("s.db") + "' -o '" + plot + "' 2> /dev/null").c_str()),
        0);
}

} // namespace
} // namespace Orv::Wardhopper::App
