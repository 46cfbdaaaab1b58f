#pragma once
// Routes pointer events to UI elements: hit test, button presses and clicks.
namespace Kiln {

class Engine;
class Input;

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    void DispatchPointer(const Input& input);

private:
    Engine* _engine;
};

} // namespace Kiln
