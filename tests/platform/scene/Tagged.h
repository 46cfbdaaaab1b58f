#pragma once
// A component found by its class or by an interface, with a number to tell copies apart.
#include "scene/Component.h"

namespace Kiln::Testing {

class ITagged {
public:
    virtual ~ITagged() = default;
    virtual int Tag() const = 0;
};

class Tagged : public Component, public ITagged {
public:
    explicit Tagged(int tag)
        : _tag(tag)
    {
    }
    int Tag() const override { return _tag; }

private:
    int _tag;
};

} // namespace Kiln::Testing
