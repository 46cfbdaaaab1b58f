#pragma once
// TemplateBasedLevelManager: copies the level's template under the level holder. The level
// reports itself on its first frame; the manager passes that on as its own OnLevelLoaded.
// A second LoadLevel puts another level beside the first; the previous one stays.
#include "shell/LevelManagerBase.h"

#include "event/Event.h"

#include <utility>
#include <vector>

namespace Harrowmint {

struct TemplatesContainer;
class TemplateBasedLevelHolder;

class TemplateBasedLevelManager : public LevelManagerBase {
public:
    using LevelManagerBase::LoadLevel;
    // A stored index at or past the end of the list plays the last template (the stored value
    // is left as it is). With isDebug set the debug template is played.
    void LoadLevel() override;
    void LoadLevel(int id) override;

    // Scene data.
    void SetLevelParent(TemplateBasedLevelHolder* levelParent) { _levelParent = levelParent; }
    void SetTemplatesContainer(const TemplatesContainer* container) { _templatesContainer = container; }
    TemplateBasedLevelHolder* LevelParent() const { return _levelParent; }

protected:
    int LevelCount() const override;

private:
    void Level_OnLevelLoaded(Level& level);

    TemplateBasedLevelHolder* _levelParent = nullptr;
    const TemplatesContainer* _templatesContainer = nullptr;
    // Levels whose first frame has not come yet, with our subscription on each.
    std::vector<std::pair<Level*, Kiln::HandlerId>> _waiting;
};

} // namespace Harrowmint
