#pragma once
// What the physics tests stand on: components that write down the events their object hears, a
// walker driven the way a character controller drives its body, and a fixture with the few
// objects the tests build (ground, walls, static boxes, floating balls, a paramedic-like walker).
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collision.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "scene/GameObject.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Kiln::Testing {

// Writes down the contact events its object receives.
class ContactLog : public Component {
public:
    struct Entry {
        enum Kind { Enter, Stay, Exit } kind;
        Collision collision;
        std::string other;
    };

    void OnCollisionEnter(const Collision& c) override { Record(Entry::Enter, c); }
    void OnCollisionStay(const Collision& c) override { Record(Entry::Stay, c); }
    void OnCollisionExit(const Collision& c) override { Record(Entry::Exit, c); }

    int Count(Entry::Kind kind) const
    {
        int n = 0;
        for (const Entry& e : entries)
            n += e.kind == kind;
        return n;
    }
    const Entry* Last(Entry::Kind kind) const
    {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }

    std::vector<Entry> entries;

private:
    void Record(Entry::Kind kind, const Collision& c) { entries.push_back({ kind, c, c.collider->Object().Name() }); }
};

// Writes down every trigger event its object receives, with where the other object was then.
class TriggerLog : public Component {
public:
    struct Entry {
        bool enter;
        std::string other;
        float otherX;
    };

    void OnTriggerEnter(Collider& other) override { Record(true, other); }
    void OnTriggerExit(Collider& other) override { Record(false, other); }

    int Enters() const { return Count(true); }
    int Exits() const { return Count(false); }
    int Enters(const std::string& other) const { return Count(true, &other); }

    std::vector<Entry> entries;
    std::vector<Collider*> others;
    std::function<void(bool enter, Collider& other)> onEvent;

private:
    void Record(bool enter, Collider& other)
    {
        entries.push_back({ enter, other.Object().Name(), other.Transform().Position().x });
        others.push_back(&other);
        if (onEvent)
            onEvent(enter, other);
    }
    int Count(bool enter, const std::string* other = nullptr) const
    {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
            [&](const Entry& e) { return e.enter == enter && (!other || e.other == *other); }));
    }
};

// Walks its body along `direction` at `speed` m/s the way a character controller does: one
// MovePosition per physics step.
class Walker : public Component {
public:
    Vector3 direction { 0.0f };
    float speed = 0.0f;
    Rigidbody* body = nullptr;

    void FixedUpdate() override
    {
        if (speed > 0.0f)
            body->MovePosition(body->Position() + direction * speed * Engine().Time().DeltaTime());
    }
};

class PhysicsFixture : public EngineFixture {
protected:
    // A 100 x 100 m slab whose top is at y = `top`; it logs contacts.
    GameObject& Ground(float top = 0.0f)
    {
        GameObject& o = Make("ground");
        o.Transform().SetPosition({ 0, top - 0.5f, 0 });
        o.AddComponent<BoxCollider>().SetSize({ 100, 1, 100 });
        o.AddComponent<ContactLog>();
        return o;
    }

    // A wall whose face toward -x is at x = `face`; it logs contacts.
    GameObject& Wall(float face)
    {
        GameObject& o = Make("wall");
        o.Transform().SetPosition({ face + 0.1f, 1.5f, 0 });
        o.AddComponent<BoxCollider>().SetSize({ 0.2f, 3, 100 });
        o.AddComponent<ContactLog>();
        return o;
    }

    // A paramedic-like walker: capsule of radius 0.4, 1.8 m tall, turning only about y; it logs
    // contacts.
    GameObject& Paramedic(const Vector3& feet)
    {
        GameObject& o = Make("paramedic");
        o.Transform().SetPosition(feet + Vector3(0, 0.9f, 0));
        auto& body = o.AddComponent<Rigidbody>();
        body.SetMass(70.0f);
        body.SetRotationLocks({ true, false, true });
        body.SetMoveDriven(true);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        o.AddComponent<ContactLog>();
        o.AddComponent<Walker>().body = &body;
        return o;
    }

    // A static box (no body); it logs trigger events.
    GameObject& StaticBox(const std::string& name, const Vector3& position, const Vector3& size, bool trigger)
    {
        GameObject& o = Make(name);
        o.Transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        o.AddComponent<TriggerLog>();
        return o;
    }

    // A floating dynamic ball (no gravity) with a solid sphere collider; it logs trigger events.
    GameObject& Ball(const std::string& name, const Vector3& position, float radius = 0.5f)
    {
        GameObject& o = Make(name);
        o.Transform().SetPosition(position);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        o.AddComponent<TriggerLog>();
        return o;
    }

    static ContactLog& ContactsOf(GameObject& o) { return *o.GetComponent<ContactLog>(); }
    static TriggerLog& TriggersOf(GameObject& o) { return *o.GetComponent<TriggerLog>(); }
    static Rigidbody& BodyOf(GameObject& o) { return *o.GetComponent<Rigidbody>(); }
};

} // namespace Kiln::Testing
