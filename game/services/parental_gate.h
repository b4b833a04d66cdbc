#pragma once
// What the services need of the parental gate (the app's "ParentLock"
// screen): a callback for the right answer, and opening the gate.
#include "game/framework/function.h"

namespace rv {

class ParentalGate {
public:
    static constexpr const char* SCREEN_NAME = "ParentLock";
    virtual ~ParentalGate() = default;
    // Runs once, at the moment of a right answer; an empty one is ignored.
    virtual void SetAnswerCorrectlyCallback(Function<> callback) = 0;
    // Opens the gate with a new question (nothing while it is open).
    virtual void Ready() = 0;
};

}  // namespace rv
