#pragma once
// ComponentPool<TComponent>: idle components of one kind, made in advance and kept switched off.
//
// - Take() hands out the component stored last (last in, first out) with its object switched on;
//   when none is idle it calls the factory and hands out what the factory made, as it made it.
// - Return(component) switches its object off and stores it as idle again.
// - The pool holds only idle components; one that is out belongs to its taker until returned.
//   Return each taken component exactly once, and only to the pool it came from: the pool keeps
//   no record of what is out and cannot tell.
// - The scene owns the objects; the pool never destroys them. There is no upper bound: an empty
//   pool keeps making new components on demand.
// - Take and Return make nothing while idle components are left, and allocate nothing once the
//   stack has grown to the most components ever idle at once.
#include "scene/GameObject.h"

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Orv::Wardhopper {

template <class TComponent> class ComponentPool {
public:
    // Makes one new component in the scene; must not return nullptr.
    using FactoryMethod = std::function<TComponent*()>;

    // Makes `size` components in advance and switches them off; the one made last is taken first.
    // Throws std::out_of_range for a negative size, before anything is made.
    ComponentPool(FactoryMethod factoryMethod, int size)
        : _factoryMethod(std::move(factoryMethod))
        , _components(MakeStack(size))
    {
        for (int i = 0; i < size; ++i)
            CreateNewComponent()->Object().SetActive(false);
    }

    TComponent* Take()
    {
        if (!_components.empty())
            return TakeLast();
        return _factoryMethod();
    }

    void Return(TComponent* component)
    {
        component->Object().SetActive(false);
        _components.push_back(component);
    }

    // The idle components, the next to be taken last. Read-only: for checks of who holds what.
    std::span<TComponent* const> Idle() const { return _components; }

private:
    static std::vector<TComponent*> MakeStack(int size)
    {
        if (size < 0)
            throw std::out_of_range("ComponentPool: size must not be negative, got " + std::to_string(size));
        std::vector<TComponent*> stack;
        stack.reserve(static_cast<std::size_t>(size));
        return stack;
    }

    TComponent* TakeLast()
    {
        TComponent* component = _components.back();
        _components.pop_back();
        component->Object().SetActive(true);
        return component;
    }

    TComponent* CreateNewComponent()
    {
        TComponent* component = _factoryMethod();
        _components.push_back(component);
        return component;
    }

    FactoryMethod _factoryMethod;
    // Idle components, top at the back.
    std::vector<TComponent*> _components;
};

} // namespace Orv::Wardhopper
