// A small read-only status of the running game for the page's tests (tools/web/browser-test):
// what the game holds, not what its pixels look like. The page calls Module._wh_status() between
// frames; it returns JSON text (valid until the next call):
//   {"city": true, "money": 35, "tutorialStored": 1, "tutorialDone": true, "stacked": 1,
//    "loaded": 0, "screen": [780, 1688], "walking": true, "paramedic": [x, y],
//    "patients": [[x, y], ...], "tapToPlay": [x, y] or null}
// Screen points are the canvas's pixels from its top-left (the page divides by its pixel ratio
// for CSS pixels); a point behind the camera is left out. Nothing in the game changes.
#include "autopilot/AutopilotSight.h"
#include "web/WebPlatform.h"

#include "city/CityAssets.h"
#include "core/Context.h"
#include "core/Engine.h"
#include "economy/MoneyHandler.h"
#include "feedback/Tutorial.h"
#include "render/Camera.h"
#include "scene/SceneManager.h"
#include "storage/SettingsStore.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Orv::Wardhopper::App::Web {
namespace {

void AppendPoint(std::string& out, float x, float y)
{
    char text[64];
    std::snprintf(text, sizeof text, "[%.1f, %.1f]", static_cast<double>(x), static_cast<double>(y));
    out += text;
}

// A world point on the canvas, from its top-left; false behind the camera.
bool OnCanvas(const Kiln::Camera& camera, const Kiln::Vector3& world, float& x, float& y)
{
    const Kiln::Vector3 p = camera.WorldToScreenPoint(world);
    if (p.z <= 0.0f)
        return false;
    x = p.x;
    y = static_cast<float>(camera.ScreenHeight()) - p.y;
    return true;
}

std::string Status()
{
    Kiln::Engine* engine = RunningEngine();
    if (!engine)
        return "{\"city\": false}";
    const std::optional<AutopilotSight> sight = AutopilotSight::Look(engine->Scenes());
    const CityAssets* assets = engine->Scenes().FindObjectOfType<CityAssets>();
    if (!sight || !assets)
        return "{\"city\": false}";
    const CityParts& city = assets->City();
    const Kiln::Camera& camera = *city.paramedic.camera;
    std::string out = "{\"city\": true";
    out += ", \"money\": " + std::to_string(sight->Money());
    out += ", \"tutorialStored\": "
        + std::to_string(Kiln::Context::Current().Settings().GetInt(Tutorial::CompleteKey, 0));
    out += std::string(", \"tutorialDone\": ")
        + (city.tutorial.tutorial && city.tutorial.tutorial->Complete() ? "true" : "false");
    out += ", \"stacked\": " + std::to_string(sight->Stacked());
    out += ", \"loaded\": " + std::to_string(sight->Loaded());
    out += ", \"screen\": ";
    AppendPoint(out, static_cast<float>(camera.ScreenWidth()), static_cast<float>(camera.ScreenHeight()));
    out += std::string(", \"walking\": ") + (sight->IsWalking() ? "true" : "false");
    float x = 0.0f, y = 0.0f;
    out += ", \"paramedic\": ";
    if (OnCanvas(camera, city.paramedic.root->Transform().Position(), x, y))
        AppendPoint(out, x, y);
    else
        out += "null";
    out += ", \"patients\": [";
    std::vector<std::pair<Kiln::Vector2, int>> lying;
    sight->LyingPatients(lying);
    bool first = true;
    for (const auto& [at, district] : lying) {
        if (!OnCanvas(camera, { at.x, 0.0f, at.y }, x, y))
            continue;
        if (!first)
            out += ", ";
        first = false;
        AppendPoint(out, x, y);
    }
    out += "], \"tapToPlay\": ";
    if (const auto tap = sight->TapToPlay())
        AppendPoint(out, tap->x, static_cast<float>(camera.ScreenHeight()) - tap->y);
    else
        out += "null";
    out += "}";
    return out;
}

} // namespace
} // namespace Orv::Wardhopper::App::Web

extern "C" EMSCRIPTEN_KEEPALIVE const char* wh_status()
{
    static std::string text;
    text = Orv::Wardhopper::App::Web::Status();
    return text.c_str();
}
