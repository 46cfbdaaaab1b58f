/*
 * Keeps the registered builders and the loaded scenes, and carries out queued loads. LoadScene and
 * LoadSceneAsync only append to _pending; ApplyPendingLoads drains it in order, using Unload for
 * replaced scenes and Build for new ones. _loadedView mirrors _scenes with the persistent scene
 * last, so it has to be refreshed whenever either changes.
 */
#include "scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

namespace Kiln {

SceneManager::SceneManager(Kiln::Engine& engine)
    : _engine(&engine)
{
}

SceneManager::~SceneManager()
{
    // Does nothing more if UnloadAll has already run, since no scenes are left.
    UnloadAll();
}

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder)
{
    if (buildIndex < 0)
        throw std::out_of_range("SceneManager::Register: negative build index");
    // Indices may arrive in any order. Registering 5 first makes six entries, and 0 to 4 stay
    // without a builder, so HasScene is false for them although SceneCountInBuildSettings counts
    // them.
    if (static_cast<std::size_t>(buildIndex) >= _builders.size())
        _builders.resize(static_cast<std::size_t>(buildIndex) + 1);
    _builders[static_cast<std::size_t>(buildIndex)] = { std::move(name), std::move(builder) };
}

bool SceneManager::HasScene(int buildIndex) const
{
    return buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < _builders.size()
        && static_cast<bool>(_builders[static_cast<std::size_t>(buildIndex)].builder);
}

void SceneManager::LoadScene(int buildIndex)
{
    if (!HasScene(buildIndex))
        throw std::out_of_range("SceneManager::LoadScene: no scene with build index " + std::to_string(buildIndex));
    _pending.push_back({ buildIndex, false, nullptr });
}

AsyncOperation& SceneManager::LoadSceneAsync(int buildIndex)
{
    if (!HasScene(buildIndex))
        throw std::out_of_range(
            "SceneManager::LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    // A deque keeps references to its elements valid as it grows at the end, so both the caller's
    // reference and the pointer in _pending hold. Operations stay until the manager goes.
    AsyncOperation& operation = _operations.emplace_back();
    _pending.push_back({ buildIndex, true, &operation });
    return operation;
}

Scene& SceneManager::CreateScene(std::string name)
{
    auto owned = std::make_unique<Scene>(*this, std::move(name), -1);
    Scene& scene = *owned;
    _scenes.push_back(std::move(owned));
    scene.MarkLoaded();
    RefreshView();
    return scene;
}

void SceneManager::ApplyPendingLoads()
{
    if (_pending.empty())
        return;
    // Loads asked for by the hooks of these loads wait for the next frame.
    std::vector<Pending> work;
    work.swap(_pending);
    for (const Pending& p : work) {
        // Order matters: a replacing load of 1 followed by an additive load of 2 leaves both
        // scenes, while the reverse leaves only 1.
        if (!p.additive) {
            while (!_scenes.empty())
                Unload(*_scenes.back());
        }
        Scene& scene = Build(p.buildIndex);
        if (p.operation) {
            // Both fields are set before the event, so a Completed handler can already use
            // LoadedScene.
            p.operation->_done = true;
            p.operation->_scene = &scene;
            p.operation->Completed.Raise();
        }
    }
}

Scene& SceneManager::Build(int buildIndex)
{
    const Entry& entry = _builders[static_cast<std::size_t>(buildIndex)];
    auto owned = std::make_unique<Scene>(*this, entry.name, buildIndex);
    Scene& scene = *owned;
    // Listed before the builder runs, so the builder and the Awake hooks can find this scene
    // through the manager.
    _scenes.push_back(std::move(owned));
    RefreshView();
    entry.builder(scene);
    scene.MarkLoaded();
    return scene;
}

void SceneManager::Unload(Scene& scene)
{
    scene.Unload();
    SceneUnloaded.Raise(scene);
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& p) { return p.get() == &scene; });
    if (it != _scenes.end()) {
        // Taken out of the list and the view before it is destroyed, so searches made while its
        // objects are being torn down no longer reach it.
        std::unique_ptr<Scene> doomed = std::move(*it);
        _scenes.erase(it);
        RefreshView();
        doomed.reset();
    }
}

void SceneManager::UnloadAll()
{
    while (!_scenes.empty())
        Unload(*_scenes.back());
    // Goes last, so OnDisable hooks in the other scenes can still reach persistent objects.
    if (_persistent) {
        _persistent->Unload();
        SceneUnloaded.Raise(*_persistent);
        _persistent.reset();
    }
    _loadedView.clear();
}

Scene* SceneManager::SceneByBuildIndex(int buildIndex) const
{
    // If a scene was loaded additively more than once, the earliest copy still loaded is returned.
    // The persistent scene is not searched.
    for (const auto& s : _scenes)
        if (s->BuildIndex() == buildIndex)
            return s.get();
    return nullptr;
}

Scene& SceneManager::PersistentScene()
{
    if (!_persistent) {
        _persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
        // There is nothing to wake, so the flag is set directly; objects created here are then
        // live at once.
        _persistent->_loaded = true;
        RefreshView();
    }
    return *_persistent;
}

void SceneManager::MoveToPersistent(GameObject& root)
{
    Scene& target = PersistentScene();
    Scene& source = root.OwnerScene();
    if (&source == &target)
        return;
    // Must come before the root's ownership moves, while its index among the source's roots can
    // still be recorded.
    source.Depart(root);
    std::vector<GameObject*> subtree { &root };
    // The list grows as it is walked: a root with children a and b, where a has child c, gives
    // root, a, b, c. Each is handed over singly because a scene owns its objects in one flat list;
    // the links between them do not change.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* child : subtree[i]->Children())
            subtree.push_back(child);
    for (GameObject* object : subtree)
        target.Adopt(source.Release(*object));
    target.AddRoot(root);
}

void SceneManager::RefreshView()
{
    _loadedView.clear();
    for (const auto& s : _scenes)
        _loadedView.push_back(s.get());
    if (_persistent)
        _loadedView.push_back(_persistent.get());
}

} // namespace Kiln
