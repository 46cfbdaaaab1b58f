#pragma once
// The shared test fixture: a fresh context (in-memory settings, recording haptics, audio and
// log), a headless engine with one empty scene, and helpers to run frames.
#include "core/Context.h"
#include "core/Engine.h"
#include "scene/SceneManager.h"
#include "time/Time.h"

#include <gtest/gtest.h>

namespace Kiln::Testing {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    EngineFixture();
    ~EngineFixture() override;

    GameObject& Make(std::string name, GameObject* parent = nullptr) { return scene->CreateObject(std::move(name), parent); }
    void RunFrames(int n, float dt = FrameTime);
    // Runs whole frames until at least `seconds` of game time have passed.
    void RunSeconds(float seconds, float dt = FrameTime);

    MemorySettingsStore settings;
    RecordingHaptics haptics;
    RecordingLogSink log;
    // Installed in the context by the fixture's constructor.
    RecordingAudio audio;
    Context context{settings, haptics, log, 1234};
    ScopedContext installed{context};
    Engine engine;
    Scene* scene = nullptr;
};

} // namespace Kiln::Testing
