/*
 * Keeps the list of repaired relics with their car times and exhibit places, and converts it to
 * and from XML. A relic enters through CulturalRelicUnlocked(); the two change methods only update
 * records already in the list, so the unlock has to come first. Lookups by id go through
 * GetData(). Reading tolerates unknown or absent elements, which leave the current values alone,
 * but the first malformed number stops it with an error that names the element.
 */
#include "game/data/user.h"

#include <pugixml.hpp>
#include <string_view>

#include "engine/io/float_text.h"
#include "engine/io/xml_reader.h"
#include "engine/io/xml_writer.h"

namespace rv {
namespace {

bool readInt(const pugi::xml_node& element, int& out, std::string& error) {
    const auto value = eng::parseInt(element.text().get());
    if (!value) {
        error = std::string("<") + element.name() + "> holds no integer: \"" + element.text().get() + "\"";
        return false;
    }
    out = *value;
    return true;
}

bool readFloat(const pugi::xml_node& element, float& out, std::string& error) {
    const auto value = eng::parseFloat(element.text().get());
    if (!value) {
        error = std::string("<") + element.name() + "> holds no number: \"" + element.text().get() + "\"";
        return false;
    }
    out = *value;
    return true;
}

// xsi:nil means none; an element without coordinates is the zero vector.
bool readOptionalVector(const pugi::xml_node& element, std::optional<eng::Vec3>& out, std::string& error) {
    if (eng::isNil(element)) {
        out.reset();
        return true;
    }
    // Built in a local, so a malformed coordinate leaves `out` unchanged. Elements other than x, y
    // and z are skipped.
    eng::Vec3 vector;
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        float* coordinate = name == "x" ? &vector.x : name == "y" ? &vector.y : name == "z" ? &vector.z : nullptr;
        if (coordinate && !readFloat(child, *coordinate, error)) return false;
    }
    out = vector;
    return true;
}

void writeOptionalVector(eng::XmlWriter& writer, std::string_view name, const std::optional<eng::Vec3>& vector) {
    if (!vector) {
        writer.nilElement(name);
        return;
    }
    writer.open(name);
    writer.element("x", eng::formatFloat(vector->x));
    writer.element("y", eng::formatFloat(vector->y));
    writer.element("z", eng::formatFloat(vector->z));
    writer.close();
}

}  // namespace

// Each value goes out twice from the same source, under the field name and the property name, so
// the two spellings cannot differ.
void User::Data::WriteXml(eng::XmlWriter& writer) const {
    const std::string id = std::to_string(_id);
    const std::string duration = eng::formatFloat(_duration);
    writer.open("Data");
    writer.element("_id", id);
    writeOptionalVector(writer, "_position", _position);
    writer.element("_duration", duration);
    writer.element("Id", id);
    writeOptionalVector(writer, "Position", _position);
    writer.element("Duration", duration);
    writer.close();
}

// Both spellings set the same field and the later element wins: _id 3 followed by Id 4 gives 4.
bool User::Data::ReadXml(const pugi::xml_node& element, std::string& error) {
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        bool ok = true;
        if (name == "_id" || name == "Id") ok = readInt(child, _id, error);
        else if (name == "_position" || name == "Position") ok = readOptionalVector(child, _position, error);
        else if (name == "_duration" || name == "Duration") ok = readFloat(child, _duration, error);
        if (!ok) return false;
    }
    return true;
}

// A second unlock is ignored, which keeps the position and car time already stored. The duration
// of -1 stands until RoadmapCarPositionChanged() replaces it.
void User::CulturalRelicUnlocked(int index) {
    if (!IsCulturalRelicUnlocked(index)) _list.emplace_back(index, std::nullopt, -1.0f);
}

// After relic 3 is unlocked, the call (3, 12.5) sets both its record and the last position to
// 12.5. Without the guard an unlisted id would still overwrite the last position.
void User::RoadmapCarPositionChanged(int index, float duration) {
    if (!IsCulturalRelicUnlocked(index)) return;
    for (Data& data : _list)
        if (data.Id() == index) data.SetDuration(duration);
    _roadmapCarLastPosition = duration;
}

void User::CulturalRelicPositionChanged(int index, eng::Vec3 position) {
    for (Data& data : _list)
        if (data.Id() == index) data.SetPosition(position);
}

std::optional<eng::Vec3> User::GetCulturalRelicPosition(int index) const {
    const Data* data = GetData(index);
    return data ? data->Position() : std::nullopt;
}

// The list is checked because the stored value starts at -1 and survives Reset(); an empty list
// must answer 0 instead.
float User::GetRoadmapCarPosition() const { return _list.empty() ? 0.0f : _roadmapCarLastPosition; }

float User::GetRoadmapCarPosition(int index) const {
    const Data* data = GetData(index);
    return data ? data->Duration() : 0.0f;
}

// Searches from the back so the newest duplicate wins. The pointer leads into the vector, so a
// later unlock or ReadXml() can invalidate it.
const User::Data* User::GetData(int index) const {
    for (auto it = _list.rbegin(); it != _list.rend(); ++it)
        if (it->Id() == index) return &*it;
    return nullptr;
}

void User::WriteXml(eng::XmlWriter& writer) const {
    writer.open("User");
    writer.open("_list");
    for (const Data& data : _list) data.WriteXml(writer);
    writer.close();
    writer.element("_roadmapCarLastPosition", eng::formatFloat(_roadmapCarLastPosition));
    writer.close();
}

bool User::ReadXml(const pugi::xml_node& element, std::string& error) {
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        if (name == "_list") {
            // Moved into place only when each record has been read; a bad one leaves the old list.
            // Duplicate ids are kept as they are.
            std::vector<Data> list;
            for (const pugi::xml_node& item : child.children("Data")) {
                Data data;
                if (!data.ReadXml(item, error)) return false;
                list.push_back(data);
            }
            _list = std::move(list);
        } else if (name == "_roadmapCarLastPosition") {
            if (!readFloat(child, _roadmapCarLastPosition, error)) return false;
        }
    }
    return true;
}

}  // namespace rv
