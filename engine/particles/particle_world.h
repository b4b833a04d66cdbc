#pragma once
// Steps every enabled particle system on an active object once per frame,
// after the late updates, and reads named particle descriptions from the
// content folder (once per name).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world_system.h"
#include "engine/particles/particle_system_desc.h"

namespace eng {

class ParticleSystem;

class ParticleWorldSystem : public WorldSystem {
public:
    // `contentRoot` holds the named descriptions ("particles/digg" is
    // contentRoot/particles/digg.json).
    explicit ParticleWorldSystem(std::filesystem::path contentRoot = {});

    // The named description; nothing (and one error line per name) when it
    // is missing or unreadable.
    const ParticleSystemDesc* findEffect(std::string_view name);

    std::size_t runningSystemCount() const { return systems_.size(); }

    void onAttached() override;
    void onAfterLateUpdate() override;

private:
    friend class ParticleSystem;
    void enroll(ParticleSystem& system);
    void withdraw(ParticleSystem& system);

    std::filesystem::path contentRoot_;
    std::map<std::string, std::optional<ParticleSystemDesc>, std::less<>> effects_;
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace eng
