/*
 * Writes a text line per frame in two halves: BeforeFrame keeps the time step, and AfterFrame
 * prints it with the state the frame left behind. The object owns its open file until Close, which
 * the destructor also calls. A null _file marks it closed, and later frames then write nothing.
 */
#include "session/Trace.h"

#include "city/CityAssets.h"
#include "core/Context.h"
#include "core/Engine.h"
#include "economy/MoneyHandler.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace Orv::Wardhopper::App {

std::unique_ptr<Trace> Trace::Open(const std::string& path, std::string& error)
{
    // Mode "wb" empties an existing file and keeps each '\n' a single byte on every platform.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write the trace to " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // std::make_unique could not reach the private constructor.
    return std::unique_ptr<Trace>(new Trace(file, path));
}

Trace::Trace(std::FILE* file, std::string path)
    : _file(file)
    , _path(std::move(path))
{
}

Trace::~Trace()
{
    // A destructor has no way to report a failed write, so a caller who needs the result calls
    // Close first.
    std::string ignored;
    Close(ignored);
}

bool Trace::Close(std::string& error)
{
    if (!_file)
        return true;
    // The error flag stays set after a failed write in any earlier frame, and must be read before
    // fclose ends the stream. fclose flushes what is still buffered, so it can fail by itself.
    const bool failed = std::ferror(_file) != 0;
    const bool closeFailed = std::fclose(_file) != 0;
    _file = nullptr;
    if (failed || closeFailed) {
        error = "could not write all of the trace to " + _path;
        return false;
    }
    return true;
}

void Trace::BeforeFrame(Kiln::Engine& engine, float& dt)
{
    (void)engine;
    _dt = dt;
}

bool Trace::AfterFrame(Kiln::Engine& engine)
{
    if (!_file)
        return true;
    // A copy of the generator: what the next draw would give, without drawing it.
    Kiln::Random next = Kiln::Context::Current().Random();
    std::fprintf(_file, "%lld dt %.9g money %d random %.9g", static_cast<long long>(_frame++), static_cast<double>(_dt),
        MoneyHandler::MoneyData().Value(), static_cast<double>(next.Value()));
    // Looked up every frame rather than kept: a scene load may replace the city.
    const CityAssets* assets = engine.Scenes().FindObjectOfType<CityAssets>();
    // Without a built city the line ends after the random value.
    if (assets && assets->City().root) {
        const CityParts& city = assets->City();
        const Kiln::Vector3 p = city.paramedic.root->Transform().Position();
        const Kiln::Vector3 c = city.ambulance.root->Transform().Position();
        const Kiln::Quaternion q = city.ambulance.root->Transform().Rotation();
        std::fprintf(_file, " paramedic %.9g %.9g %.9g car %.9g %.9g %.9g turn %.9g %.9g %.9g %.9g",
            static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z), static_cast<double>(c.x),
            static_cast<double>(c.y), static_cast<double>(c.z), static_cast<double>(q.x), static_cast<double>(q.y),
            static_cast<double>(q.z), static_cast<double>(q.w));
    }
    std::fputc('\n', _file);
    return true;
}

} // namespace Orv::Wardhopper::App
