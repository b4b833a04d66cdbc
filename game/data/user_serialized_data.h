#pragma once
// The save content: the list of player records (in practice one, user 0).
#include <deque>

#include "game/data/game_serializable_data.h"
#include "game/data/user.h"

namespace rv {

class UserSerializedData : public GameSerializableData {
public:
    // Resets every user; the users themselves stay.
    void Reset() override;

    // A new, reset user appended to the list. The reference stays valid while
    // this content lives (adding more users does not move it).
    User& AddUser();
    int GetUserCount() const { return static_cast<int>(_users.size()); }
    // The user at `index`, or none when 0 <= index < GetUserCount() does not hold.
    User* GetUser(int index);
    const User* GetUser(int index) const;

    bool operator==(const UserSerializedData& other) const { return _users == other._users; }

    std::string_view XmlTypeName() const override { return "UserSerializedData"; }
    void WriteXml(eng::XmlWriter& writer) const override;
    bool ReadXml(const pugi::xml_node& root, std::string& error) override;
    std::unique_ptr<GameSerializableData> CreateEmpty() const override { return std::make_unique<UserSerializedData>(); }

private:
    std::deque<User> _users;  // a deque keeps references stable on append
};

}  // namespace rv
