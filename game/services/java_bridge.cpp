/*
 * Carries messages to the components of scene objects, either at once through SendBridgeMessage or
 * by way of a queue that Post fills. Deliver empties that queue in posting order and hands each
 * message to SendBridgeMessage. The mutex guards the queue alone.
 */
#include "game/services/java_bridge.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace rv {

bool SendBridgeMessage(eng::SceneObject& target, std::string_view method, const std::string& text) {
    // Every receiver gets the message, even after one has taken it: the call stands to the left of
    // the ||, so it is not short-circuited.
    bool taken = false;
    // By index: a receiver may add components while it handles the message.
    for (std::size_t i = 0; i < target.componentCount(); ++i)
        if (auto* receiver = dynamic_cast<BridgeMessageReceiver*>(target.componentAt(i)))
            taken = receiver->OnBridgeMessage(method, text) || taken;
    if (!taken) eng::log::warning("bridge", "nothing on " + target.name() + " takes the message " + std::string(method));
    return taken;
}

void PlatformBridge::Post(std::string objectName, std::string method, std::string text) {
    const std::lock_guard lock(_mutex);
    _queue.push_back({std::move(objectName), std::move(method), std::move(text)});
}

std::size_t PlatformBridge::Pending() const {
    const std::lock_guard lock(_mutex);
    return _queue.size();
}

PlatformBridge* PlatformBridge::of(const eng::World& world) { return world.system<PlatformBridge>(); }

std::shared_ptr<JavaBridge> PlatformBridge::JavaOf(const eng::World& world) {
    const PlatformBridge* bridge = of(world);
    return bridge ? bridge->Java() : nullptr;
}

void PlatformBridge::Deliver() {
    std::vector<Message> messages;
    {
        // Held for the swap only, so a handler may call Post without a deadlock; what it posts
        // waits for the next Deliver.
        const std::lock_guard lock(_mutex);
        messages.swap(_queue);
    }
    for (const Message& message : messages) {
        eng::SceneObject* target = world().findObject(message.objectName, true);
        if (target == nullptr) {
            eng::log::warning("bridge", "no scene object " + message.objectName + " for the message " + message.method);
            continue;
        }
        SendBridgeMessage(*target, message.method, message.text);
    }
}

}  // namespace rv
