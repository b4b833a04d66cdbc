/*
 * Pins the XML form of the user save in both directions: the exact text that is written, and what
 * the reader tolerates, defaults or refuses. Tests build content through the same calls the game
 * classes offer, or hand-written XML wrapped by the fixtures, pass it through XmlSaver and compare
 * the text or the resulting objects. Each record's values appear in the text twice, once under a
 * field name such as _id and once under a property name such as Id, and several cases depend on
 * how the two interact.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/data/user_serialized_data.h"
#include "game/data/xml_saver.h"
#include "save_fixtures.h"

namespace {

using rv::User;
using rv::UserSerializedData;

// Returns null when the text is refused, with the reason in error if the caller passed one.
std::unique_ptr<UserSerializedData> read(std::string_view text, std::string* error = nullptr) {
    return rv::XmlSaver{}.DeserializeObject<UserSerializedData>(text, error);
}

// Builds the content of the one-record fixture, with a position if one is given. Unlocking has to
// come first, because car times and positions for a relic that is not listed are ignored.
UserSerializedData oneRecord(std::optional<eng::Vec3> position) {
    UserSerializedData content;
    User& user = content.AddUser();
    user.CulturalRelicUnlocked(3);
    user.RoadmapCarPositionChanged(3, 12.5f);
    if (position) user.CulturalRelicPositionChanged(3, *position);
    return content;
}

TEST(Serializer, WritesExactlyWhatTheObjectSerializerWrites) {
    const std::string text = rv::XmlSaver{}.SerializeObject(oneRecord(std::nullopt));
    EXPECT_EQ(text, std::string(fixtures::kBom) + fixtures::kOneRecordXml);

    std::string withPosition = fixtures::kOneRecordXml;
    const std::string position = "<_position><x>10</x><y>-20</y><z>0</z></_position>";
    // The literal 28 is the length of the nil element being replaced, and 27 on the next line is
    // that of the property form, which lacks the underscore. If the fixture changes its spelling,
    // find returns npos and replace throws, so the test cannot pass by accident.
    withPosition.replace(withPosition.find(R"(<_position xsi:nil="true" />)"), 28, position);
    withPosition.replace(withPosition.find(R"(<Position xsi:nil="true" />)"), 27, "<Position><x>10</x><y>-20</y><z>0</z></Position>");
    EXPECT_EQ(rv::XmlSaver{}.SerializeObject(oneRecord(eng::Vec3(10, -20, 0))), std::string(fixtures::kBom) + withPosition);
}

// An empty collection is written as a self-closing element rather than left out. A fresh user also
// shows that its last car position is written as -1 even though nothing was ever set.
TEST(Serializer, EmptyContentUsesSelfClosingElements) {
    UserSerializedData none;
    EXPECT_EQ(rv::XmlSaver{}.SerializeObject(none), std::string(fixtures::kBom) + fixtures::document("<_users />"));
    none.AddUser();
    EXPECT_EQ(rv::XmlSaver{}.SerializeObject(none),
              std::string(fixtures::kBom) + fixtures::document("<_users><User><_list /><_roadmapCarLastPosition>-1</_roadmapCarLastPosition></User></_users>"));
}

// The mark is optional when reading, although the writer puts it in front of its output.
TEST(Serializer, ReadsTheSerializersDocumentWithOrWithoutByteOrderMark) {
    for (const std::string& text : {fixtures::kOneRecordXml, std::string(fixtures::kBom) + fixtures::kOneRecordXml}) {
        std::string error;
        const auto content = read(text, &error);
        ASSERT_TRUE(content) << error;
        EXPECT_EQ(*content, oneRecord(std::nullopt));
        EXPECT_EQ(content->GetUser(0)->GetRoadmapCarPosition(3), 12.5f);
        EXPECT_FALSE(content->GetUser(0)->GetCulturalRelicPosition(3));
    }
}

// Every NaN is written as "NaN" and reads as the canonical one, so a negated
// NaN has no text of its own.
float negated(float value) { return std::isnan(value) ? value : -value; }

// Stores each special value in its own record as the car time and the x coordinate, with its
// negation in y, then compares bits after a write and read. Ids run from 0 to 11 in step with the
// array, so record i belongs to specials[i].
TEST(Serializer, RoundTripsPositionsAndEveryKindOfFloatBitForBit) {
    const float specials[] = {-0.0f, 0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::denorm_min(), 1.17549421e-38f /* largest denormal */,
                              std::numeric_limits<float>::max(), 1.0f / 3.0f, 1e-7f, 123456.789f};
    UserSerializedData content;
    User& user = content.AddUser();
    int id = 0;
    for (float value : specials) {
        user.CulturalRelicUnlocked(id);
        user.RoadmapCarPositionChanged(id, value);
        user.CulturalRelicPositionChanged(id, {value, negated(value), 0.5f});
        ++id;
    }
    const auto back = read(rv::XmlSaver{}.SerializeObject(content));
    ASSERT_TRUE(back);
    const User& restored = *back->GetUser(0);
    ASSERT_EQ(restored.List().size(), std::size(specials));
    for (std::size_t i = 0; i < std::size(specials); ++i) {
        const auto& record = restored.List()[i];
        // Ordinary float comparison would not do here: -0.0f equals 0.0f, which would hide a lost
        // sign, and NaN is not equal to itself, which would fail a correct result.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(record.Duration()), std::bit_cast<std::uint32_t>(specials[i])) << i;
        ASSERT_TRUE(record.Position());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(record.Position()->x), std::bit_cast<std::uint32_t>(specials[i])) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(record.Position()->y), std::bit_cast<std::uint32_t>(negated(specials[i]))) << i;
    }
    // The last car position follows the latest change, so it must hold the final value of the
    // array.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(restored.RoadmapCarLastPosition()), std::bit_cast<std::uint32_t>(specials[std::size(specials) - 1]));
}

// Each case holds the content of the document element, the single record it should give and the
// user's last car position. In the first one Duration 9 and Id 4 are followed by _id 1 and
// _duration 1, so the record ends as 1 and 1: document order decides, not the kind of name. In the
// second the later Id 5 and the nil Position replace the earlier _id 1 and _position.
TEST(Serializer, ReadsLikeTheSerializerReads) {
    struct Case {
        const char* what;
        std::string users;
        User::Data expected;
        // Expected last car position; -1 wherever the text does not give one, as in a new user.
        float last;
    };
    // A record with no duration element reads as 0, not as the -1 that unlocking a relic stores.
    // Likewise an empty position element means a placed exhibit at zero, while a nil or absent one
    // means no position. Numbers may be surrounded by whitespace, as in the case with 7 and
    // 0.333333343, the latter reading back as exactly one third in float.
    const Case cases[] = {
        {"children in any order, properties last win",
         "<_users><User><_roadmapCarLastPosition>2</_roadmapCarLastPosition><_list><Data><Duration>9</Duration><Id>4</Id>"
         "<_id>1</_id><_duration>1</_duration></Data></_list></User></_users>",
         User::Data(1, std::nullopt, 1.0f), 2.0f},
        {"a later element overwrites an earlier one",
         "<_users><User><_list><Data><_id>1</_id><Id>5</Id><_position><x>1</x></_position><Position xsi:nil=\"true\" />"
         "</Data></_list></User></_users>",
         User::Data(5, std::nullopt, 0.0f), -1.0f},
        {"unknown elements, comments and whitespace are skipped",
         "<_users>\n  <Extra><User/></Extra>\n  <User>\n    <_list><Note>hi</Note><Data><_id> 7 </_id><Color>red</Color>"
         "<!-- kept --><_duration>\n0.333333343\n</_duration></Data></_list>\n  </User>\n</_users><Trailer/>",
         User::Data(7, std::nullopt, 1.0f / 3.0f), -1.0f},
        {"missing elements keep a new object's values",
         "<_users><User><_list><Data /></_list></User></_users>", User::Data(0, std::nullopt, 0.0f), -1.0f},
        {"an empty position is the zero vector, not none",
         "<_users><User><_list><Data><_position /></Data></_list></User></_users>", User::Data(0, eng::Vec3(0, 0, 0), 0.0f), -1.0f},
        {"missing coordinates are zero",
         "<_users><User><_list><Data><_position><z>2.5</z><w>9</w></_position></Data></_list></User></_users>",
         User::Data(0, eng::Vec3(0, 0, 2.5f), 0.0f), -1.0f},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto content = read(fixtures::document(c.users), &error);
        // The case's description goes into each message, since the loop would otherwise not tell
        // which text failed.
        ASSERT_TRUE(content) << c.what << ": " << error;
        ASSERT_EQ(content->GetUserCount(), 1) << c.what;
        const User& user = *content->GetUser(0);
        ASSERT_EQ(user.List().size(), 1u) << c.what;
        EXPECT_EQ(user.List()[0], c.expected) << c.what;
        EXPECT_EQ(user.RoadmapCarLastPosition(), c.last) << c.what;
    }
}

// Absent elements are not an error: without _users the content has no users, and an empty User
// element equals a newly made one.
TEST(Serializer, MissingUsersAndListsAreEmpty) {
    auto content = read(fixtures::document(""));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->GetUserCount(), 0);
    content = read(fixtures::document("<_users><User /></_users>"));
    ASSERT_TRUE(content);
    EXPECT_EQ(*content->GetUser(0), User());
}

// Anything that cannot be read exactly is refused as a whole instead of being replaced by a
// default.
TEST(Serializer, RefusesMalformedTextOtherTypesAndBadValues) {
    // Among the less obvious cases, 99999999999 is a valid number but exceeds the 32-bit maximum
    // of 2147483647, and 1,5 uses a decimal comma. The spelling inf is refused even though
    // infinity itself survives a round trip. An empty _roadmapCarLastPosition is an error, whereas
    // leaving the element out keeps -1. A single byte order mark is accepted, a second one is not.
    const std::string cases[] = {
        "",
        fixtures::kOneRecordXml.substr(0, fixtures::kOneRecordXml.size() / 2),
        R"(<?xml version="1.0" encoding="utf-8"?><OtherData><_users /></OtherData>)",
        fixtures::document("<_users><User><_list><Data><_id>three</_id></Data></_list></User></_users>"),
        fixtures::document("<_users><User><_list><Data><_id>99999999999</_id></Data></_list></User></_users>"),
        fixtures::document("<_users><User><_list><Data><_duration>1,5</_duration></Data></_list></User></_users>"),
        fixtures::document("<_users><User><_list><Data><_position><x>inf</x></_position></Data></_list></User></_users>"),
        fixtures::document("<_users><User><_roadmapCarLastPosition /></User></_users>"),
        std::string(fixtures::kBom) + std::string(fixtures::kBom) + fixtures::kOneRecordXml,
    };
    for (const std::string& text : cases) {
        // Declared inside the loop so that a message left by the previous text cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(read(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
