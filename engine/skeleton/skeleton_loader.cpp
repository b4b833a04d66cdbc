/*
 * Turns skeleton JSON into a SkeletonData, checking names, references and number ranges on the
 * way. Small field readers fetch one typed value each, and the read functions above them build
 * bones, slots, skins and animations in that order, because each stage resolves names against the
 * lists filled before it. The first problem throws and unwinds to parse(), which logs it and
 * returns null, so the half-filled object is dropped. Both public entry points go through parse()
 * and differ only in where the text comes from and in the image folder.
 */
#include "engine/skeleton/skeleton_loader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"

namespace eng {

namespace {

using Json = nlohmann::json;

// Shares the std::exception base with the JSON library's own errors, so the single catch in
// parse() handles both.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message) { throw FormatError(message); }

// A missing key gives the fallback, but an explicit null is an error, unlike in text(). The range
// is checked on the double, before narrowing to float: 2e9 is refused, -5 passes.
float number(const Json& object, const char* key, float fallback) {
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_number()) fail(std::string("'") + key + "' must be a number");
    const double value = found->get<double>();
    if (!std::isfinite(value) || std::abs(value) > 1e9) fail(std::string("'") + key + "' is out of range");
    return static_cast<float>(value);
}

// A missing key and a null count as the same thing. `required` demands only that a string is
// there, so "" still passes and callers that need a non-empty name check for it themselves.
std::string text(const Json& object, const char* key, bool required) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        if (required) fail(std::string("missing '") + key + "'");
        return {};
    }
    if (!found->is_string()) fail(std::string("'") + key + "' must be a string");
    return found->get<std::string>();
}

const Json& array(const Json& object, const char* key, bool required) {
    // Static because a reference to it is returned and callers loop over it after this function
    // has ended.
    static const Json empty = Json::array();
    auto found = object.find(key);
    if (found == object.end()) {
        if (required) fail(std::string("missing '") + key + "'");
        return empty;
    }
    if (!found->is_array()) fail(std::string("'") + key + "' must be an array");
    return *found;
}

const Json& requireObject(const Json& value, const std::string& what) {
    if (!value.is_object()) fail(what + " must be an object");
    return value;
}

// Without the key the result is a default SlotColor. Channels run from 0 to 1, so [1, 0.5, 0, 1]
// is accepted and [255, 128, 0, 255] is refused.
SlotColor color(const Json& object) {
    auto found = object.find("color");
    if (found == object.end()) return {};
    if (!found->is_array() || found->size() != 4) fail("'color' must be an array of four numbers in [0, 1]");
    float channels[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& channel = (*found)[i];
        if (!channel.is_number()) fail("'color' must be an array of four numbers in [0, 1]");
        channels[i] = channel.get<float>();
        if (!(channels[i] >= 0 && channels[i] <= 1)) fail("'color' must be an array of four numbers in [0, 1]");
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// `seen` belongs to the caller and covers one kind of item, so a bone and a slot may share a name
// but two bones may not. Uniqueness matters because the later lookups return the first match.
std::string uniqueName(const Json& object, std::set<std::string>& seen, const std::string& what) {
    std::string name = text(object, "name", true);
    if (name.empty()) fail(what + " with an empty name");
    if (!seen.insert(name).second) fail("two " + what + "s named '" + name + "'");
    return name;
}

void readBones(const Json& root, SkeletonData& data) {
    std::set<std::string> seen;
    const Json& bones = array(root, "bones", true);
    if (bones.empty()) fail("a skeleton needs at least one bone");
    for (const Json& item : bones) {
        const Json& bone = requireObject(item, "a bone");
        BoneData out;
        out.name = uniqueName(bone, seen, "bone");
        const std::string parent = text(bone, "parent", false);
        if (!parent.empty()) {
            // Searches only the bones already stored, and this one is not among them yet. A bone
            // can therefore name neither itself nor a later bone as parent, which rules out cycles
            // and keeps parents first. With "hip" stored at 0, an "arm" whose parent is "hip" gets
            // parent 0.
            out.parent = data.findBone(parent);
            if (out.parent < 0) fail("bone '" + out.name + "': parent '" + parent + "' must be declared before it");
        }
        out.setup.position = {number(bone, "x", 0), number(bone, "y", 0)};
        out.setup.rotation = number(bone, "rotation", 0);
        out.setup.scale = {number(bone, "scaleX", 1), number(bone, "scaleY", 1)};
        data.bones.push_back(std::move(out));
    }
}

void readSlots(const Json& root, SkeletonData& data) {
    std::set<std::string> seen;
    for (const Json& item : array(root, "slots", false)) {
        const Json& slot = requireObject(item, "a slot");
        SlotData out;
        out.name = uniqueName(slot, seen, "slot");
        const std::string bone = text(slot, "bone", true);
        out.bone = data.findBone(bone);
        if (out.bone < 0) fail("slot '" + out.name + "': unknown bone '" + bone + "'");
        out.color = color(slot);
        // Kept as a plain name and not checked against the skins, which are read later.
        out.attachment = text(slot, "attachment", false);
        data.slots.push_back(std::move(out));
    }
}

// Offsets and sizes default to 0 and scales to 1. The slot is not stored in the attachment; it is
// part of the key under which readSkins() files it.
std::shared_ptr<const RegionAttachment> readAttachment(const Json& item, const std::string& name) {
    auto out = std::make_shared<RegionAttachment>();
    out->name = name;
    out->image = text(item, "image", true);
    out->offset = {number(item, "x", 0), number(item, "y", 0)};
    out->rotation = number(item, "rotation", 0);
    out->scale = {number(item, "scaleX", 1), number(item, "scaleY", 1)};
    out->size = {number(item, "width", 0), number(item, "height", 0)};
    if (out->size.x < 0 || out->size.y < 0) fail("attachment '" + name + "': negative size");
    out->color = color(item);
    return out;
}

void readSkins(const Json& root, SkeletonData& data) {
    std::set<std::string> seen;
    for (const Json& item : array(root, "skins", false)) {
        const Json& skinJson = requireObject(item, "a skin");
        auto skin = std::make_shared<Skin>(uniqueName(skinJson, seen, "skin"));
        for (const Json& entryItem : array(skinJson, "attachments", false)) {
            const Json& entry = requireObject(entryItem, "an attachment");
            const std::string slotName = text(entry, "slot", true);
            const int slot = data.findSlot(slotName);
            if (slot < 0) fail("skin '" + skin->name() + "': unknown slot '" + slotName + "'");
            const std::string name = text(entry, "name", true);
            if (name.empty()) fail("skin '" + skin->name() + "': attachment with an empty name");
            // setAttachment() would silently replace an earlier entry, so a repeated (slot, name)
            // pair has to be caught before the call.
            if (skin->attachment(slot, name)) fail("skin '" + skin->name() + "': '" + name + "' twice in slot '" + slotName + "'");
            skin->setAttachment(slot, name, readAttachment(entry, name));
        }
        // A skin with the default name replaces the empty one that SkeletonData starts with. This
        // must come before the move below, which empties `skin`.
        if (skin->name() == SkeletonData::kDefaultSkinName) data.defaultSkin = skin;
        data.skins.push_back(std::move(skin));
    }
    // Compares pointers, not names. If the file declared no default skin, the initial empty one is
    // appended, so the list contains it in either case.
    if (std::find(data.skins.begin(), data.skins.end(), data.defaultSkin) == data.skins.end())
        data.skins.push_back(data.defaultSkin);
}

KeyInterpolation interpolation(const Json& key) {
    const std::string kind = text(key, "interpolation", false);
    if (kind.empty() || kind == "linear") return KeyInterpolation::Linear;
    if (kind == "stepped") return KeyInterpolation::Stepped;
    fail("unknown interpolation '" + kind + "'");
}

// `readKey` fills in everything but the time, which is set and checked here for both key types.
// Equal times are allowed, so 0, 0.5, 0.5, 1 passes while 0, 1, 0.5 fails.
template <typename Key, typename ReadKey>
std::vector<Key> readKeys(const Json& timeline, const std::string& where, ReadKey readKey) {
    std::vector<Key> keys;
    for (const Json& item : array(timeline, "keys", true)) {
        const Json& keyJson = requireObject(item, "a key");
        Key key = readKey(keyJson);
        key.time = number(keyJson, "time", 0);
        if (key.time < 0) fail(where + ": negative key time");
        if (!keys.empty() && key.time < keys.back().time) fail(where + ": keys out of time order");
        keys.push_back(std::move(key));
    }
    // readAnimations() calls back() on each key list without checking, so an empty one must not
    // get through.
    if (keys.empty()) fail(where + ": a timeline needs at least one key");
    return keys;
}

// An attachment timeline targets a slot and returns early; the other properties target a bone. The
// target is stored as an index, and an unknown name rejects the whole file.
void readTimeline(const Json& timeline, const SkeletonData& data, AnimationData& animation) {
    const std::string property = text(timeline, "property", true);
    const std::string where = "animation '" + animation.name + "', " + property + " timeline";
    if (property == "attachment") {
        const std::string slotName = text(timeline, "slot", true);
        AttachmentTimeline out;
        out.slot = data.findSlot(slotName);
        if (out.slot < 0) fail(where + ": unknown slot '" + slotName + "'");
        out.keys = readKeys<AttachmentKey>(timeline, where, [](const Json& key) {
            // The 0 is a placeholder that readKeys() overwrites with the key's time.
            return AttachmentKey{0, text(key, "attachment", false)};
        });
        animation.attachmentTimelines.push_back(std::move(out));
        return;
    }
    BoneTimeline out;
    // Must be set before the keys are read, since the key reader below captures `out` by reference
    // and picks its fields by this property.
    if (property == "rotation") out.property = BoneProperty::Rotation;
    else if (property == "translation") out.property = BoneProperty::Translation;
    else if (property == "scale") out.property = BoneProperty::Scale;
    else fail("animation '" + animation.name + "': unknown timeline property '" + property + "'");
    const std::string boneName = text(timeline, "bone", true);
    out.bone = data.findBone(boneName);
    if (out.bone < 0) fail(where + ": unknown bone '" + boneName + "'");
    // Stands in for an axis the key leaves out: a key with only "x": 2 reads as (2, 1) for scale
    // and (2, 0) for translation. Rotation keys keep their one number in x and leave y at 0.
    const float neutral = out.property == BoneProperty::Scale ? 1.0f : 0.0f;
    out.keys = readKeys<BoneKey>(timeline, where, [&](const Json& key) {
        BoneKey read;
        read.value = out.property == BoneProperty::Rotation ? Vec2{number(key, "value", 0), 0}
                                                            : Vec2{number(key, "x", neutral), number(key, "y", neutral)};
        read.interpolation = interpolation(key);
        return read;
    });
    animation.boneTimelines.push_back(std::move(out));
}

void readAnimations(const Json& root, SkeletonData& data) {
    std::set<std::string> seen;
    for (const Json& item : array(root, "animations", false)) {
        const Json& animationJson = requireObject(item, "an animation");
        AnimationData animation;
        animation.name = uniqueName(animationJson, seen, "animation");
        for (const Json& timeline : array(animationJson, "timelines", false))
            readTimeline(requireObject(timeline, "a timeline"), data, animation);
        // The default duration is the latest last key of all timelines: with timelines ending at
        // 0.8 and 1.2 it is 1.2, and with none it is 0. Keys are in time order, so back() is the
        // latest of its timeline. An authored "duration" takes precedence.
        float lastKey = 0;
        for (const auto& timeline : animation.boneTimelines) lastKey = std::max(lastKey, timeline.keys.back().time);
        for (const auto& timeline : animation.attachmentTimelines) lastKey = std::max(lastKey, timeline.keys.back().time);
        animation.duration = number(animationJson, "duration", lastKey);
        if (animation.duration < 0) fail("animation '" + animation.name + "': negative duration");
        data.animations.push_back(std::move(animation));
    }
}

// Returns mutable data so that loadSkeleton() can still set the image folder; callers outside get
// it as const. A missing or empty "name" falls back to the source name.
std::shared_ptr<SkeletonData> parse(std::string_view jsonText, std::string_view sourceName) {
    try {
        const Json root = Json::parse(jsonText);
        requireObject(root, "the file");
        auto data = std::make_shared<SkeletonData>();
        data->name = text(root, "name", false);
        if (data->name.empty()) data->name = std::string(sourceName);
        readBones(root, *data);
        readSlots(root, *data);
        readSkins(root, *data);
        readAnimations(root, *data);
        return data;
    } catch (const std::exception& error) {
        log::error("skeleton", std::string(sourceName) + ": not a usable skeleton file: " + error.what());
        return nullptr;
    }
}

}  // namespace

// Text has no folder of its own, so imageFolder stays empty here.
std::shared_ptr<const SkeletonData> parseSkeleton(std::string_view jsonText, std::string_view sourceName) {
    return parse(jsonText, sourceName);
}

std::shared_ptr<const SkeletonData> loadSkeleton(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error("skeleton", "cannot open skeleton file " + file.string());
        return nullptr;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    auto data = parse(contents.str(), file.string());
    // Only the caller knows the path, so the folder is filled in after parsing: "hero/hero.json"
    // gives "hero".
    if (data) data->imageFolder = file.parent_path();
    return data;
}

}  // namespace eng
