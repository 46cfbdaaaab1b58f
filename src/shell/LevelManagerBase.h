#pragma once
// LevelManagerBase: what both kinds of level manager share. A manager puts the current level in
// place (a copy of a template, or a level scene loaded beside the game scene) and raises
// OnLevelLoaded once that level has woken.
#include "event/Event.h"
#include "scene/Component.h"
#include "shell/NoRepeatRandom.h"

namespace Harrowmint {

class Level;

class LevelManagerBase : public Kiln::Component {
public:
    // Raised by the manager, in subscription order. Nothing in the game completes or fails a level,
    // so only OnLevelLoaded is raised today: once per LoadLevel whose level turned out well.
    Kiln::Event<> OnLevelCompleted;
    Kiln::Event<> OnLevelNotPassed;
    Kiln::Event<> OnLevelLoaded;

    // The level put in place by the last LoadLevel; none before the first.
    Level* CurrentLevel() const { return _currentLevel; }

    // Loads the level at the stored index (Statistics::CurrentLevelIndex).
    virtual void LoadLevel() = 0;
    // Loads the level at `id` without touching the stored index (a developer's shortcut).
    virtual void LoadLevel(int id) = 0;
    // Moves the stored progress on by one level: the player's level, the level index and, at the
    // end of the list, the all-levels-completed flag. After that, with the randomizer on, the next
    // index is drawn at random without repeating the one just played.
    virtual void IncreaseLevelNumber();

    // The index the last LoadLevel resolved to (after any clamping).
    int CurrentLevelIndex() const { return _currentLevelIndex; }

    // Scene data.
    bool LevelRandomizerAfterAllLevelsCompleted() const { return _levelRandomizerAfterAllLevelsCompleted; }
    void SetLevelRandomizerAfterAllLevelsCompleted(bool value) { _levelRandomizerAfterAllLevelsCompleted = value; }

protected:
    // How many levels the manager's container lists.
    virtual int LevelCount() const = 0;

    void NotifyOnLevelCompleted() { OnLevelCompleted.Raise(); }
    void NotifyOnLevelNotPassed() { OnLevelNotPassed.Raise(); }
    void NotifyOnLevelLoaded() { OnLevelLoaded.Raise(); }

    Level* _currentLevel = nullptr;
    bool _levelRandomizerAfterAllLevelsCompleted = false;
    int _currentLevelIndex = 0;
    NoRepeatRandom _levelRandomizer;
};

} // namespace Harrowmint
