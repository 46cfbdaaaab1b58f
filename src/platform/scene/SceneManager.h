#pragma once
// Scenes by build index. A load asked for during a frame happens at the start of the next frame,
// so no component is torn down while its own hook is running.
// - LoadScene(i): replaces every loaded scene (the persistent one stays).
// - LoadSceneAsync(i): additive; Completed is raised once the new scene's objects are awake.
#include "event/Event.h"
#include "scene/Scene.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kiln {

class Engine;

using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    Scene* LoadedScene() const { return _scene; }
    // Raised once, in the frame the load finishes, after its Awake and OnEnable hooks.
    Event<> Completed;

private:
    friend class SceneManager;
    bool _done = false;
    Scene* _scene = nullptr;
};

class SceneManager {
public:
    explicit SceneManager(Kiln::Engine& engine);
    ~SceneManager();

    Kiln::Engine& Engine() const { return *_engine; }

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    int SceneCountInBuildSettings() const { return static_cast<int>(_builders.size()); }
    bool HasScene(int buildIndex) const;

    // Throw std::out_of_range for an index that was never registered.
    void LoadScene(int buildIndex);
    AsyncOperation& LoadSceneAsync(int buildIndex);

    // An empty scene that is live at once; for tests and for code that builds at run time.
    Scene& CreateScene(std::string name);

    // Loads asked for since the last call; Engine::Frame calls this first.
    void ApplyPendingLoads();

    const std::vector<Scene*>& LoadedScenes() const { return _loadedView; }
    Scene* SceneByBuildIndex(int buildIndex) const;
    Scene& PersistentScene();

    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (Scene* s : _loadedView)
            if (T* t = s->FindObjectOfType<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (Scene* s : _loadedView)
            s->FindObjectsOfType<T>(out, includeInactive);
        return out;
    }

    // Moves a root and its tree to the persistent scene. A tree sent there by the builder of the
    // scene being loaded still wakes with that scene's load, in its place among the roots.
    void MoveToPersistent(GameObject& root);

    // Raised once for each scene that goes (a replacing load, UnloadAll), after its objects'
    // OnDisable and before they are destroyed: whatever still points into them lets go here.
    Event<const Scene&> SceneUnloaded;

    // Unloads everything, persistent scene included; the engine calls this when it shuts down.
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    struct Pending {
        int buildIndex;
        bool additive;
        AsyncOperation* operation;
    };

    Scene& Build(int buildIndex);
    void Unload(Scene& scene);
    void RefreshView();

    Kiln::Engine* _engine;
    std::vector<Entry> _builders; // index = build index; empty name = not registered
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<Scene*> _loadedView;
    std::unique_ptr<Scene> _persistent;
    std::vector<Pending> _pending;
    std::deque<AsyncOperation> _operations;
};

} // namespace Kiln
