#pragma once
// MainController: the game scene's level flow. On creation it asks for 60 frames per second; on
// its first frame it has the level manager load the level. When the level reports itself loaded
// the in-game screen comes up with its tap-to-play button and the level start is reported; the
// first tap on that button removes it and marks the level started. The level never ends by itself.
#include "scene/Component.h"

#include <string_view>

namespace Kiln {
class ParticleEffect;
}

namespace Harrowmint {

class LevelManagerController;
class SceneUI;

class MainController : public Kiln::Component {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr std::string_view NextLevelPlacement = "Next Level";

    void Awake() override;
    // Initialises the level manager, listens to the tap-to-play button and to the manager's
    // OnLevelLoaded, then loads the level.
    void Start() override;

    // Saves the money, asks for an interstitial advertisement and loads the level when it is over
    // (at once, inside this call, when none is shown). Nothing in the game calls it yet.
    void NextLevel();

    // Scene data.
    void SetSceneUI(SceneUI* sceneUI) { _sceneUI = sceneUI; }
    void SetLevelManagerController(LevelManagerController* controller) { _levelManagerController = controller; }
    void SetFireworksEffect(Kiln::ParticleEffect* effect) { _fireworksEffect = effect; }

private:
    void LoadLevel();
    void LevelManager_OnLevelLoaded();
    void StartLevel();
    void InterstitialClosed();

    SceneUI* _sceneUI = nullptr;
    LevelManagerController* _levelManagerController = nullptr;
    Kiln::ParticleEffect* _fireworksEffect = nullptr;
};

} // namespace Harrowmint
