#pragma once
// The seam between the game and the device's Java side, which drives the app
// stores' SDKs. A store bridge asks it for class handles by name, reads
// static fields, makes static calls and posts work to the device's UI
// thread; the Java side answers with messages addressed to a named scene
// object's method, which arrive on any thread and are delivered on the game
// thread once per frame.
//
// The desktop build has no Java side: PlatformBridge then holds no JavaBridge,
// every handle reads as none and the store bridges skip their Java calls. An
// Android port implements JavaBridge over the platform's native interface
// and installs it here; nothing else in the game changes.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace rv {

// A reference held on the Java side (a class or an object). Dropping the
// last copy releases it there.
class JavaObject {
public:
    virtual ~JavaObject() = default;
};
using JavaRef = std::shared_ptr<JavaObject>;

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // A class by its Java name ("com.example.Main"); none if unknown.
    virtual JavaRef FindClass(std::string_view name) = 0;
    // The class the engine's Java side runs the game from; its static field
    // "currentActivity" is the running activity.
    virtual JavaRef PlayerClass() = 0;
    virtual JavaRef GetStaticObjectField(const JavaRef& javaClass, std::string_view field) = 0;
    // A static method taking the given objects (or nothing) and returning nothing.
    virtual void CallStatic(const JavaRef& javaClass, std::string_view method, const std::vector<JavaRef>& args) = 0;
    // Runs `task` on the device's UI thread (the activity's runOnUiThread).
    virtual void RunOnUiThread(const JavaRef& activity, std::function<void()> task) = 0;
};

// A scene component that takes messages from the Java side by method name.
class BridgeMessageReceiver {
public:
    virtual ~BridgeMessageReceiver() = default;
    // False when this receiver has no method of that name.
    virtual bool OnBridgeMessage(std::string_view method, const std::string& text) = 0;
};

// Delivers a message at once to the receivers on `target`; false (with a log
// line) when none of them has the method.
bool SendBridgeMessage(eng::SceneObject& target, std::string_view method, const std::string& text);

// The world's Java side and its message queue.
class PlatformBridge : public eng::WorldSystem {
public:
    // None: the desktop, where there is no Java side.
    explicit PlatformBridge(std::shared_ptr<JavaBridge> java = nullptr) : _java(std::move(java)) {}

    // Shared so that work posted to the UI thread can keep it alive.
    const std::shared_ptr<JavaBridge>& Java() const { return _java; }

    // From any thread: a message for the method `method` of the scene object
    // named `objectName`, delivered on the game thread at the next frame.
    void Post(std::string objectName, std::string method, std::string text);
    std::size_t Pending() const;

    // The world's bridge; none when not installed.
    static PlatformBridge* of(const eng::World& world);
    // The world's Java side; none on the desktop or without a bridge.
    static std::shared_ptr<JavaBridge> JavaOf(const eng::World& world);

    void onFrameStart() override { Deliver(); }

private:
    struct Message {
        std::string objectName, method, text;
    };
    void Deliver();

    std::shared_ptr<JavaBridge> _java;
    mutable std::mutex _mutex;
    std::vector<Message> _queue;
};

}  // namespace rv
