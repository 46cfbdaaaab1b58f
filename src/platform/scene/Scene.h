#pragma once
// Scene: owns its objects. Objects made while the scene or a template is being built come alive
// together when the build ends, so every Awake of a load runs after the whole tree exists and
// before any Start.
#include "math/Math.h"
#include "scene/GameObject.h"
#include "scene/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace Kiln {

class Engine;
class SceneManager;

class Scene {
public:
    Scene(SceneManager& manager, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }
    Kiln::Engine& Engine() const;
    SceneManager& Manager() const { return *_manager; }

    // A new active object under `parent` (or a root). Outside a build it is alive at once.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    // Copies a template under `parent`; its objects come alive when the copy is complete.
    GameObject& Instantiate(const Template& tpl, GameObject* parent = nullptr);
    GameObject& Instantiate(
        const Template& tpl, const Vector3& position, const Quaternion& rotation, GameObject* parent = nullptr);
    // "A copy of this object": builds another from the template that made `original`.
    // Throws std::logic_error when `original` was not made from a template.
    GameObject& InstantiateCopy(const GameObject& original, GameObject* parent = nullptr);

    // Runs `build` with hooks held back, then brings everything it made alive in hierarchy order.
    template <class F> void Build(F&& build)
    {
        BeginBuild();
        build();
        EndBuild();
    }

    const std::vector<GameObject*>& Roots() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }

    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (GameObject* root : _roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (GameObject* root : _roots)
            root->GetComponentsInChildren<T>(out, includeInactive);
    }

private:
    friend class GameObject;
    friend class SceneManager;

    GameObject& Instantiate(
        const Template& tpl, GameObject* parent, const Vector3* position, const Quaternion* rotation);
    void BeginBuild() { ++_building; }
    void EndBuild();
    void MarkLoaded();
    // Switches every object off without touching their own switches, so OnDisable runs.
    void Unload();
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    // Takes a root out of this scene on its way to another (see SceneManager::MoveToPersistent).
    // A root that leaves while this scene is still being built has not woken yet: the scene keeps
    // it to wake with its own load, where it stood among the roots.
    void Depart(GameObject& root);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);

    SceneManager* _manager;
    std::string _name;
    int _buildIndex;
    bool _loaded = false;
    int _building = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<GameObject*> _bornPending; // roots made during a build, brought alive at its end
    struct Departed {
        GameObject* root;
        std::size_t index; // its place in _roots when it left
    };
    std::vector<Departed> _departedBeforeLoad;
};

} // namespace Kiln
