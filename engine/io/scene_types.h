#pragma once
// The component types scene files may name, with what the loader needs on
// top of their field declarations.
//
// Most fields load through the component's describe() alone. A component
// with asset fields (sprites, textures, materials — declared in describe()
// as plain values so copies carry them) or enumeration fields that authors
// write by member name adds a second static function next to describe():
//
//     static void describeScene(eng::SceneFieldHints& h) {
//         h.sprite("sprite", &Image::sprite);
//         h.enumNames("startAxis", {"Horizontal", "Vertical"});
//     }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/material.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"

namespace eng {

class AssetLibrary;

enum class AssetKind { Sprite, Texture, Material };

struct AssetField {
    std::string name;
    AssetKind kind = AssetKind::Sprite;
    // Looks the asset up and stores it; false if the library has no such asset.
    std::function<bool(Component&, AssetLibrary&, std::string_view assetName)> assign;
    std::function<void(Component&)> clear;
};

class SceneFieldHints {
public:
    template <class C>
    void sprite(std::string_view name, std::shared_ptr<Sprite> C::*member) {
        addAsset<C, Sprite>(name, AssetKind::Sprite, member);
    }
    template <class C>
    void texture(std::string_view name, std::shared_ptr<Texture> C::*member) {
        addAsset<C, Texture>(name, AssetKind::Texture, member);
    }
    template <class C>
    void material(std::string_view name, std::shared_ptr<Material> C::*member) {
        addAsset<C, Material>(name, AssetKind::Material, member);
    }
    void enumNames(std::string_view field, std::vector<std::string> names) {
        enums_[std::string(field)] = std::move(names);
    }

    const AssetField* asset(std::string_view name) const;
    // Member names of an enumeration field (index = value), or null.
    const std::vector<std::string>* enumNamesOf(std::string_view field) const;

private:
    template <class C, class A>
    void addAsset(std::string_view name, AssetKind kind, std::shared_ptr<A> C::*member);
    static std::shared_ptr<void> lookUp(AssetLibrary& library, AssetKind kind, std::string_view name);

    std::vector<AssetField> assets_;
    std::map<std::string, std::vector<std::string>, std::less<>> enums_;
};

struct SceneType {
    const ComponentType* type = nullptr;
    Component& (*add)(SceneObject&) = nullptr;
    SceneFieldHints hints;
};

class SceneTypes {
public:
    // Registers T under its type name; a second registration of a name replaces the first.
    template <class T>
    SceneTypes& add() {
        SceneType entry;
        entry.type = &componentType<T>();
        entry.add = [](SceneObject& o) -> Component& { return o.addComponent<T>(); };
        if constexpr (requires(SceneFieldHints& h) { T::describeScene(h); }) T::describeScene(entry.hints);
        types_[entry.type->name] = std::move(entry);
        return *this;
    }

    // Replaces the hints of a registered type (for types that cannot carry
    // describeScene themselves).
    void setHints(std::string_view name, SceneFieldHints hints);

    const SceneType* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, SceneType, std::less<>> types_;
};

// Registers the core's own component types (camera, canvas, canvas scaler).
void addCoreSceneTypes(SceneTypes& types);

template <class C, class A>
void SceneFieldHints::addAsset(std::string_view name, AssetKind kind, std::shared_ptr<A> C::*member) {
    AssetField field;
    field.name = std::string(name);
    field.kind = kind;
    field.assign = [member, kind](Component& c, AssetLibrary& library, std::string_view assetName) {
        auto found = std::static_pointer_cast<A>(lookUp(library, kind, assetName));
        if (!found) return false;
        static_cast<C&>(c).*member = std::move(found);
        return true;
    };
    field.clear = [member](Component& c) { (static_cast<C&>(c).*member).reset(); };
    assets_.push_back(std::move(field));
}

}  // namespace eng
