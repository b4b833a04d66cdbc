/*
 * Specifies the in-memory user data below the save format: a user's list of unlocked relics with
 * car times and exhibit positions, the container of users, and the holder that the save system
 * talks to. Unlocking creates a record, and the later setters change a record that exists and
 * ignore ids that are not listed. Resetting clears progress without removing users.
 */
#include <gtest/gtest.h>

#include "game/data/user.h"
#include "game/data/user_data.h"
#include "game/data/user_serialized_data.h"

namespace {

using rv::User;

// The stored last position of -1 means none yet, but the getter without an id reports 0 for it, so
// callers get a usable start position.
TEST(User, ANewUserHasNothingUnlockedAndTheCarAtTheStart) {
    User user;
    EXPECT_FALSE(user.IsCulturalRelicUnlocked(0));
    EXPECT_EQ(user.GetRoadmapCarPosition(), 0.0f);
    EXPECT_EQ(user.RoadmapCarLastPosition(), -1.0f);
    EXPECT_EQ(user.GetRoadmapCarPosition(0), 0.0f);
    EXPECT_FALSE(user.GetCulturalRelicPosition(0));
}

// A new record starts with no exhibit position and a car time of -1.
TEST(User, UnlockingTwiceKeepsOneRecord) {
    User user;
    user.CulturalRelicUnlocked(3);
    user.CulturalRelicUnlocked(3);
    ASSERT_EQ(user.List().size(), 1u);
    EXPECT_EQ(user.List()[0], User::Data(3, std::nullopt, -1.0f));
    EXPECT_TRUE(user.IsCulturalRelicUnlocked(3));
}

TEST(User, CarPositionIsStoredOnlyForListedRelics) {
    User user;
    user.CulturalRelicUnlocked(3);
    user.RoadmapCarPositionChanged(3, 12.5f);
    EXPECT_EQ(user.GetRoadmapCarPosition(), 12.5f);
    EXPECT_EQ(user.GetRoadmapCarPosition(3), 12.5f);
    EXPECT_EQ(user.GetRoadmapCarPosition(4), 0.0f);

    // Relic 5 was never unlocked, so the call must neither add a record nor touch the last
    // position, which stays at 12.5 instead of 20.
    user.RoadmapCarPositionChanged(5, 20.0f);
    EXPECT_EQ(user.GetRoadmapCarPosition(), 12.5f);
    EXPECT_FALSE(user.IsCulturalRelicUnlocked(5));
}

TEST(User, ExhibitPositionIsNoneUntilPlacedAndKeepsTheCarTime) {
    User user;
    user.CulturalRelicUnlocked(3);
    user.RoadmapCarPositionChanged(3, 7.0f);
    EXPECT_FALSE(user.GetCulturalRelicPosition(3));
    user.CulturalRelicPositionChanged(3, {10, -20, 0});
    EXPECT_EQ(user.GetCulturalRelicPosition(3), eng::Vec3(10, -20, 0));
    EXPECT_EQ(user.GetRoadmapCarPosition(3), 7.0f);

    user.CulturalRelicPositionChanged(9, {1, 1, 1});  // not listed: ignored
    EXPECT_FALSE(user.GetCulturalRelicPosition(9));
    EXPECT_EQ(user.List().size(), 1u);
}

// After the reset the getter gives 0 while the raw field still holds 4, so the two may differ.
// Code that saves or shows the car must choose between them knowingly.
TEST(User, ResetEmptiesTheListButTheLastCarFieldStays) {
    User user;
    user.CulturalRelicUnlocked(1);
    user.RoadmapCarPositionChanged(1, 4.0f);
    user.Reset();
    EXPECT_TRUE(user.List().empty());
    EXPECT_EQ(user.GetRoadmapCarPosition(), 0.0f);
    EXPECT_EQ(user.RoadmapCarLastPosition(), 4.0f);
}

// The reference from AddUser is kept across 100 more additions, so users need storage that does
// not move its elements when it grows. Valid indexes end at 100 here; -1 and 101 give null.
TEST(UserSerializedData, UsersAreAddedResetAndStayPut) {
    rv::UserSerializedData content;
    EXPECT_EQ(content.GetUserCount(), 0);
    EXPECT_EQ(content.GetUser(0), nullptr);
    User& first = content.AddUser();
    first.CulturalRelicUnlocked(2);
    for (int i = 0; i < 100; ++i) content.AddUser();  // appending never moves user 0
    EXPECT_EQ(&first, content.GetUser(0));
    EXPECT_EQ(content.GetUserCount(), 101);
    EXPECT_EQ(content.GetUser(-1), nullptr);
    EXPECT_EQ(content.GetUser(101), nullptr);

    // Reset empties the users but keeps them, so the count remains 101.
    content.Reset();
    EXPECT_EQ(content.GetUserCount(), 101);
    EXPECT_FALSE(content.GetUser(0)->IsCulturalRelicUnlocked(2));
}

// A second content type with the least behaviour the interface allows, used to offer UserData
// something it must not hold.
class OtherContent : public rv::GameSerializableData {
public:
    void Reset() override {}
    std::string_view XmlTypeName() const override { return "OtherContent"; }
    void WriteXml(eng::XmlWriter&) const override {}
    bool ReadXml(const pugi::xml_node&, std::string&) override { return true; }
    std::unique_ptr<GameSerializableData> CreateEmpty() const override { return std::make_unique<OtherContent>(); }
};

TEST(UserData, TakesOnlyUserContent) {
    rv::UserData holder;
    ASSERT_NE(dynamic_cast<rv::UserSerializedData*>(holder.Data()), nullptr);
    auto replacement = std::make_unique<rv::UserSerializedData>();
    replacement->AddUser();
    holder.SetData(std::move(replacement));
    EXPECT_EQ(static_cast<rv::UserSerializedData*>(holder.Data())->GetUserCount(), 1);
    // Content of the wrong type leaves the holder with null, not with the user content it held
    // before, so callers of Data must expect null after such a call.
    holder.SetData(std::make_unique<OtherContent>());
    EXPECT_EQ(holder.Data(), nullptr);
}

}  // namespace
