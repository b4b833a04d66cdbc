#pragma once
// The player record: which relics were repaired, where the road-map car stood
// at each repair and where each exhibit rests in the museum room.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace eng { class XmlWriter; }
namespace pugi { class xml_node; }

namespace rv {

class User {
public:
    // One repaired relic.
    class Data {
    public:
        // What a reader starts from before it applies the elements it finds.
        Data() = default;
        Data(int id, std::optional<eng::Vec3> position, float duration) : _id(id), _position(position), _duration(duration) {}

        int Id() const { return _id; }
        const std::optional<eng::Vec3>& Position() const { return _position; }
        float Duration() const { return _duration; }
        void SetPosition(std::optional<eng::Vec3> position) { _position = position; }
        void SetDuration(float duration) { _duration = duration; }

        bool operator==(const Data&) const = default;

        // Writes <Data> with the fields and then the same values as properties.
        void WriteXml(eng::XmlWriter& writer) const;
        // Reads the children of a <Data> element; false (with *error) when a
        // value is malformed.
        bool ReadXml(const pugi::xml_node& element, std::string& error);

    private:
        int _id = 0;
        std::optional<eng::Vec3> _position;  // none until the exhibit is first placed
        float _duration = 0;                 // the car's path time at the repair
    };

    // Empties the list of repaired relics; the last car position stays.
    void Reset() { _list.clear(); }

    bool IsCulturalRelicUnlocked(int index) const { return GetData(index) != nullptr; }
    // Adds (index, none, -1) unless the relic is already listed.
    void CulturalRelicUnlocked(int index);
    // For a listed relic: every record with the id gets the car's path time,
    // which also becomes the last car position. Unlisted relics change nothing.
    void RoadmapCarPositionChanged(int index, float duration);
    // For a listed relic: every record with the id gets the exhibit position.
    void CulturalRelicPositionChanged(int index, eng::Vec3 position);

    // The listed relic's exhibit position (none if never placed or not listed).
    std::optional<eng::Vec3> GetCulturalRelicPosition(int index) const;
    // 0 while nothing is repaired, else the car time of the latest repair.
    float GetRoadmapCarPosition() const;
    // 0 for an unlisted relic, else the car time stored with that relic.
    float GetRoadmapCarPosition(int index) const;

    // The last record with the id (a list may hold several), or none.
    const Data* GetData(int index) const;

    const std::vector<Data>& List() const { return _list; }
    float RoadmapCarLastPosition() const { return _roadmapCarLastPosition; }

    bool operator==(const User&) const = default;

    void WriteXml(eng::XmlWriter& writer) const;
    bool ReadXml(const pugi::xml_node& element, std::string& error);

private:
    std::vector<Data> _list;  // in the order the relics were repaired
    float _roadmapCarLastPosition = -1;
};

}  // namespace rv
