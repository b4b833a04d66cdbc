#pragma once
// A barrier over the landscape (leaves, ice, stone, dirt): six taps break
// it, its picture changing as it goes; it then vanishes or leaves a grey pit.
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/io/scene_types.h"
#include "game/effects/sound_type.h"
#include "game/framework/function.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class Sprite;
}  // namespace eng

namespace rv {

class DestroyableBarrier : public eng::Component {
public:
    static constexpr std::string_view typeName = "DestroyableBarrier";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    static constexpr int kFullHealth = 6;

    void Init();
    // Breaks the barrier at once, without sound or effect.
    void ForceDestroy();
    void SetOnDestroyedCallback(Function<DestroyableBarrier*> callback) {
        if (callback) _onDestroyedCallback = std::move(callback);
    }
    void SetSoundType(ESoundType sound) { _soundType = sound; }
    void SetIsIceStone(bool ice) { _isIceStone = ice; }
    void SetInteractable(bool interactable);

    int Health() const { return _health; }
    ESoundType SoundType() const { return _soundType; }
    bool IsIceStone() const { return _isIceStone; }

    int _health = kFullHealth;
    std::shared_ptr<eng::Sprite> _healthLevel6, _healthLevel5, _healthLevel4, _healthLevel3, _healthLevel2,
        _healthLevel1;
    bool _havePit = false;
    eng::Ref<eng::SceneObject> _parent;

private:
    void OnHit();
    void UpdateHealthState();
    void Break();

    ESoundType _soundType = ESoundType::Unknown;
    Function<DestroyableBarrier*> _onDestroyedCallback;
    bool _isIceStone = false;
    bool _hooked = false;
    bool _silent = false;
};

// One of a landscape's hidden entrances; a tap reports itself.
class Entrance : public eng::Component {
public:
    static constexpr std::string_view typeName = "Entrance";

    void Init();
    void SetOnClickCallBack(Function<> callback) {
        if (callback) _onClickCallBack = std::move(callback);
    }
    void SetInteractable(bool interactable);

private:
    void OnClick() { _onClickCallBack(); }

    Function<> _onClickCallBack;
    bool _hooked = false;
};

}  // namespace rv
