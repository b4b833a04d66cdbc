/*
 * Numbers the listed relics by their position and looks them up by that number.
 */
#include "game/data/cultural_relic_center.h"

#include "engine/core/log.h"

namespace rv {

void CulturalRelicCenter::describe(eng::FieldList& fields) { fields.add("_culturalRelics", &CulturalRelicCenter::_culturalRelics); }

void CulturalRelicCenter::Init() {
    for (int i = 0; i < GetCulturalRelicsCount(); ++i) {
        // An empty entry still uses up its number: with nothing at 1, the relics at 0 and 2 keep
        // ids 0 and 2.
        if (CulturalRelic* relic = _culturalRelics[static_cast<std::size_t>(i)].get()) {
            relic->Init(i);
        } else {
            // Later ids stay where they are: the save file refers to them.
            eng::log::warning("relics", "relic list entry " + std::to_string(i) + " refers to no relic");
        }
    }
}

CulturalRelic* CulturalRelicCenter::GetCulturalRelic(int index) const {
    if (index < 0 || index >= GetCulturalRelicsCount()) return nullptr;
    return _culturalRelics[static_cast<std::size_t>(index)].get();
}

}  // namespace rv
