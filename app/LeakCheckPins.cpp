#include "LeakCheckPins.h"

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
#include <dlfcn.h>
#include <link.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime reads this once at start, before ASAN_OPTIONS.
//
// intercept_tls_get_addr=0: this compiler's runtime records each thread-local block of a library
// opened at run time (libLLVM, under Mesa's GL driver) so the leak checker can scan it, and
// guesses a block's bounds from a header in front of it that today's C library no longer writes.
// When the block happens to start 16 bytes into a page (about 1 heap layout in 256, fixed for a
// given binary and command line), it takes the allocator's own chunk header for that header: a
// start near address 0 and a size of tens of gigabytes. The leak check at exit then scans that
// range and dies ("Tracer caught signal 11"). Without the record nothing is lost: the C library's
// table of each thread's blocks, reached from the thread's scanned static area, and the loader's
// allocations, which the leak checker counts as reachable, keep what the blocks point at alive.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

namespace Orv::Wardhopper::App {

#if defined(__SANITIZE_ADDRESS__)
void PinLoadedLibrariesForLeakCheck()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD takes a library already loaded and loads nothing new; RTLD_NODELETE
            // keeps it past every dlclose. The handle is kept on purpose.
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void PinLoadedLibrariesForLeakCheck() { }
#endif

} // namespace Orv::Wardhopper::App
