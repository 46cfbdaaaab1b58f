#pragma once
// GameObject: a named node of a scene with an active switch, a transform, children in order and
// components in the order they were added. The scene owns objects; objects own components.
//
// Active in hierarchy = its own switch and all of its ancestors' are on. Switching changes only
// the subtree where that flips, and raises each component's hooks at those transitions.
#include "scene/Component.h"
#include "scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kiln {

class Scene;
struct Template;

namespace Detail {
// One address per type, to tell kept component lookups apart.
template <class T> inline constexpr char LookupKey = 0;
} // namespace Detail

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Kiln::Scene& OwnerScene() const { return *_scene; }
    Kiln::Transform& Transform() { return _transform; }
    const Kiln::Transform& Transform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return _parent; }
    const std::vector<GameObject*>& Children() const { return _children; }
    GameObject* FindChild(std::string_view name) const;
    // keepWorldPose: the object stays where it is in the world; otherwise its local values stay.
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    // Room for this many children, so that objects hung under this one during play (a pool's
    // idle objects coming back) cost no allocation.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }

    // The template this object was built from, if any (see Scene::Instantiate).
    const Template* MadeFrom() const { return _template; }

    // Marks this root object to survive scene loads; it moves to the persistent scene. Marked
    // while its scene is being built, it wakes with that scene's load all the same.
    void DontDestroyOnLoad();

    template <class T, class... A> T& AddComponent(A&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& component = *owned;
        Attach(std::move(owned), Detail::HookMaskOf<T>());
        return component;
    }

    // First component that is a T (a class or an interface), in the order added. The answer for
    // the last few types asked is kept: the UI and the game ask the same objects for the same
    // types every frame, and a failing dynamic_cast walks the whole class tree.
    template <class T> T* GetComponent() const
    {
        const void* key = &Detail::LookupKey<T>;
        for (const Lookup& kept : _lookups)
            if (kept.key == key && KeptAnswerHolds(kept))
                return static_cast<T*>(const_cast<void*>(kept.found));
        T* found = nullptr;
        const Component* owner = nullptr;
        for (const auto& c : _components) {
            if (!c->_destroyed) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    owner = c.get();
                    break;
                }
            }
        }
        Keep(key, found, owner);
        return found;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
    }
    // This object and its descendants depth first, in hierarchy order; inactive ones are skipped
    // (with their subtrees) unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const GameObject* child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !_activeInHierarchy)
            return;
        GetComponents<T>(out);
        for (const GameObject* child : _children)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // This object or the nearest ancestor that has a T.
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }

    // Stops the component for good (OnDisable if it was running). It stays in memory until the
    // scene goes, so walks over the component list never see it vanish.
    void DestroyComponent(Component& component);

    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t i) const { return *_components[i]; }
    // Some component here overrides one of the physics hooks in `hooks` (see Component::Hears).
    bool AnyComponentHears(std::uint8_t hooks) const { return (_heardHooks & hooks) != 0; }

private:
    friend class Scene;
    friend class Component;

    // One kept answer of GetComponent. Components are only ever added at the end and a
    // destroyed one stays destroyed, so an answer holds while the count is the same and the
    // component found (if any) is not destroyed.
    struct Lookup {
        const void* key = nullptr; // &Detail::LookupKey<T>
        const void* found = nullptr; // the T*, as dynamic_cast gave it
        const Component* owner = nullptr; // the component that is the T, or null for none
        std::size_t count = 0; // components when it was asked
    };
    // The UI asks one object for up to five types in a walk (canvas, group, rectangle, graphic,
    // button).
    static constexpr std::size_t LookupSlots = 6;
    bool KeptAnswerHolds(const Lookup& kept) const
    {
        return kept.count == _components.size() && (!kept.owner || !kept.owner->_destroyed);
    }
    void Keep(const void* key, const void* found, const Component* owner) const;

    void Attach(std::unique_ptr<Component> component, std::uint8_t hookMask);
    // Sets the cached flag and walks down to where it flips, raising hooks on live objects.
    void PropagateActive(bool active);
    // Makes this subtree live: from now on hooks run. Wakes what is active in hierarchy.
    void Birth();

    Kiln::Scene* _scene;
    std::string _name;
    Kiln::Transform _transform;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    const Template* _template = nullptr;
    bool _activeSelf = true;
    std::uint8_t _heardHooks = 0; // union of the components' hook masks (they are never removed)
    bool _activeInHierarchy = true;
    bool _live = false; // false while its scene or template is still being built
    mutable std::uint8_t _nextLookup = 0;
    mutable Lookup _lookups[LookupSlots];
};

} // namespace Kiln
