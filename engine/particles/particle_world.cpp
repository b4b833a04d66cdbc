/*
 * Keeps the list of enrolled particle systems, steps them after the late updates and caches named
 * effects. Components enrol and withdraw themselves as they are enabled and disabled; onAttached()
 * picks up those enabled earlier. The list holds Refs, and those that have become empty are purged
 * before each round of steps.
 */
#include "engine/particles/particle_world.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/particles/particle_desc_reader.h"
#include "engine/particles/particle_system.h"

namespace eng {

namespace {

constexpr const char* kCategory = "particles";

// Effect names are content paths below the content folder, never above it.
bool isContentName(std::string_view name) {
    // The root name is tested separately because a Windows path such as "C:x" has one without
    // being absolute. Whole parts are compared, so "a..b" passes while "a/../b" is refused.
    std::filesystem::path path(name);
    if (name.empty() || path.is_absolute() || path.has_root_name()) return false;
    return std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

std::optional<ParticleSystemDesc> readEffect(const std::filesystem::path& root, std::string_view name) {
    if (!isContentName(name)) {
        log::error(kCategory, "effect name \"" + std::string(name) + "\" is not a path inside the content folder");
        return std::nullopt;
    }
    // Appended as text, so a dot within the name survives: "a.b" reads "a.b.json".
    std::filesystem::path file = root / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error(kCategory, file.string() + ": particle effect not found");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseParticleDesc(text.str(), file.string());
}

}  // namespace

ParticleWorldSystem::ParticleWorldSystem(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {}

// Failures are cached as empty entries, so a bad name is read and logged once and afterwards just
// returns null. Entries are never erased and map nodes don't move, so returned pointers hold as
// long as this system does.
const ParticleSystemDesc* ParticleWorldSystem::findEffect(std::string_view name) {
    auto found = effects_.find(name);
    if (found == effects_.end()) found = effects_.emplace(std::string(name), readEffect(contentRoot_, name)).first;
    return found->second ? &*found->second : nullptr;
}

void ParticleWorldSystem::onAttached() {
    // Systems enabled before this service existed.
    for (SceneObject* root : world().roots()) {
        for (ParticleSystem* system : root->componentsInChildren<ParticleSystem>()) {
            if (system->isActiveAndEnabled()) enroll(*system);
        }
    }
}

void ParticleWorldSystem::enroll(ParticleSystem& system) {
    Ref<ParticleSystem> ref(system);
    // The search makes enrolling twice harmless; a duplicate entry would be stepped twice a frame.
    if (std::find(systems_.begin(), systems_.end(), ref) == systems_.end()) systems_.push_back(ref);
}

void ParticleWorldSystem::withdraw(ParticleSystem& system) {
    std::erase(systems_, Ref<ParticleSystem>(system));
}

void ParticleWorldSystem::onAfterLateUpdate() {
    std::erase_if(systems_, [](const Ref<ParticleSystem>& system) { return !system; });
    float dt = world().time().deltaTime();
    for (const Ref<ParticleSystem>& system : systems_) {
        // Listed systems that are not active and enabled are skipped, not removed.
        if (system && system->isActiveAndEnabled()) system->simulate(dt);
    }
}

}  // namespace eng
