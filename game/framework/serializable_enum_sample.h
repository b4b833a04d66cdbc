#pragma once
// A small example of an enum-keyed table authored as pairs: keys are written
// as enumeration names (any letter case), values are objects of the scene.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/framework/serializable_enum_dict.h"

namespace rv {

enum class ESample { Enum1 = 0, Enum2 = 1, Enum3 = 2, Unknown = 268435455 };

struct SamplePair {
    std::string keyName;
    eng::Ref<eng::SceneObject> val;
};

class SamplePairDict : public SerializableEnumDict<ESample, eng::Ref<eng::SceneObject>> {
public:
    std::vector<SamplePair> items;
    // Fills the table from `items`; a key that names no member is logged and skipped.
    void InitDict();
};

// Fills its table when created and logs one "key => value" line per entry.
class SerializableEnum : public eng::Component {
public:
    static constexpr std::string_view typeName = "SerializableEnum";
    static void describe(eng::FieldList& f);

    SamplePairDict _dict;

protected:
    void awake() override;
};

}  // namespace rv
