#pragma once
// A material: a shader name and named float, colour and texture parameters.
// Images that change their material work on their own copy (clone()), so the
// shared original stays as authored.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/texture.h"

namespace eng {

class Material {
public:
    explicit Material(std::string shader = "default", std::string name = {})
        : shader_(std::move(shader)), name_(std::move(name)) {}

    // An independent copy (textures are shared, as assets are).
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    const std::string& shader() const { return shader_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void setFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    void setColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
    void setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        textures_[std::string(name)] = std::move(texture);
    }

    bool hasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    bool hasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    bool hasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }
    // Unset parameters read as 0, white and none.
    float getFloat(std::string_view name) const;
    Color getColor(std::string_view name) const;
    std::shared_ptr<Texture> getTexture(std::string_view name) const;

private:
    std::string shader_;
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace eng
