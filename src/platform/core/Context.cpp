/*
 * Tracks the installed context through one unowned pointer. ScopedContext saves and replaces it,
 * so nested scopes must end in reverse order.
 */
#include "core/Context.h"

#include <cstdio>
#include <cstdlib>

namespace Kiln {

namespace {
Context* g_current = nullptr;
}

Context::Context(ISettingsStore& settings, IHaptics& haptics, ILogSink& log, std::uint64_t seed)
    : _settings(&settings), _haptics(&haptics), _log(&log), _random(seed)
{
}

Context::~Context()
{
    // Popping from the back fixes the destruction order, and the context stays installed
    // meanwhile, so these destructors can still call Current().
    while (!_owned.empty())
        _owned.pop_back();
    // Another context may be installed by now; that one stays.
    if (g_current == this)
        g_current = nullptr;
}

Context& Context::Current()
{
    if (!g_current) {
        std::fprintf(stderr, "[error] no Kiln::Context installed; the application or test must install one first\n");
        std::abort();
    }
    return *g_current;
}

bool Context::HasCurrent() { return g_current != nullptr; }
void Context::Install(Context* context) { g_current = context; }

ScopedContext::ScopedContext(Context& context) : _previous(g_current) { g_current = &context; }
ScopedContext::~ScopedContext() { g_current = _previous; }

} // namespace Kiln
