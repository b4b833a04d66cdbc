#pragma once
// The root of any content the save manager stores. A content type knows how
// the object serializer spells it: its root element and its members.
#include <memory>
#include <string>
#include <string_view>

namespace eng { class XmlWriter; }
namespace pugi { class xml_node; }

namespace rv {

class GameSerializableData {
public:
    virtual ~GameSerializableData() = default;

    // Returns the content to its empty state.
    virtual void Reset() = 0;

    // The root element's name: the type's name.
    virtual std::string_view XmlTypeName() const = 0;
    // Writes the whole root element.
    virtual void WriteXml(eng::XmlWriter& writer) const = 0;
    // Reads the members from the root element into this (newly made) object;
    // false with the reason in `error` when a value is malformed.
    virtual bool ReadXml(const pugi::xml_node& root, std::string& error) = 0;
    // A newly constructed object of the same type, for reading into.
    virtual std::unique_ptr<GameSerializableData> CreateEmpty() const = 0;
};

}  // namespace rv
