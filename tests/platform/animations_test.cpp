// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/component.h"
#include "support/headless_fixture.h"

using platform::Vector3;

class AnimationsTest : public HeadlessTest {
  protected:
    // All objects get the same name, so tests tell them apart by the returned pointer.
    platform::GameObject* Object(Vector3 at = {}) {
        platform::GameObject* o = scene().CreateObject("thing");
        o->SetPosition(at);
        return o;
    }
    platform::Animations& animations() { return runtime().animations(); }
};

TEST_F(AnimationsTest, move_arrivesAfterDelayPlusDistanceOverSpeed_linearInBetween) {
    struct Case {
        Vector3 from, to;
        float speed, delay;
    };
    const Case cases[] = {
        {{0, 0, 0}, {9, 0, 0}, 90, 0},  // 0.1 s flight
        {{4.2f, 2.66f, -6.7f}, {-5.4f, 0.925f, -0.01f}, 150, 0.25f},
        {{1, 1, 0}, {1, -2, 0}, 30, 1},  // 0.1 s flight after a second
    };
    for (const Case& c : cases) {
        platform::GameObject* o = Object(c.from);
        animations().MoveTo(o, c.to, c.speed, c.delay);
        // Speed is in units per second. The second case covers about 11.83 units at 150, a flight
        // of about 0.079 s after its 0.25 s delay.
        const float flight = Vector3::Distance(c.from, c.to) / c.speed;
        const float dt = 0.001f;
        // Runs on through the three loops below, so it is the total time this move has been given.
        float t = 0;
        // Still waiting just before the delay ends.
        for (; t + dt < c.delay - dt; t += dt) runtime().Frame(dt);
        // With a delay of 0 the loop above makes no pass, and this checks that MoveTo itself does
        // not shift the object.
        EXPECT_EQ(o->position(), c.from);
        // Halfway through the flight it is halfway there.
        for (; t + dt <= c.delay + flight / 2; t += dt) runtime().Frame(dt);
        // Taken from the time really run, not from an ideal 0.5, since whole frames seldom end
        // exactly at the midpoint.
        const float progress = (t - c.delay) / flight;
        const Vector3 expected = c.from + (c.to - c.from) * progress;
        EXPECT_NEAR(o->position().x, expected.x, 0.02f);
        EXPECT_NEAR(o->position().y, expected.y, 0.02f);
        EXPECT_EQ(animations().CountOn(o), 1);
        // Arrived, exactly, once the flight time is over.
        for (; t <= c.delay + flight + 2 * dt; t += dt) runtime().Frame(dt);
        // Compared without a tolerance: the last step must land on the target, not merely near it.
        // The loop's extra frames absorb rounding in t.
        EXPECT_EQ(o->position(), c.to);
        EXPECT_EQ(animations().CountOn(o), 0);
    }
}

TEST_F(AnimationsTest, pulse_goesToTargetAndBackEndlessly) {
    platform::GameObject* o = Object();
    // The duration is one way: full size after 0.5 s, back to the start after 1 s.
    animations().ScalePingPong(o, {1.08f, 1.08f, 1}, 0.5f);
    backend->RunSeconds(0.5f, 0.01f);
    EXPECT_NEAR(o->localScale().x, 1.08f, 1e-3f);
    backend->RunSeconds(0.5f, 0.01f);
    EXPECT_NEAR(o->localScale().x, 1.0f, 1e-3f);
    backend->RunSeconds(60.f, 0.05f);
    EXPECT_EQ(animations().Count(), 1);
    // Settle cannot succeed while a pulse runs, because a pulse has no end.
    EXPECT_FALSE(backend->Settle(1.f));
}

TEST_F(AnimationsTest, stopOneAndStopAll_leaveObjectsWhereTheyStand) {
    platform::GameObject* a = Object();
    platform::GameObject* b = Object();
    animations().MoveTo(a, {10, 0, 0}, 1, 0);
    animations().MoveTo(b, {10, 0, 0}, 1, 0);
    animations().ScalePingPong(b, {2, 2, 1}, 0.5f);
    // One move on a, plus a move and a pulse on b: different kinds of animation can share an
    // object.
    EXPECT_EQ(animations().Count(), 3);
    backend->RunSeconds(1.f, 0.1f);
    animations().Stop(a);
    EXPECT_EQ(animations().Count(), 2);
    const Vector3 stoppedAt = a->position();
    // One second at speed 1 gives x = 1; the tolerance is a little more than one 0.1 s frame.
    EXPECT_NEAR(stoppedAt.x, 1.f, 0.11f);
    backend->RunSeconds(1.f, 0.1f);
    EXPECT_EQ(a->position(), stoppedAt);
    animations().StopAll();
    EXPECT_EQ(animations().Count(), 0);
    const Vector3 bAt = b->position();
    backend->RunSeconds(1.f);
    EXPECT_EQ(b->position(), bAt);
}

TEST_F(AnimationsTest, newMoveReplacesTheOldOne_andDestroyedObjectsEndTheirs) {
    platform::GameObject* o = Object();
    animations().MoveTo(o, {10, 0, 0}, 100, 0);
    animations().MoveTo(o, {0, 5, 0}, 100, 0);
    // A second move on the same object takes the place of the first, so the count stays at 1.
    EXPECT_EQ(animations().Count(), 1);
    backend->Settle();
    EXPECT_EQ(o->position(), Vector3(0, 5, 0));
    // From (0, 5, 0) this takes about 4.7 s, so the count of 0 after one step comes from the
    // destruction, not from arrival.
    animations().MoveTo(o, {3, 3, 3}, 1, 0);
    scene().Destroy(o);
    backend->Step();
    EXPECT_EQ(animations().Count(), 0);
}

namespace {
// Waits on real time, so a time scale of 0 does not hold it up. The deadline is fixed on
// construction, not when the routine is first polled.
class RealTimeWait : public platform::WaitCondition {
  public:
    explicit RealTimeWait(double seconds) : until_(platform::Runtime::Get().realTime() + seconds) {}
    bool KeepWaiting() override { return platform::Runtime::Get().realTime() < until_; }

  private:
    double until_;
};
// Adds nothing of its own: routines are started through a component, and these tests need one to
// tie them to an object.
class RoutineOwner : public platform::Component {};
}  // namespace

TEST_F(AnimationsTest, timeScaleZero_freezesAnimationsAndScaledClock_realTimeGoesOn) {
    platform::GameObject* o = Object();
    animations().MoveTo(o, {10, 0, 0}, 1, 0);
    auto* owner = o->AddComponent<RoutineOwner>();
    int resumed = 0;
    runtime().SetTimeScale(0);
    // Due at 0.1 s: five frames reach 0.075 s and eight reach 0.12 s, so it resumes within the
    // second batch.
    owner->StartRoutine(std::make_unique<RealTimeWait>(0.1), [&] { ++resumed; });
    const double scaledBefore = runtime().scaledTime();
    backend->Steps(5, 0.015f);  // 0.075 s of real time
    EXPECT_EQ(resumed, 0);
    backend->Steps(3, 0.015f);  // past 0.1 s
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(o->position(), Vector3(0, 0, 0));
    EXPECT_DOUBLE_EQ(runtime().scaledTime(), scaledBefore);
    EXPECT_NEAR(runtime().realTime(), 8 * 0.015, 1e-6);
    // The frozen move is still registered, so it can go on when the scale returns to 1.
    EXPECT_EQ(animations().Count(), 1);

    runtime().SetTimeScale(1);
    backend->RunSeconds(1.f, 0.01f);
    // The move resumes from its start without catching up on the frozen 0.12 s: one second at
    // speed 1 gives x = 1.
    EXPECT_NEAR(o->position().x, 1.f, 0.02f);
    EXPECT_NEAR(runtime().scaledTime(), 1.0, 1e-3);
}

TEST_F(AnimationsTest, routineOfDestroyedObject_neverResumes) {
    platform::GameObject* o = Object();
    auto* owner = o->AddComponent<RoutineOwner>();
    bool resumed = false;
    owner->StartRoutine(std::make_unique<RealTimeWait>(0.05), [&] { resumed = true; });
    EXPECT_EQ(runtime().routineCount(), 1);
    scene().Destroy(o);
    // Runs well past the 0.05 s deadline, so a routine that outlived its object would have resumed
    // by now.
    backend->RunSeconds(0.2f);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(runtime().routineCount(), 0);
}
