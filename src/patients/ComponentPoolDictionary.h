#pragma once
// ComponentPoolDictionary<TKey, TComponent>: one ComponentPool per key, so one owner can keep a
// separate pool per kind of object. It adds nothing but the lookup.
//
// - Add stores a new pool under the key, replacing any pool stored there (the replaced pool's idle
//   objects stay switched off in the scene and are never handed out again).
// - Take and Return under a key that was never added throw std::out_of_range and change nothing.
#include "patients/ComponentPool.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace Orv::Wardhopper {

template <class TKey, class TComponent> class ComponentPoolDictionary {
public:
    using Pool = ComponentPool<TComponent>;

    // poolsCount is a sizing hint, not a limit. Throws std::out_of_range when negative.
    explicit ComponentPoolDictionary(int poolsCount)
        : _poolsByKey(MakeMap(poolsCount))
    {
    }

    // Throws std::out_of_range for a negative initPoolSize; the pool stored before stays.
    void Add(const TKey& key, typename Pool::FactoryMethod factoryMethod, int initPoolSize)
    {
        Pool pool(std::move(factoryMethod), initPoolSize);
        _poolsByKey.insert_or_assign(key, std::move(pool));
    }

    TComponent* Take(const TKey& key) { return _poolsByKey.at(key).Take(); }

    void Return(const TKey& key, TComponent* value) { _poolsByKey.at(key).Return(value); }
    // The pool under the key, or null when none was added. Read-only: for checks of who holds what.
    const Pool* Find(const TKey& key) const
    {
        auto it = _poolsByKey.find(key);
        return it == _poolsByKey.end() ? nullptr : &it->second;
    }

private:
    static std::unordered_map<TKey, Pool> MakeMap(int poolsCount)
    {
        if (poolsCount < 0)
            throw std::out_of_range(
                "ComponentPoolDictionary: poolsCount must not be negative, got " + std::to_string(poolsCount));
        std::unordered_map<TKey, Pool> map;
        map.reserve(static_cast<std::size_t>(poolsCount));
        return map;
    }

    std::unordered_map<TKey, Pool> _poolsByKey;
};

} // namespace Orv::Wardhopper
