#pragma once
// Recorder: writes a session down as it runs, in the replay format (ReplayFile.h): the seed, the
// stored values the run begins with, the screen's size, each frame's time step and every touch
// and key as it joins Input's queue, whatever its source (window events, injected touches).
//
// Lines go to the file's buffer as they happen (nothing is allocated per frame) and the buffer
// goes to the file at each frame's end, so the file holds whole frames: a run killed or crashed
// leaves every frame before the one it was in, and a cut line can only be the last one.
#include "FrameHook.h"

#include "event/Event.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Kiln {
class Engine;
class ISettingsStore;
class Input;
struct InputEvent;
} // namespace Kiln

namespace Orv::Wardhopper::App {

class Recorder final : public FrameHook {
public:
    // Opens `path` and writes the head: the seed, the screen, and every value `settings` holds now
    // (what the run begins with). Null, with one line in `error` naming the file, when it cannot
    // be opened.
    static std::unique_ptr<Recorder> Open(const std::string& path, Kiln::Engine& engine, std::uint64_t seed,
        const Kiln::ISettingsStore& settings, std::string& error);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void BeforeFrame(Kiln::Engine& engine, float& dt) override;
    // Hands the frame's lines to the file.
    bool AfterFrame(Kiln::Engine& engine) override;

    // Flushes and closes the file; false with the reason when anything could not be written.
    bool Close(std::string& error);

private:
    Recorder(std::FILE* file, std::string path, Kiln::Engine& engine);
    void OnEventQueued(const Kiln::InputEvent& event);
    // The frame that will see what is queued now, counted from the recording's start.
    std::int64_t QueueFrame() const;

    // A frame's lines (a storm of touches included) fit the buffer, so they reach the file in one
    // write at its end.
    static constexpr std::size_t BufferBytes = 64 * 1024;

    std::FILE* _file;
    std::string _path;
    Kiln::Input* _input;
    const Kiln::Engine* _engine;
    std::int64_t _firstPoll;
    Kiln::HandlerId _subscription;
    int _width = 0;
    int _height = 0;
};

} // namespace Orv::Wardhopper::App
