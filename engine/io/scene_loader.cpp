/*
 * Turns a JSON scene document into a tree of objects in a world. The loader reads and parses the
 * text, then hands it to a Build that lives for one load and walks the document recursively. Plain
 * values and assets are stored as soon as they are read, while reference fields are queued and
 * wired once the whole tree exists, because their targets may come later in the file. Errors
 * travel as exceptions to loadText, which turns them into a failed result; by then the Build's
 * destructor has removed the partial tree.
 */
#include "engine/io/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/io/scene_types.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Compared for equality with "format" in the scene file and in each prefab, so any other number
// fails the load.
constexpr int kFormat = 1;

// Not derived from std::exception, so it has to be caught by its own type, as loadText does.
struct LoadFailure {
    std::string text;
};

// Ids are local to one file: a prefab's ids are not visible to the file
// that copies it, and the same prefab may be copied many times.
struct Scope {
    std::string file;
    // An id is in at most one of these two maps, so a reference cannot mean both an object and a
    // component.
    std::map<std::string, Ref<SceneObject>, std::less<>> objects;
    std::map<std::string, Ref<Component>, std::less<>> components;
};

// A reference field waiting for the tree to be complete. The JSON value is a copy because a
// prefab's document is destroyed when buildPrefab returns, long before resolve runs.
struct PendingRef {
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    Json value;
    const Scope* scope = nullptr;
    std::string path;       // object path
    std::string fieldName;  // Type.field
};

// Refuses an empty name, a leading slash, any backslash and any ".." part. Whole parts are
// compared, so "a/../b.json" is refused while "a..b/c.json" passes.
bool safeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    for (const auto& part : std::filesystem::path{std::string(name)})
        if (part == "..") return false;
    return true;
}

std::string kindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Sprite: return "sprite";
    case AssetKind::Texture: return "texture";
    case AssetKind::Material: return "material";
    }
    return "asset";
}

// State of a single load. Use it for one run only: the queued references, the recorded root and
// the done flag are not reset afterwards.
class Build {
public:
    Build(World& world, const SceneTypes& types, AssetLibrary& assets, const std::filesystem::path& root)
        : world_(world), types_(types), assets_(assets), contentRoot_(root) {}

    // Runs during unwinding when run throws. The root handle is still empty if the failure came
    // before the first object was created, and then there is nothing to remove.
    ~Build() {
        // A failed load leaves nothing behind.
        if (!done_)
            if (SceneObject* root = root_.get()) world_.destroyImmediate(*root);
    }

    // The file's own name goes on the chain first, so a prefab that leads back to this file is
    // recognised as a loop.
    Ref<SceneObject> run(const Json& document, const std::string& file, SceneObject* parent) {
        files_.push_back(file);
        Scope& scope = newScope(file);
        SceneObject& root = buildDocument(document, parent, scope, "");
        files_.pop_back();
        // Must wait for the whole tree: a field may point to an object that appears later in the
        // file, or to an ancestor still being built.
        for (const PendingRef& pending : refs_) resolve(pending);
        // From here the destructor keeps the tree. This stays behind the last resolve, since a
        // dangling reference must still remove everything.
        done_ = true;
        root.setActive(rootActive_);
        return root.ref();
    }

    // Joins the known parts into one message, with "/" for an empty path. For example "main.json",
    // "/Menu/Title", "Label.size" and "expected a number" give "main.json: /Menu/Title:
    // Label.size: expected a number".
    [[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& field,
                           const std::string& message) const {
        std::string text = file + ": " + (path.empty() ? "/" : path);
        if (!field.empty()) text += ": " + field;
        throw LoadFailure{text + ": " + message};
    }

private:
    // Each scope is allocated on its own so its address holds when the vector grows; queued
    // references and the callers up the recursion keep pointers and references to it.
    Scope& newScope(const std::string& file) {
        scopes_.push_back(std::make_unique<Scope>());
        scopes_.back()->file = file;
        return *scopes_.back();
    }

    // Used for the scene file and for prefabs alike. For a prefab, parentPath is the place of the
    // copy, so object paths in errors run through the whole tree.
    SceneObject& buildDocument(const Json& document, SceneObject* parent, Scope& scope, const std::string& parentPath) {
        if (!document.is_object()) fail(scope.file, "", "", "a scene file holds one JSON object");
        for (const auto& [key, value] : document.items())
            if (key != "format" && key != "root") fail(scope.file, "", "", "unknown key \"" + key + "\"");
        // The contains test must come first: operator[] on a const JSON object requires the key to
        // exist.
        if (!document.contains("format") || document["format"] != kFormat)
            fail(scope.file, "", "", "\"format\" must be " + std::to_string(kFormat));
        if (!document.contains("root")) fail(scope.file, "", "", "missing \"root\"");
        return buildObject(document["root"], parent, scope, parentPath);
    }

    // Builds one object, then its components, then its children. With "prefab" the other keys are
    // applied on top of the finished copy, so they override its values and add to its components
    // and children.
    SceneObject& buildObject(const Json& j, SceneObject* parent, Scope& scope, const std::string& parentPath) {
        // Each level of nesting is a level of this recursion (prefabs
        // included): a damaged file must not be able to exhaust the stack.
        if (depth_ >= SceneLoader::kMaxObjectDepth)
            fail(scope.file, parentPath, "", "objects are nested more than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels deep");
        // Counted after the check: with a limit of 100, the 100th nested object enters at 99 and
        // passes, the next one finds 100 and fails. A prefab entry takes two levels, one for
        // itself and one for the prefab's root.
        ++depth_;
        // Restores the depth on every way out, so siblings start from the same level.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        if (!j.is_object()) fail(scope.file, parentPath, "", "an object must be a JSON object");
        static const char* const allowed[] = {"name", "id", "active", "transform", "rect", "components", "children",
                                              "prefab"};
        // Unknown keys stop the load, so a misspelt key is reported instead of being silently
        // ignored.
        for (const auto& [key, value] : j.items())
            if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed))
                fail(scope.file, parentPath + "/" + j.value("name", "?"), "", "unknown key \"" + key + "\"");

        SceneObject* made = nullptr;
        if (j.contains("prefab")) {
            made = &buildPrefab(j, parent, scope, parentPath);
            // The new name applies only after the copy is built. If the prefab's root is "Button"
            // and the entry renames it "Ok" under "/Menu", errors inside the prefab say
            // "/Menu/Button" and errors in the entry's other keys say "/Menu/Ok".
            if (j.contains("name")) made->setName(readString(j["name"], scope, parentPath, "name"));
        } else {
            if (!j.contains("name") || !j["name"].is_string()) fail(scope.file, parentPath + "/?", "", "missing \"name\"");
            made = &createObject(j["name"].get<std::string>(), parent);
        }
        SceneObject& o = *made;
        const std::string path = parentPath + "/" + o.name();
        // Goes into the scope of the file holding this entry. A prefab's root may also have an id
        // in its own file's scope, and the two do not clash.
        if (j.contains("id")) registerObject(readString(j["id"], scope, path, "id"), o, scope, path);
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) fail(scope.file, path, "active", "expected true or false");
            setActive(o, j["active"].get<bool>());
        }
        if (j.contains("transform")) readTransform(j["transform"], o, scope, path);
        // Read after "transform" and written to the same Transform, so where both give a rotation
        // or scale, the one in "rect" wins.
        if (j.contains("rect")) readRect(j["rect"], o, scope, path);
        if (j.contains("components")) {
            if (!j["components"].is_array()) fail(scope.file, path, "components", "expected an array");
            for (const Json& c : j["components"]) buildComponent(c, o, scope, path);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) fail(scope.file, path, "children", "expected an array");
            for (const Json& child : j["children"]) buildObject(child, &o, scope, path);
        }
        return o;
    }

    // Builds the prefab's root in the place where the entry stands, with a fresh scope for each
    // copy.
    SceneObject& buildPrefab(const Json& j, SceneObject* parent, const Scope& scope, const std::string& parentPath) {
        const std::string file = readString(j["prefab"], scope, parentPath, "prefab");
        if (!safeRelativePath(file)) fail(scope.file, parentPath, "prefab", "\"" + file + "\" is not a content path");
        // The list holds only the files being built at this moment, so two sibling copies of one
        // prefab are fine while A including B including A fails. Names are compared as written; a
        // loop that spells a name differently ends at the depth limit.
        if (std::find(files_.begin(), files_.end(), file) != files_.end())
            fail(scope.file, parentPath, "prefab", "\"" + file + "\" includes itself");
        // Read and parsed again for each copy. If the file cannot be opened, the error names the
        // file that asked for it.
        const Json document = readDocument(file, scope.file, parentPath);
        files_.push_back(file);
        SceneObject& o = buildDocument(document, parent, newScope(file), parentPath);
        // Skipped when something throws, which does no harm because the whole Build is then
        // discarded.
        files_.pop_back();
        return o;
    }

    Json readDocument(const std::string& file, const std::string& from, const std::string& path) {
        std::ifstream in(contentRoot_ / file, std::ios::binary);
        if (!in) fail(from, path, "prefab", "cannot read \"" + file + "\"");
        std::stringstream text;
        text << in.rdbuf();
        try {
            // An empty file arrives here as empty text, which the parser rejects.
            return Json::parse(text.str());
        } catch (const Json::exception& e) {
            // Converted here so that the message names the prefab; left alone, the exception would
            // reach loadText and be reported against the outermost file.
            fail(file, "", "", std::string("not valid JSON: ") + e.what());
        }
    }

    // The first object created in a load becomes the tree's root. This also holds when the scene's
    // root is itself a prefab entry, since the entry and the prefab's root are one object.
    SceneObject& createObject(std::string name, SceneObject* parent) {
        SceneObject& o = world_.createObject(std::move(name), parent);
        if (!root_.id()) {
            // Everything is built below an inactive root: nothing wakes early.
            o.setActive(false);
            root_ = o.ref();
        }
        return o;
    }

    // The root's flag is only remembered here, because switching it on now would wake the
    // unfinished tree; run applies it at the end. The last call wins, so an entry's "active"
    // overrides the one in its prefab.
    void setActive(SceneObject& o, bool active) {
        if (&o == root_.get()) rootActive_ = active;
        else o.setActive(active);
    }

    // Checks both maps, as buildComponent does for component ids, to keep ids unique across the
    // two.
    void registerObject(const std::string& id, SceneObject& o, Scope& scope, const std::string& path) {
        if (scope.objects.count(id) || scope.components.count(id))
            fail(scope.file, path, "id", "id \"" + id + "\" is used twice");
        scope.objects.emplace(id, o.ref());
    }

    // --- plain values -------------------------------------------------------

    std::string readString(const Json& v, const Scope& scope, const std::string& path, const std::string& field) {
        if (!v.is_string()) fail(scope.file, path, field, "expected a string");
        return v.get<std::string>();
    }

    // Both bounds are inclusive. The vector and colour readers rely on this check before they
    // index the array and convert its items.
    static bool numbers(const Json& v, std::size_t minCount, std::size_t maxCount) {
        if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
        return std::all_of(v.begin(), v.end(), [](const Json& n) { return n.is_number(); });
    }

    Vec2 readVec2(const Json& v, const Scope& s, const std::string& path, const std::string& field) {
        if (!numbers(v, 2, 2)) fail(s.file, path, field, "expected [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }

    // Two numbers are enough and leave z at 0, so [3, 4] reads as (3, 4, 0).
    Vec3 readVec3(const Json& v, const Scope& s, const std::string& path, const std::string& field) {
        if (!numbers(v, 2, 3)) fail(s.file, path, field, "expected [x, y, z]");
        return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
    }

    // Array items are taken as they stand, without scaling or clamping; only the text form is
    // divided by 255. Alpha is 1 when left out.
    Color readColor(const Json& v, const Scope& s, const std::string& path, const std::string& field) {
        if (numbers(v, 3, 4))
            return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
        if (v.is_string()) {
            const std::string hex = v.get<std::string>();
            const bool shapeOk = hex.size() == 7 || hex.size() == 9;
            // All characters after the "#" are checked first, so std::stoi below gets only hex
            // digits and cannot throw.
            if (shapeOk && hex[0] == '#' &&
                hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Reads the two digits starting at the given offset. "#ff8000" gives 255, 128 and
                // 0, which become 1, about 0.502 and 0.
                auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
                return {byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.0f};
            }
        }
        fail(s.file, path, field, "expected [r, g, b, a] or \"#rrggbb(aa)\"");
    }

    // A single number is a turn about z, the usual case in 2D: 90 reads as (0, 0, 90).
    Vec3 readRotation(const Json& v, const Scope& s, const std::string& path) {
        if (v.is_number()) return {0, 0, v.get<float>()};
        return readVec3(v, s, path, "rotation");
    }

    // Also makes sure the value is an object, so callers can go on to look up keys in it. The last
    // argument takes the field's place in the error text.
    void checkKeys(const Json& j, std::initializer_list<const char*> keys, const Scope& s, const std::string& path,
                   const std::string& what) {
        if (!j.is_object()) fail(s.file, path, what, "expected an object");
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                fail(s.file, path, what, "unknown key \"" + key + "\"");
        }
    }

    // Writes only the keys that are present; on a prefab copy the rest keep the values from the
    // prefab.
    void readTransform(const Json& j, SceneObject& o, const Scope& s, const std::string& path) {
        checkKeys(j, {"position", "rotation", "scale"}, s, path, "transform");
        Transform& t = o.transform();
        if (j.contains("position")) t.setLocalPosition(readVec3(j["position"], s, path, "transform.position"));
        if (j.contains("rotation")) t.setLocalEulerAngles(readRotation(j["rotation"], s, path));
        if (j.contains("scale")) t.setLocalScale(readScale(j["scale"], s, path));
    }

    // Two numbers must leave z at 1, not at the 0 readVec3 fills in, which would flatten the
    // object: [2, 3] gives (2, 3, 1). The size is reliable here because readVec3 has already
    // checked it.
    Vec3 readScale(const Json& v, const Scope& s, const std::string& path) {
        const Vec3 scale = readVec3(v, s, path, "scale");
        return v.size() == 2 ? Vec3{scale.x, scale.y, 1} : scale;
    }

    void readRect(const Json& j, SceneObject& o, const Scope& s, const std::string& path) {
        checkKeys(j, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "rotation", "scale"}, s,
                  path, "rect");
        Transform& t = o.transform();
        // Done before any rectangle value is set, and even for an empty "rect", which is thus
        // enough to make the transform a rectangle.
        t.makeRect();
        if (j.contains("anchorMin")) t.setAnchorMin(readVec2(j["anchorMin"], s, path, "rect.anchorMin"));
        if (j.contains("anchorMax")) t.setAnchorMax(readVec2(j["anchorMax"], s, path, "rect.anchorMax"));
        if (j.contains("pivot")) t.setPivot(readVec2(j["pivot"], s, path, "rect.pivot"));
        if (j.contains("anchoredPosition"))
            t.setAnchoredPosition(readVec2(j["anchoredPosition"], s, path, "rect.anchoredPosition"));
        if (j.contains("sizeDelta")) t.setSizeDelta(readVec2(j["sizeDelta"], s, path, "rect.sizeDelta"));
        if (j.contains("rotation")) t.setLocalEulerAngles(readRotation(j["rotation"], s, path));
        if (j.contains("scale")) t.setLocalScale(readScale(j["scale"], s, path));
    }

    // --- components ---------------------------------------------------------

    void buildComponent(const Json& j, SceneObject& o, Scope& scope, const std::string& path) {
        checkKeys(j, {"type", "id", "enabled", "fields"}, scope, path, "component");
        if (!j.contains("type")) fail(scope.file, path, "component", "missing \"type\"");
        const std::string typeName = readString(j["type"], scope, path, "type");
        const SceneType* type = types_.find(typeName);
        if (!type) fail(scope.file, path, "", "unknown component type \"" + typeName + "\"");
        Component& c = type->add(o);
        if (j.contains("id")) {
            // Checked against objects too, because a component reference may name either kind.
            const std::string id = readString(j["id"], scope, path, typeName + ".id");
            if (scope.objects.count(id) || scope.components.count(id))
                fail(scope.file, path, typeName + ".id", "id \"" + id + "\" is used twice");
            scope.components.emplace(id, Ref<Component>(c));
        }
        if (j.contains("enabled")) {
            if (!j["enabled"].is_boolean()) fail(scope.file, path, typeName + ".enabled", "expected true or false");
            c.setEnabled(j["enabled"].get<bool>());
        }
        if (!j.contains("fields")) return;
        if (!j["fields"].is_object()) fail(scope.file, path, typeName + ".fields", "expected an object");
        // The JSON library keeps keys sorted, so fields are set in alphabetical order, not in file
        // order; no field may depend on another being set before it.
        for (const auto& [name, value] : j["fields"].items()) setField(c, *type, name, value, scope, path);
    }

    // Takes one of three ways: assets are looked up and stored, plain values are written into the
    // component's memory, and references are queued for resolve.
    void setField(Component& c, const SceneType& type, const std::string& name, const Json& v, const Scope& s,
                  const std::string& path) {
        const std::string where = type.type->name + "." + name;
        // Tried before the declared fields, because an asset field is declared there as a plain
        // value and would end in the failure at the bottom.
        if (const AssetField* asset = type.hints.asset(name)) {
            if (v.is_null()) return asset->clear(c);
            const std::string assetName = readString(v, s, path, where);
            if (!asset->assign(c, assets_, assetName)) {
                // A non-empty text means the library knows the asset but could not use it; an
                // empty one means the name is unknown.
                const std::string_view why = assets_.failure(assetName);
                fail(s.file, path, where,
                     why.empty() ? "unknown " + kindName(asset->kind) + " \"" + assetName + "\""
                                 : kindName(asset->kind) + " \"" + assetName + "\" is damaged: " + std::string(why));
            }
            return;
        }
        const FieldInfo* field = type.type->fields.find(name);
        if (!field) fail(s.file, path, where, "unknown field");
        // An untyped address: each case below has to cast it to exactly the C++ type that its
        // FieldType stands for.
        void* at = field->address(c);
        switch (field->type) {
        case FieldType::Bool:
            if (!v.is_boolean()) fail(s.file, path, where, "expected true or false");
            *static_cast<bool*>(at) = v.get<bool>();
            return;
        case FieldType::Int:
            // A number written as 3.0 is a float to the parser and is refused here.
            if (!v.is_number_integer()) fail(s.file, path, where, "expected an integer");
            *static_cast<int*>(at) = v.get<int>();
            return;
        case FieldType::Float:
            // Whole numbers are accepted too, so 2 is stored as 2.0f.
            if (!v.is_number()) fail(s.file, path, where, "expected a number");
            *static_cast<float*>(at) = v.get<float>();
            return;
        case FieldType::String:
            *static_cast<std::string*>(at) = readString(v, s, path, where);
            return;
        case FieldType::Vec2: *static_cast<Vec2*>(at) = readVec2(v, s, path, where); return;
        case FieldType::Vec3: *static_cast<Vec3*>(at) = readVec3(v, s, path, where); return;
        case FieldType::Color: *static_cast<Color*>(at) = readColor(v, s, path, where); return;
        // Written through an int pointer, so the enumeration behind such a field has to be stored
        // as an int.
        case FieldType::Enum: *static_cast<int*>(at) = readEnum(v, type.hints.enumNamesOf(name), s, path, where); return;
        case FieldType::ObjectRef:
        case FieldType::ComponentRef:
        case FieldType::ObjectRefList:
        case FieldType::ComponentRefList:
            // The value's shape is not checked yet, so a malformed reference is reported only
            // after the whole tree has been built.
            refs_.push_back({Ref<Component>(c), field, v, &s, path, where});
            return;
        case FieldType::Value: break;
        }
        fail(s.file, path, where, "this field cannot be authored in a scene file");
    }

    // Accepts a member's name or its number. With the names MatchWidthOrHeight, Expand and Shrink,
    // "Expand" gives 1 and 3 is refused. Without names only integers are accepted, and their range
    // is not checked.
    int readEnum(const Json& v, const std::vector<std::string>* names, const Scope& s, const std::string& path,
                 const std::string& where) {
        if (v.is_number_integer()) {
            const int value = v.get<int>();
            if (names && (value < 0 || value >= static_cast<int>(names->size())))
                fail(s.file, path, where, "no member with value " + std::to_string(value));
            return value;
        }
        if (v.is_string() && names) {
            const auto found = std::find(names->begin(), names->end(), v.get<std::string>());
            // The position in the list is the value, so a named enumeration must count up from 0
            // without gaps, in the order of its names.
            if (found != names->end()) return static_cast<int>(found - names->begin());
            fail(s.file, path, where, "unknown member \"" + v.get<std::string>() + "\"");
        }
        fail(s.file, path, where, names ? "expected a member name or an integer" : "expected an integer");
    }

    // --- references ---------------------------------------------------------

    void resolve(const PendingRef& p) {
        Component* c = p.component.get();
        if (!c) return;
        const bool list = p.field->type == FieldType::ObjectRefList || p.field->type == FieldType::ComponentRefList;
        const bool objects = p.field->type == FieldType::ObjectRef || p.field->type == FieldType::ObjectRefList;
        // A list must be an array, even when empty; null stands for no target only in a single
        // reference or as an item. A null item keeps its place as an empty handle.
        if (list && !p.value.is_array()) fail(p.scope->file, p.path, p.fieldName, "expected an array of references");
        // Stored through the field's own typed setters, never through a cast
        // between handle types.
        if (objects) {
            std::vector<Ref<SceneObject>> found;
            if (list) for (const Json& item : p.value) found.push_back(findObject(p, item));
            else found.push_back(findObject(p, p.value));
            p.field->assignObjects(*c, found);
            return;
        }
        std::vector<Ref<Component>> found;
        if (list) for (const Json& item : p.value) found.push_back(findComponent(p, item));
        else found.push_back(findComponent(p, p.value));
        p.field->assignComponents(*c, found);
    }

    // Callers handle null first. Exactly one key is allowed, so extra keys beside "ref" are
    // reported.
    std::string refId(const PendingRef& p, const Json& v) {
        if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string())
            fail(p.scope->file, p.path, p.fieldName, "expected {\"ref\": \"id\"} or null");
        return v["ref"].get<std::string>();
    }

    Ref<SceneObject> findObject(const PendingRef& p, const Json& v) {
        if (v.is_null()) return {};
        const std::string id = refId(p, v);
        // Searched only in the scope the field was read in, so each copy of a prefab is wired to
        // its own objects.
        const auto found = p.scope->objects.find(id);
        if (found == p.scope->objects.end())
            fail(p.scope->file, p.path, p.fieldName, "dangling reference: no object with id \"" + id + "\"");
        return found->second;
    }

    // The id may name a component, or an object whose first fitting component is then taken. A
    // named component that does not fit is an error, with no search for another.
    Ref<Component> findComponent(const PendingRef& p, const Json& v) {
        if (v.is_null()) return {};
        const std::string id = refId(p, v);
        if (const auto named = p.scope->components.find(id); named != p.scope->components.end()) {
            if (!p.field->acceptsComponent(*named->second.get()))
                fail(p.scope->file, p.path, p.fieldName, "component \"" + id + "\" does not fit this field");
            return named->second;
        }
        const auto object = p.scope->objects.find(id);
        if (object == p.scope->objects.end())
            fail(p.scope->file, p.path, p.fieldName, "dangling reference: nothing with id \"" + id + "\"");
        SceneObject& target = *object->second.get();
        // Follows the object's component order. To reach the second of two fitting components, the
        // file has to give that component an id of its own.
        for (std::size_t i = 0; i < target.componentCount(); ++i)
            if (p.field->acceptsComponent(*target.componentAt(i))) return Ref<Component>(target.componentAt(i));
        fail(p.scope->file, p.path, p.fieldName, "object \"" + id + "\" has no component of this field's type");
    }

    World& world_;
    const SceneTypes& types_;
    AssetLibrary& assets_;
    const std::filesystem::path& contentRoot_;
    // Kept until the load ends, because the queued references point into these scopes.
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<PendingRef> refs_;
    std::vector<std::string> files_;
    Ref<SceneObject> root_;
    // Stays true when neither the scene nor a prefab at its root says anything about "active".
    bool rootActive_ = true;
    bool done_ = false;
    int depth_ = 0;
};

// Logs before the text is moved into the result. The root stays empty, so the result tests as
// false.
SceneLoadResult failed(std::string text) {
    log::error("scene", text);
    return {{}, std::move(text)};
}

}  // namespace

// The types and the asset library are held by reference and must outlive the loader; the path is
// its own copy.
SceneLoader::SceneLoader(const SceneTypes& types, AssetLibrary& assets, std::filesystem::path contentRoot)
    : types_(types), assets_(assets), contentRoot_(std::move(contentRoot)) {}

// The name is checked before it is joined to the content root. It is then passed on as the label,
// which lets prefab loops back to this file be found.
SceneLoadResult SceneLoader::load(World& world, std::string_view file, SceneObject* parent) const {
    const std::string name(file);
    if (!safeRelativePath(name)) return failed(name + ": not a content path");
    std::ifstream in(contentRoot_ / name, std::ios::binary);
    if (!in) return failed(name + ": cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    return loadText(world, text.str(), name, parent);
}

// The label is more than error text: it starts the chain of open files, so a prefab with the same
// name is refused as including itself.
SceneLoadResult SceneLoader::loadText(World& world, std::string_view json, std::string_view label,
                                      SceneObject* parent) const {
    const std::string file(label);
    Json document;
    // Parsed in a separate block so that a syntax error is told apart from content that parses but
    // does not fit.
    try {
        document = Json::parse(json);
    } catch (const Json::exception& e) {
        return failed(file + ": not valid JSON: " + e.what());
    } catch (const std::bad_alloc&) {
        return failed(file + ": not enough memory to read it");
    }
    try {
        // Created inside the try block so that its destructor has removed the partial tree before
        // a handler logs the failure.
        Build build(world, types_, assets_, contentRoot_);
        return {build.run(document, file, parent), {}};
    } catch (const LoadFailure& failure) {
        return failed(failure.text);
    } catch (const Json::exception& e) {
        // Catches type errors from the JSON library that no check above turned into a message,
        // such as a numeric "name" beside an unknown key. Only the outermost file is named.
        return failed(file + ": malformed content: " + e.what());
    } catch (const std::bad_alloc&) {
        return failed(file + ": not enough memory to load it");
    }
}

}  // namespace eng
