// What contact events hand over (the other collider, its body, ours, the points and normals),
// through real Bullet contacts.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Kiln;
using namespace Kiln::Testing;

namespace {

// Each test builds its objects, lets the engine run real frames, and only then reads the
// ContactLog of each object. The log keeps its own copy of the Collision in every entry, so points
// and normals can be checked after the event has passed. Both sides of a contact are logged
// separately, which lets the tests compare them: the normal points from the other collider toward
// the listener, so the two sides see opposite signs.
class CollisionTest : public PhysicsFixture { };

TEST_F(CollisionTest, BodyStandingOnTheGroundReportsAnUpNormal)
{
    GameObject& ground = Ground();
    GameObject& crate = Make("crate");
    crate.Transform().SetPosition({ 0, 1.0f, 0 });
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<ContactLog>();

    // The crate's underside starts 0.5 m up and lands after about 0.32 s, which leaves some 1.7 s,
    // or about 84 steps of 0.02 s, at rest.
    RunSeconds(2.0f);

    EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.02f);
    const ContactLog& log = ContactsOf(crate);
    EXPECT_EQ(log.Count(ContactLog::Entry::Enter), 1);
    EXPECT_EQ(log.Count(ContactLog::Entry::Exit), 0);
    // Stay on every step after the first while it rests: at least 1.5 s worth.
    EXPECT_GE(log.Count(ContactLog::Entry::Stay), 70);
    // Last points into the log's vector, so the pointer is good only until more frames add
    // entries.
    const ContactLog::Entry* stay = log.Last(ContactLog::Entry::Stay);
    ASSERT_NE(stay, nullptr);
    EXPECT_EQ(stay->other, "ground");
    // Ground() adds a collider but no Rigidbody, so there is no body to name.
    EXPECT_EQ(stay->collision.rigidbody, nullptr);
    EXPECT_EQ(stay->collision.thisCollider, crate.GetComponent<Collider>());
    ASSERT_GE(stay->collision.contactCount, 1);
    for (int i = 0; i < stay->collision.contactCount; ++i) {
        const ContactPoint& p = stay->collision.Contact(i);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
        EXPECT_LT(p.separation, 0.01f);
    }

    // The ground hears the same contact from its side: normal down, the crate's body named.
    const ContactLog::Entry* groundSide = ContactsOf(ground).Last(ContactLog::Entry::Stay);
    ASSERT_NE(groundSide, nullptr);
    EXPECT_EQ(groundSide->other, "crate");
    EXPECT_EQ(groundSide->collision.rigidbody, &BodyOf(crate));
    ASSERT_GE(groundSide->collision.contactCount, 1);
    EXPECT_NEAR(groundSide->collision.Contact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(CollisionTest, LiftingABodyOffTheGroundEndsTheContactOnce)
{
    Ground();
    GameObject& crate = Make("crate");
    crate.Transform().SetPosition({ 0, 0.5f, 0 });
    // Without gravity only SetPosition moves the crate, so it starts just touching and later stays
    // up at y = 3.
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<ContactLog>();
    RunFrames(10);
    ASSERT_EQ(ContactsOf(crate).Count(ContactLog::Entry::Enter), 1);

    crate.Transform().SetPosition({ 0, 3, 0 });
    RunFrames(10);
    EXPECT_EQ(ContactsOf(crate).Count(ContactLog::Entry::Exit), 1);
    // An Exit carries no points, so Contact(0) has nothing to give there.
    EXPECT_EQ(ContactsOf(crate).Last(ContactLog::Entry::Exit)->collision.contactCount, 0);
    // No Stay may follow the Exit.
    EXPECT_EQ(ContactsOf(crate).entries.back().kind, ContactLog::Entry::Exit);
    EXPECT_EQ(engine.Physics().TouchingPairCount(), 0u);
}

TEST_F(CollisionTest, TwoBodiesTouchingReportEachOther)
{
    GameObject& left = Make("left");
    left.Transform().SetPosition({ -1, 0, 0 });
    auto& leftBody = left.AddComponent<Rigidbody>();
    leftBody.SetUseGravity(false);
    left.AddComponent<SphereCollider>();
    left.AddComponent<ContactLog>();
    GameObject& right = Make("right");
    right.Transform().SetPosition({ 1, 0, 0 });
    right.AddComponent<Rigidbody>().SetUseGravity(false);
    right.AddComponent<BoxCollider>();
    right.AddComponent<ContactLog>();
    // The centres start 2 m apart and close at 1 m/s, so they would be 0.5 m apart after 1.5 s if
    // nothing touched.
    leftBody.SetVelocity({ 1, 0, 0 });

    RunSeconds(1.5f);

    // Enter keeps the points of the first touch, whatever the bodies do after the hit.
    const ContactLog::Entry* leftSide = ContactsOf(left).Last(ContactLog::Entry::Enter);
    const ContactLog::Entry* rightSide = ContactsOf(right).Last(ContactLog::Entry::Enter);
    ASSERT_NE(leftSide, nullptr);
    ASSERT_NE(rightSide, nullptr);
    EXPECT_EQ(leftSide->other, "right");
    EXPECT_EQ(leftSide->collision.rigidbody, right.GetComponent<Rigidbody>());
    EXPECT_NEAR(leftSide->collision.Contact(0).normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(rightSide->other, "left");
    EXPECT_NEAR(rightSide->collision.Contact(0).normal.x, 1.0f, 1e-3f);
}

} // namespace
