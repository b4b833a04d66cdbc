#pragma once
// A particle system on a scene object. Its look comes from a description,
// either named (`effect`, a file under the content folder, read once through
// the world's ParticleWorldSystem) or set directly in `desc`. Systems on
// descendant objects are its children: play and stop reach them by default.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/particles/particle_simulator.h"

namespace eng {

class ParticleSystem : public Component {
public:
    static constexpr std::string_view typeName = "ParticleSystem";
    static void describe(FieldList& fields);

    // Authored: the description's name ("particles/digg" reads
    // content/particles/digg.json); empty means `desc` as it stands.
    std::string effect;
    ParticleSystemDesc desc;

    // Plays this system and, with children, every active child system. A
    // system that already plays carries on.
    void play(bool withChildren = true);
    // Ends emission; particles already out live their lifetime.
    void stop(bool withChildren = true);
    // Ends emission and removes every particle at once.
    void stopAndClear(bool withChildren = true);

    // From play() until stop(); a system that ends by itself plays until its
    // cycle is over and its last particle has died. With children, true while
    // any active child system plays.
    bool isPlaying(bool withChildren = true) const;
    // Emitting or showing particles.
    bool isAlive(bool withChildren = true) const;

    bool loop() const { return simulator().desc().loop; }
    // Start colour of particles born from now on.
    Color startColor() const { return simulator().startColor(); }
    void setStartColor(Color color) { runner().setStartColor(color); }

    // Replaces the description; particles already out are dropped.
    void setDescription(ParticleSystemDesc description);

    const ParticleSimulator& simulator() const { return runner(); }
    std::span<const Particle> particles() const { return simulator().particles(); }

    // One step of `dt` seconds, by the world system.
    void simulate(float dt);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Built on first use from the description as it then stands.
    ParticleSimulator& runner() const;
    std::vector<ParticleSystem*> family(bool withChildren) const;

    mutable std::unique_ptr<ParticleSimulator> simulator_;
};

}  // namespace eng
