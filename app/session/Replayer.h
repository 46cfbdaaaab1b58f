#pragma once
// Replayer: plays a recorded session (ReplayFile.h) back: before each frame it sets the screen
// sizes and feeds the touches and keys recorded for that frame into Input, through the same
// queue they went through then, and gives the frame its recorded time step. The run ends after
// the last recorded frame.
//
// The seed and the stored values a recording begins with are the caller's to install before the
// game is made (the context's seed, an in-memory settings store filled by RestoreSettings).
#include "FrameHook.h"
#include "session/ReplayFile.h"

#include <cstddef>

namespace Kiln {
class ISettingsStore;
}

namespace Orv::Wardhopper::App {

class Replayer final : public FrameHook {
public:
    // The session must outlive the replayer.
    explicit Replayer(const ReplaySession& session)
        : _session(&session)
    {
    }

    // Writes every stored value the session began with into `settings`, in one batch.
    static void RestoreSettings(const ReplaySession& session, Kiln::ISettingsStore& settings);

    void BeforeFrame(Kiln::Engine& engine, float& dt) override;
    bool AfterFrame(Kiln::Engine& engine) override;

    std::size_t FramesPlayed() const { return _next; }
    bool IsDone() const { return _next >= _session->frames.size(); }

private:
    const ReplaySession* _session;
    std::size_t _next = 0; // the frame to play next
};

} // namespace Orv::Wardhopper::App
