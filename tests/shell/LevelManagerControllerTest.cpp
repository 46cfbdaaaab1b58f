/*
 * Checks how a controller picks one of two kinds of level manager from its own object, according
 * to a base type set before it wakes. One builder goes through the city's own assembly code, which
 * supplies only the manager that was asked for; the other puts the object together by hand, so
 * that it can carry both kinds, the wrong one or none. The chosen type is also readable through a
 * static call, which follows the controller that woke last. When the wanted manager is missing,
 * the controller has no current one and writes one error.
 */
#include "shell/LevelManagerController.h"

#include "city/LevelFlow.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "shell/SceneBasedLevelManager.h"
#include "shell/TemplateBasedLevelManager.h"
#include "support/EngineFixture.h"

namespace Harrowmint {
namespace {

class LevelManagerControllerTest : public Kiln::Testing::EngineFixture {
protected:
    // Builds the controller's object the way the city does: the manager first, all awake together.
    LevelManagerController& Build(LevelManagerBaseType type)
    {
        LevelManagerController* controller = nullptr;
        // The pointer is filled in inside the callback, but the objects wake only when the build
        // ends, so the caller gets a controller that has already made its choice.
        scene->Build([&] { controller = Orv::Wardhopper::BuildLevelManager(*scene, { type }).controller; });
        return *controller;
    }

    // An object put together by hand, with the managers a faulty scene might give it.
    LevelManagerController& BuildByHand(LevelManagerBaseType type, bool withTemplates, bool withScenes)
    {
        LevelManagerController* controller = nullptr;
        scene->Build([&] {
            Kiln::GameObject& object = Make("Level manager");
            if (withTemplates)
                object.AddComponent<TemplateBasedLevelManager>();
            if (withScenes)
                object.AddComponent<SceneBasedLevelManager>();
            controller = &object.AddComponent<LevelManagerController>();
            // Set inside the build callback, because the controller reads the type when it wakes;
            // a later change would come after the choice.
            controller->SetBaseType(type);
        });
        return *controller;
    }
};

TEST_F(LevelManagerControllerTest, KeepsExactlyTheChosenKind)
{
    // Both rounds use the same scene, so the second controller wakes beside the first and the
    // static type has to follow the newer one.
    for (LevelManagerBaseType type : { LevelManagerBaseType::Templates, LevelManagerBaseType::Scenes }) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type));
        LevelManagerController& controller = Build(type);
        Kiln::GameObject& object = controller.Object();
        EXPECT_EQ(LevelManagerController::BaseType(), type);
        if (type == LevelManagerBaseType::Scenes) {
            // Asserted, because a missing manager would make the running check at the end of the
            // loop go through a null pointer.
            ASSERT_NE(controller.SceneBasedLevelManager(), nullptr);
            EXPECT_EQ(controller.Current(), controller.SceneBasedLevelManager());
            EXPECT_EQ(controller.TemplateBasedLevelManager(), nullptr);
            // The other kind is absent from the object itself, not just from the controller,
            // because the city's builder did not add it.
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

// The controller adds and destroys nothing: the other kind stays where it is, unused, and a
// missing manager is named in an error line.
TEST_F(LevelManagerControllerTest, TakesOnlyWhatItsObjectCarries)
{
    // Both kinds are on the object and scenes are wanted. The controller hands out only the
    // scene-based one, and its accessor for the other returns null although that component is
    // still there and running.
    LevelManagerController& both = BuildByHand(LevelManagerBaseType::Scenes, true, true);
    Kiln::GameObject& object = both.Object();
    EXPECT_EQ(both.Current(), object.GetComponent<SceneBasedLevelManager>());
    EXPECT_EQ(both.TemplateBasedLevelManager(), nullptr);
    ASSERT_NE(object.GetComponent<TemplateBasedLevelManager>(), nullptr);
    EXPECT_TRUE(object.GetComponent<TemplateBasedLevelManager>()->IsRunning());
    // An unused extra manager is not worth an error; the log stays empty until one is missing.
    EXPECT_TRUE(log.Lines().empty());

    struct Case {
        LevelManagerBaseType type;
        bool withTemplates;
        bool withScenes;
        const char* missing;
    };
    // Two cases carry only the wrong kind and the last carries none. The wrong kind is never taken
    // as a substitute, so all three end without a current manager.
    for (const Case& c : { Case { LevelManagerBaseType::Templates, false, true, "TemplateBasedLevelManager" },
             Case { LevelManagerBaseType::Scenes, true, false, "SceneBasedLevelManager" },
             Case { LevelManagerBaseType::Scenes, false, false, "SceneBasedLevelManager" } }) {
        SCOPED_TRACE(c.missing);
        // Each case expects exactly one line, so the error from the case before must be gone.
        log.Clear();
        LevelManagerController& controller = BuildByHand(c.type, c.withTemplates, c.withScenes);
        EXPECT_EQ(controller.Current(), nullptr);
        // The type is recorded even though no manager was found for it.
        EXPECT_EQ(LevelManagerController::BaseType(), c.type);
        // Compares presence with what the case put on the object: nothing was added to make up for
        // the gap, and nothing was removed.
        EXPECT_EQ(controller.Object().GetComponent<TemplateBasedLevelManager>() != nullptr, c.withTemplates);
        EXPECT_EQ(controller.Object().GetComponent<SceneBasedLevelManager>() != nullptr, c.withScenes);
        // Asserted before the first line is read, since indexing an empty log would be invalid.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, Kiln::LogLevel::Error);
        EXPECT_TRUE(log.Contains(std::string("no ") + c.missing + " on the same object"));
    }
}

TEST_F(LevelManagerControllerTest, InitializeKeepsTheCurrentManager)
{
    LevelManagerController& controller = Build(LevelManagerBaseType::Templates);
    LevelManagerBase* current = controller.Current();
    // The choice has already been made by the time the build returns, so this call meets a
    // controller that has a manager and must leave it as it is.
    controller.Initialize();
    EXPECT_EQ(controller.Current(), current);
    EXPECT_EQ(controller.TemplateBasedLevelManager(), current);
}

// The type is static while other tests choose scenes, so this also requires that a choice made in
// one test does not carry over into the next.
TEST_F(LevelManagerControllerTest, BaseTypeIsTemplatesBeforeAnyControllerWoke)
{
    EXPECT_EQ(LevelManagerController::BaseType(), LevelManagerBaseType::Templates);
}

} // namespace
} // namespace Harrowmint
