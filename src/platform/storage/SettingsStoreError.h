#pragma once
// What a settings store throws when it cannot be opened for a reason that is not the file's fault
// (a directory that cannot be made, a file locked by another process, an I/O error). The message
// names the path and the reason.
#include <stdexcept>

namespace Kiln {

class SettingsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Kiln
