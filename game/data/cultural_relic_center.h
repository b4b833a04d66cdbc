#pragma once
// The catalogue of relics, authored in the order of the levels. A relic's
// position in the list is its id, which the save file stores: the order must
// not change between versions of the content.
#include <vector>

#include "engine/core/ref.h"
#include "game/data/cultural_relic.h"
#include "game/framework/mono_singleton.h"

namespace rv {

class CulturalRelicCenter : public MonoSingleton<CulturalRelicCenter> {
public:
    static constexpr std::string_view typeName = "CulturalRelicCenter";
    static void describe(eng::FieldList& fields);

    // Numbers the relics: the one at position i gets id i.
    void Init();
    int GetCulturalRelicsCount() const { return static_cast<int>(_culturalRelics.size()); }
    // The relic at `index`; none outside the list (or when it was destroyed).
    CulturalRelic* GetCulturalRelic(int index) const;

    // For authoring and tests; the content loader sets the field by name.
    void SetCulturalRelics(std::vector<eng::Ref<CulturalRelic>> relics) { _culturalRelics = std::move(relics); }

private:
    std::vector<eng::Ref<CulturalRelic>> _culturalRelics;
};

}  // namespace rv
