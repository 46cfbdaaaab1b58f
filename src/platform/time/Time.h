#pragma once
// Frame timing. Engine::Frame is the only writer.
// - DeltaTime: this frame's time; inside a fixed step, the fixed step.
// - SmoothDeltaTime: an exponentially smoothed frame time.
// - Fixed steps are 0.02 s; a frame feeds at most 1/3 s into the step accumulator, so a long stall
//   costs at most 16 steps rather than a spiral of catching up.
#include <cstdint>

namespace Kiln {

class Time {
public:
    static constexpr float FixedStep = 0.02f;
    static constexpr float MaxFrameAdvance = 1.0f / 3.0f;

    float DeltaTime() const { return _inFixedStep ? FixedStep : _deltaTime; }
    float FrameDeltaTime() const { return _deltaTime; }
    float SmoothDeltaTime() const { return _smoothDeltaTime; }
    float FixedDeltaTime() const { return FixedStep; }
    // Game time since the engine began, in seconds.
    double Now() const { return _now; }
    std::int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Frame's bookkeeping; returns how many fixed steps are due this frame.
    int BeginFrame(float dt);
    void EnterFixedStep() { _inFixedStep = true; }
    void LeaveFixedStep() { _inFixedStep = false; }

private:
    float _deltaTime = 0.0f;
    float _smoothDeltaTime = 0.0f;
    double _now = 0.0;
    double _accumulator = 0.0;
    std::int64_t _frameCount = 0;
    int _targetFrameRate = 60;
    bool _inFixedStep = false;
};

} // namespace Kiln
