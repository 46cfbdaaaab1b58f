#pragma once
// The one place process-wide things live: stored settings, haptics, sound, the log, random
// numbers, and the game's own process-wide objects (made on first use through Get<T>()).
//
// The application installs one context for the whole run; each test installs a fresh one, so no
// test sees another's money, settings or log. Contexts nest: ScopedContext restores the previous.
#include "audio/Audio.h"
#include "haptics/Haptics.h"
#include "log/Log.h"
#include "random/Random.h"
#include "storage/SettingsStore.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Kiln {

class Engine;

class Context {
public:
    // Borrows the three services; they must outlive the context.
    Context(ISettingsStore& settings, IHaptics& haptics, ILogSink& log, std::uint64_t seed = 0x5eed);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    ISettingsStore& Settings() const { return *_settings; }
    IHaptics& Haptics() const { return *_haptics; }
    ILogSink& Log() const { return *_log; }
    Kiln::Random& Random() { return _random; }

    void SetSettings(ISettingsStore& settings) { _settings = &settings; }
    void SetHaptics(IHaptics& haptics) { _haptics = &haptics; }
    // Sound plays nowhere until a back end is set; the one set must outlive the context.
    IAudio& Audio() const { return *_audio; }
    void SetAudio(IAudio& audio) { _audio = &audio; }

    // The engine made while this context was installed (the latest one), or null. Lets
    // process-wide game code that must make a scene object of its own find the scenes.
    Kiln::Engine* RunningEngine() const { return _engine; }
    void SetRunningEngine(Kiln::Engine* engine) { _engine = engine; }

    // The process-wide T of this context, default-constructed on first use, destroyed with the
    // context (in reverse order of creation).
    template <class T>
    T& Get()
    {
        auto it = _instances.find(std::type_index(typeid(T)));
        if (it != _instances.end())
            return *static_cast<T*>(it->second);
        auto owned = std::make_unique<Holder<T>>();
        T* raw = &owned->value;
        _instances.emplace(std::type_index(typeid(T)), raw);
        _owned.push_back(std::move(owned));
        return *raw;
    }

    // The installed context. Aborts with a clear message when none is installed.
    static Context& Current();
    static bool HasCurrent();
    static void Install(Context* context);

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        T value{};
    };

    ISettingsStore* _settings;
    IHaptics* _haptics;
    ILogSink* _log;
    NullAudio _silence;
    IAudio* _audio = &_silence;
    Kiln::Engine* _engine = nullptr;
    Kiln::Random _random;
    std::unordered_map<std::type_index, void*> _instances;
    std::vector<std::unique_ptr<HolderBase>> _owned;
};

// Installs a context for the lifetime of this object and puts the previous one back afterwards.
class ScopedContext {
public:
    explicit ScopedContext(Context& context);
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;

private:
    Context* _previous;
};

} // namespace Kiln
