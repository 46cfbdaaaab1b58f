// Transforms keep their world values between reads. What can go wrong is a kept value outliving
// what it was worked out from: a parent or grandparent set, a parent link changed, a subtree
// switched off and moved. Every check here compares with the pose worked out from scratch, bit
// for bit, because a headless run must give the same game whether a value was kept or not.
#include "support/EngineFixture.h"

#include "scene/GameObject.h"
#include "scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <random>
#include <vector>

namespace Kiln::Testing {
namespace {

// The world values from scratch, with the same operations in the same order as Transform uses.
glm::mat4 FreshMatrix(const Kiln::GameObject& o)
{
    const Kiln::Transform& t = o.Transform();
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation())
        * glm::scale(glm::mat4(1.0f), t.LocalScale());
    return o.Parent() ? FreshMatrix(*o.Parent()) * local : local;
}

Vector3 FreshPosition(const Kiln::GameObject& o)
{
    const Vector3& local = o.Transform().LocalPosition();
    return o.Parent() ? Vector3(FreshMatrix(*o.Parent()) * glm::vec4(local, 1.0f)) : local;
}

Quaternion FreshRotation(const Kiln::GameObject& o)
{
    const Quaternion& local = o.Transform().LocalRotation();
    return o.Parent() ? FreshRotation(*o.Parent()) * local : local;
}

Vector3 FreshScale(const Kiln::GameObject& o)
{
    const Vector3& local = o.Transform().LocalScale();
    return o.Parent() ? FreshScale(*o.Parent()) * local : local;
}

template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every world value of `o` as the transform gives it, against the fresh ones.
void ExpectFresh(const Kiln::GameObject& o)
{
    const Kiln::Transform& t = o.Transform();
    EXPECT_TRUE(SameBits(t.Position(), FreshPosition(o))) << o.Name() << " position";
    EXPECT_TRUE(SameBits(t.Rotation(), FreshRotation(o))) << o.Name() << " rotation";
    EXPECT_TRUE(SameBits(t.LossyScale(), FreshScale(o))) << o.Name() << " scale";
    EXPECT_TRUE(SameBits(t.LocalToWorld(), FreshMatrix(o))) << o.Name() << " matrix";
    const Vector3 probe { 0.5f, -2.0f, 3.0f };
    EXPECT_TRUE(SameBits(t.TransformPoint(probe), Vector3(FreshMatrix(o) * glm::vec4(probe, 1.0f))))
        << o.Name() << " point";
    EXPECT_TRUE(
        SameBits(t.InverseTransformPoint(probe), Vector3(glm::inverse(FreshMatrix(o)) * glm::vec4(probe, 1.0f))))
        << o.Name() << " inverse point";
}

class Transform : public EngineFixture {
protected:
    // root > middle > leaf, each offset, turned and scaled, every world value read once so that
    // all of them are kept before a test changes anything.
    Transform()
    {
        root.Transform().SetLocalPosition({ 1, 2, 3 });
        root.Transform().SetLocalRotation(Math::Euler(0, 30, 0));
        middle.Transform().SetLocalPosition({ 0, 0, 2 });
        middle.Transform().SetLocalRotation(Math::Euler(10, 0, 5));
        middle.Transform().SetLocalScale({ 2, 1, 1 });
        leaf.Transform().SetLocalPosition({ 1, 0, 0 });
        leaf.Transform().SetLocalRotation(Math::Euler(0, -45, 0));
        ReadAll();
    }

    void ReadAll()
    {
        for (Kiln::GameObject* o : { &root, &middle, &leaf, &other })
            ExpectFresh(*o);
    }

    Kiln::GameObject& root = Make("root");
    Kiln::GameObject& middle = Make("middle", &root);
    Kiln::GameObject& leaf = Make("leaf", &middle);
    Kiln::GameObject& other = Make("other");
};

TEST_F(Transform, DescendantsFollowEveryKindOfSetOnAnAncestor)
{
    const Vector3 before = leaf.Transform().Position();

    root.Transform().SetLocalPosition({ 4, 0, -1 });
    ExpectFresh(leaf);
    root.Transform().SetLocalRotation(Math::Euler(0, 120, 0));
    ExpectFresh(leaf);
    middle.Transform().SetPosition({ -3, 1, 7 });
    ExpectFresh(leaf);
    middle.Transform().SetRotation(Math::Euler(0, 0, 90));
    ExpectFresh(leaf);
    EXPECT_FALSE(SameBits(leaf.Transform().Position(), before));

    // Only one kind of value read in between: the others must not be left behind.
    (void)leaf.Transform().Rotation();
    root.Transform().SetLocalPosition({ 9, 9, 9 });
    ExpectFresh(leaf);
}

TEST_F(Transform, ChildThatReadOneKindOfValueFollowsARootNothingElseWasReadFrom)
{
    // Each world value reaches the root by its own road (rotations through rotations, scales
    // through scales): reading only one must still tie the child to the root's next set.
    using Read = void (*)(const Kiln::Transform&);
    const Read reads[] = {
        [](const Kiln::Transform& t) { (void)t.Forward(); },
        [](const Kiln::Transform& t) { (void)t.LossyScale(); },
        [](const Kiln::Transform& t) { (void)t.Position(); },
        [](const Kiln::Transform& t) {
            (void)t.InverseTransformPoint({ 1, 2, 3 });
        },
    };
    int kind = 0;
    for (Read read : reads) {
        SCOPED_TRACE(kind++);
        Kiln::GameObject& top = Make("top");
        Kiln::GameObject& child = Make("child", &top);
        child.Transform().SetLocalPosition({ 0, 0, 1 });
        read(child.Transform());
        top.Transform().SetLocalRotation(Math::Euler(0, 90, 0));
        top.Transform().SetLocalScale({ 2, 2, 2 });
        top.Transform().SetLocalPosition({ 5, 0, 0 });
        ExpectFresh(child);
    }
}

TEST_F(Transform, ScaleOfAnAncestorReachesPositionScaleAndPointsOfDescendants)
{
    root.Transform().SetLocalScale({ 3, 3, 3 });
    ExpectFresh(middle);
    ExpectFresh(leaf);
    middle.Transform().SetLocalScale({ 0.5f, 4, 1 });
    ExpectFresh(leaf);
    // A point taken into a scaled object and back lands where it was.
    const Vector3 world { 2, -1, 5 };
    const Vector3 back = leaf.Transform().TransformPoint(leaf.Transform().InverseTransformPoint(world));
    EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-4f);
}

TEST_F(Transform, ReparentedSubtreeFollowsItsNewParentAndNoLongerItsOldOne)
{
    other.Transform().SetLocalPosition({ 0, 10, 0 });
    other.Transform().SetLocalRotation(Math::Euler(0, 90, 0));
    ReadAll();

    // Local values kept: the world pose is the new parent's.
    middle.SetParent(&other, false);
    ExpectFresh(middle);
    ExpectFresh(leaf);
    root.Transform().SetLocalPosition({ 50, 0, 0 });
    ExpectFresh(leaf);
    other.Transform().SetLocalPosition({ 0, -10, 0 });
    ExpectFresh(leaf);

    // World pose kept across the move back, then the old parent moves again.
    const Vector3 at = leaf.Transform().Position();
    middle.SetParent(&root, true);
    EXPECT_NEAR(glm::distance(leaf.Transform().Position(), at), 0.0f, 1e-4f);
    ExpectFresh(leaf);
    root.Transform().SetLocalRotation(Math::Euler(0, 200, 0));
    ExpectFresh(leaf);

    // To the root and back under a parent.
    leaf.SetParent(nullptr, false);
    ExpectFresh(leaf);
    middle.Transform().SetLocalPosition({ 7, 7, 7 });
    ExpectFresh(leaf);
    leaf.SetParent(&middle, false);
    ExpectFresh(leaf);
}

TEST_F(Transform, ObjectsSwitchedOffFollowMovesMadeWhileTheyWereOff)
{
    middle.SetActive(false);
    root.Transform().SetLocalPosition({ -8, 0, 2 });
    middle.Transform().SetLocalRotation(Math::Euler(0, 60, 0));
    ExpectFresh(leaf);
    middle.SetActive(true);
    ExpectFresh(leaf);

    // Read while on, moved while off, read after switching back on.
    root.SetActive(false);
    root.Transform().SetLocalScale({ 2, 2, 2 });
    root.SetActive(true);
    ExpectFresh(middle);
    ExpectFresh(leaf);
}

TEST_F(Transform, ChangeCountCountsOwnSetsOnlyAndReadsCountNothing)
{
    const std::uint32_t leafCount = leaf.Transform().ChangeCount();
    const std::uint32_t middleCount = middle.Transform().ChangeCount();
    leaf.Transform().Watch();
    const std::uint64_t watched = Kiln::Transform::WatchedChanges();

    // Working out and keeping world values is no change.
    ReadAll();
    EXPECT_EQ(leaf.Transform().ChangeCount(), leafCount);
    EXPECT_EQ(Kiln::Transform::WatchedChanges(), watched);

    // A parent's set moves the leaf in the world, yet the leaf's own count stays: whoever keeps
    // a pose walks the chain and compares each link's count.
    middle.Transform().SetLocalPosition({ 3, 0, 0 });
    EXPECT_EQ(leaf.Transform().ChangeCount(), leafCount);
    EXPECT_EQ(middle.Transform().ChangeCount(), middleCount + 1);
    EXPECT_EQ(Kiln::Transform::WatchedChanges(), watched);

    // Each own set counts once, even when the value is the same.
    leaf.Transform().SetLocalPosition(leaf.Transform().LocalPosition());
    leaf.Transform().SetPosition({ 1, 1, 1 });
    leaf.Transform().SetRotation(Math::Identity());
    leaf.Transform().SetLocalScale({ 1, 1, 1 });
    EXPECT_EQ(leaf.Transform().ChangeCount(), leafCount + 4);
    EXPECT_EQ(Kiln::Transform::WatchedChanges(), watched + 4);

    // A new parent keeping local values sets nothing, but a watched chain has changed.
    leaf.SetParent(&other, false);
    EXPECT_EQ(leaf.Transform().ChangeCount(), leafCount + 4);
    EXPECT_EQ(Kiln::Transform::WatchedChanges(), watched + 5);
}

TEST_F(Transform, AnyMixOfSetsReparentsSwitchesAndReadsGivesTheFreshPose)
{
    std::vector<Kiln::GameObject*> objects { &root, &middle, &leaf, &other };
    for (int i = 0; i < 8; ++i)
        objects.push_back(&Make("extra" + std::to_string(i), objects[static_cast<std::size_t>(i) % objects.size()]));

    std::mt19937 random(20261224u);
    const auto pick
        = [&] { return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(random)]; };
    const auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const auto vector = [&](float lo, float hi) { return Vector3(number(lo, hi), number(lo, hi), number(lo, hi)); };
    const auto turn = [&] { return Math::Euler(vector(-180.0f, 180.0f)); };

    for (int step = 0; step < 4000; ++step) {
        Kiln::GameObject& o = *pick();
        Kiln::Transform& t = o.Transform();
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            t.SetLocalPosition(vector(-10.0f, 10.0f));
            break;
        case 1:
            t.SetLocalRotation(turn());
            break;
        case 2:
            t.SetLocalScale(vector(0.25f, 3.0f));
            break;
        case 3:
            t.SetPosition(vector(-20.0f, 20.0f));
            break;
        case 4:
            t.SetRotation(turn());
            break;
        case 5: {
            Kiln::GameObject* parent = number(0.0f, 1.0f) < 0.2f ? nullptr : pick();
            bool cycle = false;
            for (Kiln::GameObject* p = parent; p; p = p->Parent())
                cycle = cycle || p == &o;
            if (!cycle)
                o.SetParent(parent, number(0.0f, 1.0f) < 0.5f);
            break;
        }
        case 6:
            o.SetActive(!o.ActiveSelf());
            break;
        default:
            ExpectFresh(o);
            break;
        }
        // Scales and long chains drift the matrices: keep them tame.
        if (step % 500 == 499)
            for (Kiln::GameObject* each : objects)
                each->Transform().SetLocalScale({ 1, 1, 1 });
        if (HasFailure())
            FAIL() << "at step " << step;
    }
    for (Kiln::GameObject* o : objects)
        ExpectFresh(*o);
}

} // namespace
} // namespace Kiln::Testing
