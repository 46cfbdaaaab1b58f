/*
 * Keeps an object's place in the tree, its active state and its components, and raises their hooks
 * when that state flips. SetActive and SetParent work out the new state and call PropagateActive
 * only on a change; it then walks down the subtree. Until Birth sets _live, flags change but no
 * hook runs, and Birth then wakes what is active. A hook may call back into these methods, so the
 * loops that raise hooks go by index and test the flag again as they go.
 */
#include "scene/GameObject.h"

#include "core/Engine.h"
#include "routine/RoutineScheduler.h"
#include "scene/Scene.h"
#include "scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

namespace Kiln {

GameObject::GameObject(Kiln::Scene& scene, std::string name)
    : _scene(&scene)
    , _name(std::move(name))
    , _transform(*this)
{
}

GameObject::~GameObject() = default;

GameObject* GameObject::FindChild(std::string_view name) const
{
    for (GameObject* child : _children)
        if (child->_name == name)
            return child;
    return nullptr;
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    // Under an inactive parent, switching on gives false here, equal to the cached flag, so
    // nothing is raised; the object wakes later, when the parent's walk finds _activeSelf set.
    const bool now = active && (!_parent || _parent->_activeInHierarchy);
    if (now != _activeInHierarchy)
        PropagateActive(now);
}

void GameObject::PropagateActive(bool active)
{
    _activeInHierarchy = active;
    if (_live) {
        if (!active) {
            RoutineScheduler& routines = _scene->Engine().Routines();
            for (auto& c : _components)
                routines.StopAllOwnedBy(c.get());
        }
        // A hook may switch this object again; that call has walked the subtree itself.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            if (_activeInHierarchy != active)
                return;
            Component& c = *_components[i];
            if (active)
                c.WakeIfNeeded();
            c.RefreshRunning();
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_activeInHierarchy != active)
            return;
        GameObject* child = _children[i];
        if (child->_activeSelf && child->_activeInHierarchy != active)
            child->PropagateActive(active);
    }
}

void GameObject::Birth()
{
    if (!_live) {
        _live = true;
        for (std::size_t i = 0; i < _components.size(); ++i) {
            // Leaves only this loop: the children below must still become live, or switching them
            // on later would raise no hooks.
            if (!_activeInHierarchy)
                break;
            Component& c = *_components[i];
            c.WakeIfNeeded();
            c.RefreshRunning();
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i)
        _children[i]->Birth();
}

// A failed search is kept too, with a null owner. The component count stored with it makes the
// answer stale once Attach adds another component.
void GameObject::Keep(const void* key, const void* found, const Component* owner) const
{
    // The slot of the same type if it is there (its answer is out of date), else the oldest.
    Lookup* slot = nullptr;
    for (Lookup& kept : _lookups)
        if (kept.key == key)
            slot = &kept;
    if (!slot)
        slot = &_lookups[_nextLookup++ % LookupSlots];
    *slot = Lookup { key, found, owner, _components.size() };
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hookMask)
{
    Component& c = *component;
    c._object = this;
    c._hookMask = hookMask;
    _heardHooks |= hookMask;
    // Added before it wakes, so its own Awake can already find it with GetComponent. The reference
    // c is to the component itself and stays valid if a hook adds more and the vector grows.
    _components.push_back(std::move(component));
    if (_live && _activeInHierarchy) {
        c.WakeIfNeeded();
        c.RefreshRunning();
    }
}

void GameObject::DestroyComponent(Component& component)
{
    if (&component.Object() != this || component._destroyed)
        return;
    _scene->Engine().Routines().StopAllOwnedBy(&component);
    // Set before OnDisable can run, so a lookup made from that hook already skips this component.
    component._destroyed = true;
    component.RefreshRunning();
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose)
{
    if (parent == _parent)
        return;
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this)
            throw std::logic_error(
                "GameObject::SetParent: '" + _name + "' cannot become a child of its own descendant");
    if (parent && &parent->OwnerScene() != _scene)
        throw std::logic_error("GameObject::SetParent: '" + _name + "' and its new parent are in different scenes");

    // Read while the old parent chain is still linked, since both are worked out through it.
    const Vector3 worldPosition = _transform.Position();
    const Quaternion worldRotation = _transform.Rotation();

    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        _scene->RemoveRoot(*this);
    }
    _parent = parent;
    // Every chain through this object to the root changed.
    _transform.ParentChanged();
    if (_transform.IsWatched())
        Transform::NoteWatchedChange();
    if (parent)
        parent->_children.push_back(this);
    else
        _scene->AddRoot(*this);

    if (keepWorldPose) {
        _transform.SetPosition(worldPosition);
        _transform.SetRotation(worldRotation);
    }
    // Done last, so hooks raised by the move see the new parent and the final pose.
    const bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (now != _activeInHierarchy)
        PropagateActive(now);
}

void GameObject::DontDestroyOnLoad()
{
    if (_parent)
        throw std::logic_error("GameObject::DontDestroyOnLoad: '" + _name + "' is not a root object");
    _scene->Manager().MoveToPersistent(*this);
}

} // namespace Kiln
