#pragma once
// Touches with phases, polled once per frame.
namespace Kiln {

class Input {
public:
    void Poll();
};

} // namespace Kiln
