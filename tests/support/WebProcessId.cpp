// Under Node every WebAssembly program reports the same process id (42), so tests that CTest runs
// side by side would share the temporary files and folders they name after their pid, and spoil
// each other's. The unit tests built for the browser's engine take Node's own process id instead.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <unistd.h>

extern "C" pid_t getpid(void)
{
    return static_cast<pid_t>(EM_ASM_INT({ return process.pid; }));
}
#endif
