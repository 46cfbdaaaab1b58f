/*
 * Turns a running session into replay lines, each numbered by the frame it belongs to. Open writes
 * the head; after that, queued events arrive through the EventQueued subscription, BeforeFrame
 * adds the frame's size change and step, and AfterFrame flushes. Close sets the file pointer to
 * null, and the callbacks check it before they write.
 */
#include "session/Recorder.h"

#include "session/ReplayFile.h"

#include "core/Engine.h"
#include "input/Input.h"
#include "render/RenderWorld.h"
#include "storage/SettingsStore.h"

#include <cerrno>
#include <cstring>

namespace Orv::Wardhopper::App {

std::unique_ptr<Recorder> Recorder::Open(const std::string& path, Kiln::Engine& engine, std::uint64_t seed,
    const Kiln::ISettingsStore& settings, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write the recording to " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::setvbuf(file, nullptr, _IOFBF, BufferBytes);
    std::unique_ptr<Recorder> recorder(new Recorder(file, path, engine));
    WriteReplayHead(file, seed, recorder->_width, recorder->_height, settings.Entries());
    std::fflush(file);
    return recorder;
}

Recorder::Recorder(std::FILE* file, std::string path, Kiln::Engine& engine)
    : _file(file)
    , _path(std::move(path))
    , _input(&engine.Input())
    , _engine(&engine)
    , _firstPoll(engine.Input().PollCount())
    , _width(engine.Render().ScreenWidth())
    , _height(engine.Render().ScreenHeight())
{
    _subscription = _input->EventQueued.Subscribe([this](const Kiln::InputEvent& event) { OnEventQueued(event); });
}

Recorder::~Recorder()
{
    // An owner that wants to hear of a failed write calls Close first; this call then finds no
    // file and does nothing.
    std::string ignored;
    Close(ignored);
}

bool Recorder::Close(std::string& error)
{
    if (!_file)
        return true;
    _input->EventQueued.Unsubscribe(_subscription);
    // The stream's error flag stays set from earlier failed writes and must be read before fclose
    // ends the stream; fclose can still fail on the last bytes.
    const bool failed = std::ferror(_file) != 0;
    const bool closeFailed = std::fclose(_file) != 0;
    _file = nullptr;
    if (failed || closeFailed) {
        error = "could not write all of the recording to " + _path;
        return false;
    }
    return true;
}

std::int64_t Recorder::QueueFrame() const
{
    // Begun at poll 5 and now at poll 7, the recording is in frame 2.
    return _input->PollCount() - _firstPoll;
}

void Recorder::OnEventQueued(const Kiln::InputEvent& event)
{
    if (_file)
        WriteReplayEvent(_file, QueueFrame(), event);
}

void Recorder::BeforeFrame(Kiln::Engine& engine, float& dt)
{
    if (!_file)
        return;
    const Kiln::RenderWorld& screen = engine.Render();
    // A new size goes ahead of the step line, because the reader ends the frame at its step.
    if (screen.ScreenWidth() != _width || screen.ScreenHeight() != _height) {
        _width = screen.ScreenWidth();
        _height = screen.ScreenHeight();
        WriteReplayScreen(_file, QueueFrame(), _width, _height);
    }
    WriteReplayStep(_file, QueueFrame(), dt);
}

bool Recorder::AfterFrame(Kiln::Engine& engine)
{
    (void)engine;
    // No sync: the kernel keeps what was written through a killed process; only a power cut
    // would lose it, and a frame must not wait on the disk.
    if (_file)
        std::fflush(_file);
    return true;
}

} // namespace Orv::Wardhopper::App
