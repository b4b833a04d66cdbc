/*
 * Holds the users in a deque and maps them to a _users element below the root, leaving each user's
 * own elements to User. Reading replaces the list, whereas Reset() only resets each user and keeps
 * the count.
 */
#include "game/data/user_serialized_data.h"

#include <pugixml.hpp>

#include "engine/io/xml_writer.h"

namespace rv {

void UserSerializedData::Reset() {
    for (User& user : _users) user.Reset();
}

User& UserSerializedData::AddUser() {
    User& user = _users.emplace_back();
    user.Reset();
    return user;
}

User* UserSerializedData::GetUser(int index) {
    return index >= 0 && index < GetUserCount() ? &_users[static_cast<std::size_t>(index)] : nullptr;
}

const User* UserSerializedData::GetUser(int index) const {
    return index >= 0 && index < GetUserCount() ? &_users[static_cast<std::size_t>(index)] : nullptr;
}

void UserSerializedData::WriteXml(eng::XmlWriter& writer) const {
    writer.openRoot(XmlTypeName());
    writer.open("_users");
    for (const User& user : _users) user.WriteXml(writer);
    writer.close();
    writer.close();
}

bool UserSerializedData::ReadXml(const pugi::xml_node& root, std::string& error) {
    for (const pugi::xml_node& child : root.children("_users")) {
        // Filled aside, so a malformed user leaves the current list intact. Without a _users
        // element the list is unchanged and the read still succeeds.
        std::deque<User> users;
        for (const pugi::xml_node& item : child.children("User")) {
            if (!users.emplace_back().ReadXml(item, error)) return false;
        }
        _users = std::move(users);
    }
    return true;
}

}  // namespace rv
