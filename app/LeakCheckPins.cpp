#include "LeakCheckPins.h"

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
#include <dlfcn.h>
#include <link.h>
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
