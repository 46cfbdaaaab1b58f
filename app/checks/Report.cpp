/*
 * Collects the figures of one run while it plays and turns them into JSON text on request. The
 * constructor snapshots the stored upgrade values and subscribes to the money events; AfterFrame
 * then looks for the city, adds its districts to the snapshot and subscribes to its hospital once
 * that exists. The event handlers only add to counters, append levels or mark that money was
 * spent; comparing the store with the snapshot is left to AfterFrame. Json combines what was
 * gathered with the values stored at that moment, and Write saves its text.
 */
#include "checks/Report.h"

#include "checks/Invariants.h"

#include "city/CityAssets.h"
#include "core/Context.h"
#include "core/Engine.h"
#include "districts/PurchasableDistrict.h"
#include "economy/Hospital.h"
#include "economy/MoneyHandler.h"
#include "economy/UpgradesForPlayer.h"
#include "scene/SceneManager.h"
#include "time/Time.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace Orv::Wardhopper::App {
namespace {

std::string Seconds(double seconds)
{
    char text[32];
    // Three decimals throughout, so 12.5 becomes 12.500 and equal times print as equal text.
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and fall below 0x20; as
        // unsigned it passes through unchanged, which keeps UTF-8 names intact.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

Report::Report(Kiln::Engine& engine, std::uint64_t seed)
    : _engine(&engine)
    , _seed(seed)
    , _wallStart(std::chrono::steady_clock::now())
    , _startTime(engine.Time().Now())
{
    for (std::string_view key : UpgradesForPlayer::LevelKeys)
        _purchaseKeys.emplace_back(key);
    const Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    // The values before the run are the baseline, so upgrades owned already are not reported as
    // purchases.
    for (const std::string& key : _purchaseKeys)
        _purchaseValues.push_back(settings.GetInt(key, 0));

    _onAdded = MoneyHandler::OnValueAdded().Subscribe([this](int amount) { _earned += amount; });
    _onSubtracted = MoneyHandler::OnValueSubtracted().Subscribe([this](int amount) {
        _spent += amount;
        // Whatever was bought is stored in this frame; the next one is looked at too, for a
        // buyer that stores it a frame late.
        _spendingFrames = 2;
        // The time is kept at the payment because the changed key may be found only a frame later.
        // A second payment before then replaces it.
        _spendTime = GameSeconds();
    });
    // A point every SeriesInterval for an hour without growing.
    _series.reserve(400);
}

Report::~Report()
{
    // The handlers capture this, so none may stay subscribed after the report is gone. An attached
    // hospital must still exist here.
    MoneyHandler::OnValueAdded().Unsubscribe(_onAdded);
    MoneyHandler::OnValueSubtracted().Unsubscribe(_onSubtracted);
    if (_hospital) {
        _hospital->OnReceivePatient.Unsubscribe(_onReceive);
        _hospital->OnLevelUP.Unsubscribe(_onLevelUp);
    }
}

double Report::GameSeconds() const
{
    return _engine->Time().Now() - _startTime;
}

int Report::HospitalLevel() const
{
    if (_hospital)
        return _hospital->CurrentHospitalLevel();
    // Before the hospital is attached the level comes from the store, where a missing key and a
    // stored 0 both count as level 1.
    const int stored = Kiln::Context::Current().Settings().GetInt(Hospital::LevelKey, 0);
    return stored == 0 ? 1 : stored;
}

void Report::AttachHospital(Hospital& hospital)
{
    _hospital = &hospital;
    _onReceive = hospital.OnReceivePatient.Subscribe([this] { ++_delivered; });
    // Raised after the level-up is applied, so the hospital already reads the new level.
    _onLevelUp = hospital.OnLevelUP.Subscribe([this] {
        _levels.push_back({ GameSeconds(), _hospital->CurrentHospitalLevel() });
    });
}

void Report::AddDistricts(const CityAssets& assets)
{
    const Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    for (const LayoutDistrict& district : assets.Layout().districts) {
        _districts.push_back(district.name);
        _purchaseKeys.push_back(PurchasableDistrict::PurchaseKeyOf(district.name));
        // Key and value are appended together, because ReadPurchases pairs the two lists by index.
        _purchaseValues.push_back(settings.GetInt(_purchaseKeys.back(), 0));
    }
}

void Report::ReadPurchases()
{
    const Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    for (std::size_t i = 0; i < _purchaseKeys.size(); ++i) {
        const int value = settings.GetInt(_purchaseKeys[i], 0);
        // Only the latest value is compared: a level stored as 2, then 3, then 4 between two reads
        // gives one purchase with value 4. Several keys changed by one read are listed in key
        // order and share one time.
        if (value != _purchaseValues[i]) {
            _purchaseValues[i] = value;
            _purchases.push_back({ _spendTime, _purchaseKeys[i], value });
        }
    }
}

Report::Sample Report::TakeSample() const
{
    return Sample { GameSeconds(), MoneyHandler::MoneyData().Value(), HospitalLevel() };
}

bool Report::AfterFrame(Kiln::Engine& engine)
{
    ++_frames;
    if (!_hospital) {
        // Only until the game scene is up and its city built.
        if (!_assets) {
            // The search repeats each frame until it succeeds. Once _assets is set it is not
            // repeated, so the districts are added only once.
            _assets = engine.Scenes().FindObjectOfType<CityAssets>();
            // Nothing can be bought before the game scene is up: what its districts hold now is
            // what the run began with.
            if (_assets)
                AddDistricts(*_assets);
        }
        // The assets can be found before their city has a hospital; attaching then waits for a
        // later frame.
        if (_assets && _assets->City().hospital.hospital)
            AttachHospital(*_assets->City().hospital.hospital);
    }
    if (_spendingFrames > 0) {
        // A payment sets the count to 2: the read in that frame leaves 1, the read in the next
        // leaves 0, and then reading stops until money is spent again.
        --_spendingFrames;
        ReadPurchases();
    }
    // The small tolerance lets a time that rounding left just under 10 still count as 10. The next
    // point is set from the schedule, not from the current time, so late frames do not add up to a
    // drift.
    if (GameSeconds() + 1e-9 >= _nextSample) {
        _series.push_back(TakeSample());
        _nextSample += SeriesInterval;
    }
    return true;
}

std::string Report::Json() const
{
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    const Kiln::ISettingsStore& settings = Kiln::Context::Current().Settings();
    std::string j = "{\n";
    j += "  \"seed\": " + std::to_string(_seed) + ",\n";
    j += "  \"frames\": " + std::to_string(_frames) + ",\n";
    j += "  \"gameSeconds\": " + Seconds(GameSeconds()) + ",\n";
    j += "  \"wallSeconds\": " + Seconds(wall) + ",\n";
    j += "  \"money\": { \"earned\": " + std::to_string(_earned) + ", \"spent\": " + std::to_string(_spent)
        + ", \"held\": " + std::to_string(MoneyHandler::MoneyData().Value()) + " },\n";
    const int count = _hospital ? _hospital->CurrentPatientAmount() : settings.GetInt(Hospital::PatientsAmountKey, 0);
    j += "  \"hospital\": { \"level\": " + std::to_string(HospitalLevel()) + ", \"count\": " + std::to_string(count)
        + " },\n";
    j += "  \"upgrades\": {";
    for (std::size_t i = 0; i < UpgradesForPlayer::LevelKeys.size(); ++i)
        j += std::string(i ? ", " : " ") + JsonString(UpgradesForPlayer::LevelKeys[i]) + ": "
            + std::to_string(settings.GetInt(UpgradesForPlayer::LevelKeys[i], 0));
    j += " },\n";
    j += "  \"districtsBought\": [";
    // Districts not bought are skipped, so the loop position cannot tell whether a comma is
    // needed; this flag can.
    bool first = true;
    for (const std::string& district : _districts)
        if (settings.GetInt(PurchasableDistrict::PurchaseKeyOf(district), 0) != 0) {
            j += std::string(first ? " " : ", ") + JsonString(district);
            first = false;
        }
    j += first ? "],\n" : " ],\n";
    j += "  \"patientsDelivered\": " + std::to_string(_delivered) + ",\n";
    j += "  \"hospitalLevels\": [";
    for (std::size_t i = 0; i < _levels.size(); ++i)
        j += std::string(i ? ", " : " ") + "{ \"time\": " + Seconds(_levels[i].time)
            + ", \"level\": " + std::to_string(_levels[i].level) + " }";
    j += _levels.empty() ? "],\n" : " ],\n";
    j += "  \"purchases\": [";
    for (std::size_t i = 0; i < _purchases.size(); ++i)
        j += std::string(i ? ", " : " ") + "{ \"time\": " + Seconds(_purchases[i].time) + ", \"key\": "
            + JsonString(_purchases[i].key) + ", \"value\": " + std::to_string(_purchases[i].value) + " }";
    j += _purchases.empty() ? "],\n" : " ],\n";
    j += "  \"invariants\": ";
    // Three outcomes: no checker was set, the checker holds a breach, or it ran without finding
    // one.
    if (!_invariants) {
        j += "{ \"checked\": false },\n";
    } else if (const auto& breach = _invariants->Breach()) {
        j += "{ \"checked\": true, \"held\": false, \"frame\": " + std::to_string(breach->frame) + ", \"invariant\": "
            + JsonString(breach->invariant) + ", \"objects\": " + JsonString(breach->objects) + " },\n";
    } else {
        j += "{ \"checked\": true, \"held\": true },\n";
    }
    // The last point is the end of the run, unless a point was just taken there.
    std::vector<Sample> series = _series;
    // The closing point goes into a copy, so calling Json again does not leave extra points
    // behind. With points up to 20 s and a run ending at 23.5 s, one at 23.5 is added.
    if (series.empty() || series.back().time < GameSeconds())
        series.push_back(TakeSample());
    j += "  \"series\": [";
    for (std::size_t i = 0; i < series.size(); ++i)
        j += std::string(i ? ",\n    " : "\n    ") + "{ \"time\": " + Seconds(series[i].time) + ", \"money\": "
            + std::to_string(series[i].money) + ", \"level\": " + std::to_string(series[i].level) + " }";
    j += "\n  ]\n}\n";
    return j;
}

bool Report::Write(const std::string& path, std::string& error) const
{
    const std::string text = Json();
    // Binary mode keeps line ends as they are on every platform, and an existing file is replaced.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write the report to " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even after a short write. Buffered bytes may reach the disk only now, so
    // a full disk can show up here first.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "could not write all of the report to " + path;
        return false;
    }
    return true;
}

} // namespace Orv::Wardhopper::App
