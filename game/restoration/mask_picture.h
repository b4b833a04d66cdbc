#pragma once
// A scratch-off mask on an image. It keeps a private, writable copy of the
// image's picture and, on every frame a finger is over it, clears a disc of
// texels of that copy under the first touch. Without a material the copy is
// what the image shows, so the picture itself comes off; with a material the
// copy becomes the mask of the topmost dirt layer still on ("_DustFactor",
// then "_RockFactor", then "_DirtyFactor"), so that layer comes off.
//
// The number of cleared texels is kept up to date while rubbing (a texel
// counts once, when its alpha drops to 0; texels transparent in the picture
// count from the start), so asking for the cleaned share costs nothing.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/material.h"
#include "engine/core/texture.h"
#include "engine/io/scene_types.h"
#include "engine/math/vec.h"
#include "engine/ui/pointer_events.h"
#include "game/app/shell/touch_controller.h"

namespace eng {
class Image;
}

namespace rv {

class MaskPicture : public eng::Component,
                    public eng::PointerEnterHandler,
                    public eng::PointerExitHandler,
                    public eng::PointerDownHandler,
                    public eng::PointerUpHandler,
                    public eng::DragHandler,
                    public eng::EndDragHandler {
public:
    static constexpr std::string_view typeName = "MaskPicture";
    static void describe(eng::FieldList& f);
    static void describeScene(eng::SceneFieldHints& h);

    // The dirt layer being rubbed.
    enum class EMask { Finished = 0, Dirty = 1, Rock = 2, Dust = 3, Unknown = 268435455 };

    static constexpr float kDefaultBrushSize = 50;
    static constexpr float kDefaultNeedCleanPercentage = 0.99f;

    // Makes the copy of the image's picture (and the image's own material).
    void Init();
    void SetBrushSize(float size) { _brushSize = size; }
    // A fresh copy for the next layer.
    void ReInit();
    // Whether the current layer is clean: the cleared share is strictly above
    // `percentage`. A clean layer is removed (and the mask re-armed when
    // `_autoActive`, else switched off).
    bool CleanPercentage(float percentage);
    // Removes the current layer at once.
    void CleanImmediate() { ResetPercentage(false); }

    bool IsActive() const { return _isActive; }
    void IsActive(bool active) { _isActive = active; }
    void ForceStop(bool stop) { _forceStop = stop; }
    float NeedCleanPercentage() const { return _needCleanPercentage; }

    // One rubbed frame at a point of the mask's rectangle (from its pivot):
    // clears the disc, uploads the changed texels, picks the layer. Nothing
    // while the mask is not active.
    void RubAt(eng::Vec2 localPoint);

    EMask CurrentLayer() const { return _mask; }
    float BrushSize() const { return _brushSize; }
    const std::shared_ptr<eng::Texture>& CopyTexture() const { return _textureNew; }
    std::int64_t ClearedTexels() const { return _clearedTexels; }
    bool IsPointerEnter() const { return _isPointerEnter; }

    void onPointerEnter(const eng::PointerEvent&) override { _isPointerEnter = true; }
    void onPointerDown(const eng::PointerEvent&) override { _isPointerEnter = true; }
    void onPointerExit(const eng::PointerEvent&) override { _isPointerEnter = false; }
    void onPointerUp(const eng::PointerEvent&) override { _isPointerEnter = false; }
    void onDrag(const eng::PointerEvent&) override {}
    void onEndDrag(const eng::PointerEvent&) override {}

    // Authored.
    bool _autoActive = false;
    std::shared_ptr<eng::Material> _material;
    float _brushSize = kDefaultBrushSize;
    float _needCleanPercentage = kDefaultNeedCleanPercentage;

protected:
    void update() override;

private:
    eng::Image* OwnImage() const;
    // The image's picture if its texels can be read and written, else none.
    std::shared_ptr<eng::Texture> WritablePicture(const eng::Image& image) const;
    void TakeCopyOf(eng::Image& image, const std::shared_ptr<eng::Texture>& picture);
    struct Band {
        int minX, minY, maxX, maxY;
    };
    void ClearDisc(eng::Vec2 centre);
    // Clears columns from..to of one row (those already clear stay out of the band).
    void ClearSpan(eng::Color32* rowTexels, int from, int to, int row, Band& band);
    void PickLayer(eng::Image& image);
    bool ResetPercentage(bool start);

    bool _isPointerEnter = false;
    bool _isActive = false;
    bool _forceStop = false;
    std::shared_ptr<eng::Texture> _textureNew;
    float _textureWidth = -1;
    float _textureHeight = -1;
    EMask _mask = EMask::Unknown;
    std::int64_t _clearedTexels = 0;
    std::vector<TouchControlData> _touches;  // reused every frame
    std::vector<int> _columns;               // scratch: the disc's columns
    std::vector<float> _offsets;             // scratch: the dx offset of each column
    std::vector<int> _breaks;                // scratch: gaps or repeats among the columns so far
    static constexpr int kBandRows = 8;
    std::vector<Band> _bands;  // scratch: what changed, per band of rows
};

}  // namespace rv
