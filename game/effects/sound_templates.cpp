/*
 * Walks the sound types in numeric order, looks each one's name up in the bank and turns each hit
 * into a child of the manager's object. It doesn't look for children made earlier, so a second
 * call on the same object adds another set.
 */
#include "game/effects/sound_templates.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/effects/sound_controller.h"
#include "game/effects/sound_type.h"

namespace rv {

int BuildSoundTemplates(eng::SceneObject& managerObject, const eng::SoundBank& bank) {
    int made = 0;
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<ESoundType>(i);
        const std::string name(SoundTypeName(type));
        const eng::SoundAsset* asset = bank.find(name);
        // With 72 types and 2 missing from the bank, the result is 70.
        if (!asset) {
            eng::log::warning("sound", "no authored sound for " + name + "; it stays silent");
            continue;
        }
        eng::SceneObject& child = managerObject.world().createObject(name, &managerObject);
        auto& source = child.addComponent<eng::AudioSource>();
        source.setClip(asset->clip);
        source.setVolume(asset->volume);
        source.setLoop(asset->loop);
        child.addComponent<SoundController>().SetSoundType(type);
        ++made;
    }
    return made;
}

}  // namespace rv
