/*
 * Follows a callback through three situations: bound to a component in a world, wrapped around a
 * plain callable, and empty. Binding goes through eng::bind, which ties a member function or a
 * lambda to the component, so the callback can tell later whether its owner is still there. The
 * components count their calls, and the tests read these counters, or the callback's owner state,
 * to see what got through.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

struct Counter : eng::Component {
    int calls = 0;
    int total = 0;
    void Tick() { ++calls; }
    void Add(int amount) { total += amount; }
};

TEST(Callback, BoundCallbacksRunWhileTheirOwnerLivesAndAreSkippedAfter) {
    eng::World world;
    eng::SceneObject& object = world.createObject("Owner");
    Counter& counter = object.addComponent<Counter>();

    const eng::Callback<> method = eng::bind(counter, &Counter::Tick);
    // The lambda gets its owner as first argument, so it captures nothing; 5 arrives doubled,
    // hence the total of 10.
    const eng::Callback<int> lambda = eng::bind(counter, [](Counter& self, int amount) { self.Add(amount * 2); });
    EXPECT_TRUE(method.owner().bound());
    method();
    lambda(5);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.total, 10);

    // The component is freed here, so the counter reference dangles and only the callbacks are
    // asked from now on.
    world.destroyImmediate(object);
    EXPECT_TRUE(method.owner().gone());
    EXPECT_FALSE(method.callable());
    method();  // must not touch the freed component
    lambda(5);
}

TEST(Callback, PlainCallablesHaveNoOwnerAndEmptyOnesCallNothing) {
    int calls = 0;
    const eng::Callback<> plain = [&calls] { ++calls; };
    plain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(plain.owner().bound());

    EXPECT_FALSE(eng::Callback<>());
    EXPECT_FALSE(eng::Callback<>(nullptr));
    EXPECT_FALSE(eng::Callback<>(std::function<void()>{})) << "an empty function makes an empty callback";
    eng::Callback<>()();
}

struct BindsTooEarly : eng::Component {
    // This initializer runs inside the constructor, before addComponent can attach the component,
    // so bind logs an error and the callback calls nothing.
    eng::Callback<> early = eng::bind(*this, &BindsTooEarly::Tick);  // before it is attached
    int calls = 0;
    void Tick() { ++calls; }
};

TEST(Callback, BindingAComponentBeforeItIsAttachedIsAnError) {
    eng::World world;
    eng::LogCapture capture;
    BindsTooEarly& early = world.createObject("Early").addComponent<BindsTooEarly>();
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "not attached yet"));
    early.early();
    EXPECT_EQ(early.calls, 0);
}

}  // namespace
