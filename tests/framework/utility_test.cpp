/*
 * Checks small framework helpers one by one: comparable callables, events, the singleton, math
 * functions, logged assertions and a dictionary filled from pairs. Events rest on the callables: a
 * listener is removed by passing a newly built Function that equals the one added, so equality by
 * receiver and method is what makes removal work. The assertion test reads its results from a log
 * capture, while the callable and event tests look at what their receivers recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "game/framework/assertion.h"
#include "game/framework/event.h"
#include "game/framework/function.h"
#include "game/framework/math_utility.h"
#include "game/framework/serializable_enum_dict.h"
#include "game/framework/singleton.h"

namespace rv {
namespace {

struct Receiver {
    std::string seen;
    void OnBack() { seen += "back;"; }
    void Peek() const {}
    void OnOther() { seen += "other;"; }
    void OnPick(int level) { seen += "pick" + std::to_string(level) + ";"; }
};

struct DerivedReceiver : Receiver {};

int freeCalls = 0;
void countFree() { ++freeCalls; }

TEST(Function, EqualByReceiverAndMethod) {
    Receiver a, b;
    EXPECT_EQ(Function<>(&a, &Receiver::OnBack), Function<>(&a, &Receiver::OnBack));
    EXPECT_NE(Function<>(&a, &Receiver::OnBack), Function<>(&b, &Receiver::OnBack));
    EXPECT_NE(Function<>(&a, &Receiver::OnBack), Function<>(&a, &Receiver::OnOther));
    EXPECT_NE(Function<>(&a, &Receiver::OnBack), Function<>());
    EXPECT_EQ(Function<>(), Function<>(nullptr));
    EXPECT_EQ(Function<>(&countFree), Function<>(&countFree));

    DerivedReceiver d;
    // The derived pointer is converted to its Receiver base, so both sides hold the same receiver.
    EXPECT_EQ(Function<>(&d, &Receiver::OnBack), Function<>(static_cast<Receiver*>(&d), &Receiver::OnBack));
    const Receiver& constA = a;
    EXPECT_EQ(Function<>(&constA, &Receiver::Peek), Function<>(&a, &Receiver::Peek));

    // A lambda offers no receiver and method to compare, so the result equals its own copies but
    // not the result of another Of call.
    auto lambda = Function<>::Of([] {});
    EXPECT_EQ(lambda, Function<>(lambda));
    EXPECT_NE(lambda, Function<>::Of([] {}));
}

TEST(Function, CallsTheBoundMethodAndEmptyCallsNothing) {
    Receiver a;
    Function<int> pick(&a, &Receiver::OnPick);
    pick(3);
    Function<>(&a, &Receiver::OnBack)();
    Function<>()();
    Function<int>(static_cast<Receiver*>(nullptr), &Receiver::OnPick)(9);  // no receiver: empty
    EXPECT_EQ(a.seen, "pick3;back;");
    Function<> callFree(&countFree);
    callFree();
    // The counter is shared by the whole file, but the equality test above only takes countFree's
    // address and never calls it.
    EXPECT_EQ(freeCalls, 1);
    EXPECT_FALSE(Function<>());
    EXPECT_TRUE(pick);
}

struct Listener {
    Event<int>* event = nullptr;
    int sum = 0;
    void Add(int v) { sum += v; }
    void AddOnce(int v) {
        sum += v;
        // This runs while Invoke is still going through the listeners, so Remove has to work in
        // the middle of a raise.
        event->Remove(Function<int>(this, &Listener::AddOnce));
    }
};

TEST(Event, RaisesListenersInOrderAndRemovesByEquality) {
    Event<int> changed;
    Listener a{&changed}, b{&changed};
    changed.Add(Function<int>(&a, &Listener::Add));
    changed.Add(Function<int>(&b, &Listener::AddOnce));
    changed.Add(Function<int>());  // an empty listener is not kept
    changed.Invoke(2);
    changed.Invoke(3);  // b left while the first raise ran
    EXPECT_EQ(a.sum, 5);
    EXPECT_EQ(b.sum, 2);
    // b has already removed itself and the empty listener was not kept, so taking a away leaves
    // nothing.
    changed.Remove(Function<int>(&a, &Listener::Add));
    EXPECT_TRUE(changed.Empty());
}

struct Counter : Singleton<Counter> {
    int value = 0;
};

TEST(Singleton, OneInstanceMadeOnFirstUse) {
    Counter::Instance().value = 7;
    EXPECT_EQ(&Counter::Instance(), &Singleton<Counter>::Instance());
    EXPECT_EQ(Counter::Instance().value, 7);
}

TEST(MathUtility, DistanceLine) {
    const eng::Vec3 a{0, 0, 0}, b{10, 0, 0};
    struct Case {
        eng::Vec3 c;
        float distance;
    };
    // The segment covers x from 0 to 10. The point (15, 4, 0) lies past b, so the result is
    // sqrt(5*5 + 4*4), about 6.4, and not the 4 that an endless line would give.
    const Case cases[] = {
        {{15, 4, 0}, std::sqrt(25.0f + 16.0f)},  // beyond b: distance to b
        {{-3, 4, 0}, 5},                         // before a: distance to a
        {{5, 3, 0}, 3},                          // beside the middle: perpendicular
        {{10, 0, 2}, 2},                         // off the end point
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MathUtility::DistanceLine(a, b, c.c), c.distance);
    EXPECT_FLOAT_EQ(MathUtility::DistanceLine(a, a, {3, 4, 0}), 5) << "a zero-length segment is a point";
}

TEST(MathUtility, FmodMaxMin) {
    EXPECT_FLOAT_EQ(MathUtility::fmod(7, 3), 1);
    EXPECT_FLOAT_EQ(MathUtility::fmod(2, 3), 2);
    EXPECT_FLOAT_EQ(MathUtility::fmod(-1, 3), -1) << "below b it is returned as it is";
    EXPECT_FLOAT_EQ(MathUtility::fmod(6, 3), 0);
    EXPECT_FLOAT_EQ(MathUtility::Max(1, 5, 3), 5);
    EXPECT_FLOAT_EQ(MathUtility::Min(4, 2, 8, -1, 6, 7, 9, 3), -1);
    EXPECT_FLOAT_EQ(MathUtility::Max(1, 2, 3, 4, 5, 6, 7, 8), 8);
    // -0 and +0 compare equal: Max keeps the first, Min the second.
    EXPECT_TRUE(std::signbit(MathUtility::Max(-0.0f, 0.0f)));
    EXPECT_FALSE(std::signbit(MathUtility::Min(-0.0f, 0.0f)));
}

TEST(Assert, ReportsOnlyFailedChecks) {
    eng::LogCapture capture;
    Assert::Check(true, "fine");
    // The optional third argument appears in parentheses after the message. Trace logs a warning,
    // so the error count stays at 1.
    Assert::Check(false, "broken piece", "Piece01");
    Assert::Trace("just so you know");
    EXPECT_EQ(capture.count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.contains(eng::LogLevel::Error, "broken piece (Piece01)"));
    EXPECT_TRUE(capture.contains(eng::LogLevel::Warning, "just so you know"));
}

enum class EColour { Red, Green, Unknown = 268435455 };

TEST(SerializableEnumDict, FillsFromPairsLaterPairsWin) {
    SerializableEnumDict<EColour, int> dict;
    const IDictPair<EColour, int> pairs[] = {{EColour::Red, 1}, {EColour::Green, 2}, {EColour::Red, 3}};
    dict.FillDict(pairs);
    // Three pairs but two keys: the second Red overwrites 1 with 3 instead of adding an entry.
    EXPECT_EQ(dict.Dict().size(), 2u);
    EXPECT_EQ(dict.Dict().at(EColour::Red), 3);
}

}  // namespace
}  // namespace rv
