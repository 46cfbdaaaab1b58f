#pragma once
// Engine: owns the subsystems and runs the frame. Frame(dt) is the only thing that advances time;
// its body is the frame order, top to bottom.
#include "scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kiln {

class Time;
class SceneManager;
class RoutineScheduler;
class TweenRunner;
class PhysicsWorld;
class Input;
class UiSystem;
class IRenderBackend;
class RenderWorld;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Frame(float dt);

    Kiln::Time& Time() const { return *_time; }
    SceneManager& Scenes() const { return *_scenes; }
    RoutineScheduler& Routines() const { return *_routines; }
    TweenRunner& Tweens() const { return *_tweens; }
    PhysicsWorld& Physics() const { return *_physics; }
    Kiln::Input& Input() const { return *_input; }
    UiSystem& Ui() const { return *_ui; }
    RenderWorld& Render() const { return *_render; }

    // The back end that draws each frame; none (headless) draws nothing.
    void SetRenderer(IRenderBackend* renderer) { _renderer = renderer; }
    IRenderBackend* Renderer() const { return _renderer; }

    std::size_t RunningCount(Detail::Phase phase) const;
    // Slots in a phase list, holes included: bounded however often components switch.
    std::size_t PhaseSlots(Detail::Phase phase) const { return _phases[phase].items.size(); }

private:
    friend class Component;

    // Per-phase lists of running components that override the phase's hook, in the order they
    // started running. Removal leaves a hole that is compacted once no walk is in progress.
    struct PhaseList {
        std::vector<Component*> items;
        int walking = 0;
        std::size_t holes = 0;
    };

    void Register(Component& c);
    void Unregister(Component& c);
    void QueueStart(Component& c);
    void Forget(Component& c);
    void StartPending();
    void RunPhase(Detail::Phase phase);
    void Compact(Detail::Phase phase);

    std::unique_ptr<Kiln::Time> _time;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenRunner> _tweens;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<Kiln::Input> _input;
    std::unique_ptr<RenderWorld> _render;
    std::unique_ptr<UiSystem> _ui;
    std::unique_ptr<SceneManager> _scenes; // last: its objects unregister from the others
    IRenderBackend* _renderer = nullptr;

    PhaseList _phases[Detail::PhaseCount];
    std::vector<Component*> _startQueue;
};

} // namespace Kiln
