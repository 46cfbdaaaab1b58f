#include "ui/UiSystem.h"

namespace Kiln {

UiSystem::UiSystem(Engine& engine) : _engine(&engine) {}
void UiSystem::DispatchPointer(const Input&) {}

} // namespace Kiln
