#pragma once
// The lifecycle tests' shared fixture: a component that writes every hook it receives into one
// journal, tagged with its own name, and readers of the journal.
#include "support/EngineFixture.h"

#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/SceneManager.h"

#include <string>
#include <utility>
#include <vector>

namespace Kiln::Testing {

using Journal = std::vector<std::string>;

// Writes every hook it receives, tagged with its own name.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string tag)
        : _journal(&journal)
        , _tag(std::move(tag))
    {
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

private:
    void Note(const char* hook) { _journal->push_back(_tag + "." + hook); }
    Journal* _journal;
    std::string _tag;
};

// Only Update: must never be visited in the other phases.
class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class JournalFixture : public EngineFixture {
protected:
    // The journal goes before the engine does: unload first so the last OnDisable has somewhere to write.
    void TearDown() override { engine.Scenes().UnloadAll(); }

    Recorder& Rec(GameObject& o, const std::string& tag) { return o.AddComponent<Recorder>(journal, tag); }
    Journal Take()
    {
        Journal j;
        j.swap(journal);
        return j;
    }
    // The lines of one hook, in order.
    static Journal Only(const Journal& j, const std::string& hook)
    {
        Journal out;
        for (const auto& line : j)
            if (line.size() > hook.size() && line.compare(line.size() - hook.size(), hook.size(), hook) == 0)
                out.push_back(line);
        return out;
    }

    Journal journal;
};

} // namespace Kiln::Testing
