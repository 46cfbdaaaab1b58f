/*
 * Owns the objects and decides when they come alive. Before MarkLoaded nothing made here is live;
 * afterwards CreateObject makes objects live at once, or, during a build, lists them in
 * _bornPending until the outermost EndBuild calls Birth. _roots holds plain pointers into
 * _objects. Depart, Release and Adopt carry a tree to another scene on behalf of
 * SceneManager::MoveToPersistent.
 */
#include "scene/Scene.h"

#include "scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

namespace Kiln {

Scene::Scene(SceneManager& manager, std::string name, int buildIndex)
    : _manager(&manager)
    , _name(std::move(name))
    , _buildIndex(buildIndex)
{
}

Scene::~Scene() = default;

Engine& Scene::Engine() const
{
    return _manager->Engine();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent)
{
    if (parent && &parent->OwnerScene() != this)
        throw std::logic_error("Scene::CreateObject: parent of '" + name + "' belongs to another scene");
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    _objects.push_back(std::move(owned));
    if (parent) {
        object._parent = parent;
        object._activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(&object);
    } else {
        _roots.push_back(&object);
    }
    // A child of an object that is not live yet is not listed, because its parent's Birth reaches
    // it. A template that makes a root with two children adds one entry, not three.
    const bool parentLive = !parent || parent->_live;
    if (_loaded && parentLive) {
        // Outside a build the flag alone is enough: the object has no components yet, and Attach
        // wakes those added later.
        if (_building > 0)
            _bornPending.push_back(&object);
        else
            object._live = true;
    }
    return object;
}

void Scene::EndBuild()
{
    // Builds nest: an inner end takes _building from 2 to 1 and returns, the outer one takes it to
    // 0 and goes on. In a scene still loading, MarkLoaded does the waking instead.
    if (--_building > 0 || !_loaded)
        return;
    // Births can build again (an Awake that fills a pool), so take the list first.
    std::vector<GameObject*> born;
    born.swap(_bornPending);
    for (GameObject* object : born)
        object->Birth();
}

GameObject& Scene::Instantiate(const Template& tpl, GameObject* parent)
{
    return Instantiate(tpl, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(
    const Template& tpl, const Vector3& position, const Quaternion& rotation, GameObject* parent)
{
    return Instantiate(tpl, parent, &position, &rotation);
}

GameObject& Scene::Instantiate(
    const Template& tpl, GameObject* parent, const Vector3* position, const Quaternion* rotation)
{
    BeginBuild();
    GameObject* root = nullptr;
    try {
        root = &tpl.build(*this, parent);
    } catch (...) {
        // Keeps the count balanced; otherwise _building would never return to 0 and later objects
        // would stay in _bornPending.
        EndBuild();
        throw;
    }
    // Only the pointer is kept, so the template must outlive the object if InstantiateCopy is to
    // use it.
    root->_template = &tpl;
    // Placed before it wakes, so its Awake already sees where it stands.
    if (position)
        root->Transform().SetPosition(*position);
    if (rotation)
        root->Transform().SetRotation(*rotation);
    EndBuild();
    return *root;
}

GameObject& Scene::InstantiateCopy(const GameObject& original, GameObject* parent)
{
    if (!original.MadeFrom())
        throw std::logic_error("Scene::InstantiateCopy: '" + original.Name() + "' was not made from a template");
    // Runs the template again, so changes made to `original` since it was built are not carried
    // over.
    return Instantiate(*original.MadeFrom(), parent);
}

void Scene::MarkLoaded()
{
    // Set before the births, so that objects created by an Awake go live straight away.
    _loaded = true;
    _bornPending.clear();
    // A root's Awake may move it to the persistent scene, which shifts the roots after it; walk
    // the roots as they stood when the load ended. Roots that the builder already sent away wake
    // here too, back in their place: undoing the departures latest first restores each index.
    std::vector<GameObject*> roots = _roots;
    // With roots A, B, C, A leaves from index 0 and then B, also from index 0. Undoing B first
    // gives B, C, then A gives A, B, C. The min covers a root list that has since become shorter
    // than the recorded index.
    for (auto it = _departedBeforeLoad.rbegin(); it != _departedBeforeLoad.rend(); ++it)
        roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(std::min(it->index, roots.size())), it->root);
    _departedBeforeLoad.clear();
    for (GameObject* root : roots)
        root->Birth();
}

void Scene::Unload()
{
    for (std::size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i]->_activeInHierarchy)
            _roots[i]->PropagateActive(false);
    // Cleared only after the OnDisable hooks have run. The objects stay in memory until the scene
    // is destroyed.
    _loaded = false;
}

void Scene::AddRoot(GameObject& object)
{
    _roots.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object)
{
    auto it = std::find(_roots.begin(), _roots.end(), &object);
    if (it != _roots.end())
        _roots.erase(it);
}

void Scene::Depart(GameObject& root)
{
    auto it = std::find(_roots.begin(), _roots.end(), &root);
    if (it == _roots.end())
        return;
    // Only a root that has not woken in a scene still loading needs a note; a live one has nothing
    // left to wait for.
    if (!_loaded && !root._live)
        _departedBeforeLoad.push_back({ &root, static_cast<std::size_t>(it - _roots.begin()) });
    _roots.erase(it);
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object)
{
    // `object` must belong to this scene. Only its ownership moves, not its address, so parent and
    // child pointers stay valid.
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> object)
{
    // Does not touch _roots; the caller adds the tree's top object with AddRoot.
    object->_scene = this;
    _objects.push_back(std::move(object));
}

} // namespace Kiln
