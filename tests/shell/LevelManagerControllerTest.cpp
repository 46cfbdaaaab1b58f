#include "shell/LevelManagerController.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/SceneBasedLevelManager.h"
#include "shell/TemplateBasedLevelManager.h"
#include "support/EngineFixture.h"

namespace Harrowmint {
namespace {

class LevelManagerControllerTest : public Kiln::Testing::EngineFixture {
protected:
    // Builds the controller's object the way the city does: managers first, all awake together.
    LevelManagerController& Build(LevelManagerBaseType type, bool withTemplates, bool withScenes)
    {
        LevelManagerController* controller = nullptr;
        scene->Build([&] {
            Kiln::GameObject& object = Make("Level manager");
            if (withTemplates)
                object.AddComponent<TemplateBasedLevelManager>();
            if (withScenes)
                object.AddComponent<SceneBasedLevelManager>();
            controller = &object.AddComponent<LevelManagerController>();
            controller->SetBaseType(type);
        });
        return *controller;
    }
};

TEST_F(LevelManagerControllerTest, KeepsExactlyTheChosenKind)
{
    struct Case {
        LevelManagerBaseType type;
        bool withTemplates;
        bool withScenes;
    };
    const Case cases[] = {
        { LevelManagerBaseType::Templates, true, true },
        { LevelManagerBaseType::Templates, false, true },
        { LevelManagerBaseType::Templates, false, false },
        { LevelManagerBaseType::Scenes, true, true },
        { LevelManagerBaseType::Scenes, true, false },
        { LevelManagerBaseType::Scenes, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " templates " << c.withTemplates
                                        << " scenes " << c.withScenes);
        LevelManagerController& controller = Build(c.type, c.withTemplates, c.withScenes);
        Kiln::GameObject& object = controller.Object();
        EXPECT_EQ(LevelManagerController::BaseType(), c.type);
        if (c.type == LevelManagerBaseType::Scenes) {
            ASSERT_NE(controller.SceneBasedLevelManager(), nullptr);
            EXPECT_EQ(controller.Current(), controller.SceneBasedLevelManager());
            EXPECT_EQ(controller.TemplateBasedLevelManager(), nullptr);
            EXPECT_EQ(object.GetComponent<TemplateBasedLevelManager>(), nullptr);
            EXPECT_EQ(object.GetComponent<SceneBasedLevelManager>(), controller.SceneBasedLevelManager());
        } else {
            ASSERT_NE(controller.TemplateBasedLevelManager(), nullptr);
            EXPECT_EQ(controller.Current(), controller.TemplateBasedLevelManager());
            EXPECT_EQ(controller.SceneBasedLevelManager(), nullptr);
            EXPECT_EQ(object.GetComponent<SceneBasedLevelManager>(), nullptr);
            EXPECT_EQ(object.GetComponent<TemplateBasedLevelManager>(), controller.TemplateBasedLevelManager());
        }
        EXPECT_TRUE(controller.Current()->IsRunning());
    }
}

TEST_F(LevelManagerControllerTest, InitializeKeepsTheCurrentManager)
{
    LevelManagerController& controller = Build(LevelManagerBaseType::Templates, true, false);
    LevelManagerBase* current = controller.Current();
    controller.Initialize();
    EXPECT_EQ(controller.Current(), current);
    EXPECT_EQ(controller.TemplateBasedLevelManager(), current);
}

TEST_F(LevelManagerControllerTest, BaseTypeIsTemplatesBeforeAnyControllerWoke)
{
    EXPECT_EQ(LevelManagerController::BaseType(), LevelManagerBaseType::Templates);
}

} // namespace
} // namespace Harrowmint
