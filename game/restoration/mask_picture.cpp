#include "game/restoration/mask_picture.h"
#include "game/framework/math_utility.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/sprite.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/decode_ahead.h"
#include "engine/ui/image.h"

namespace rv {

namespace {

constexpr const char* kLog = "mask";

struct Layer {
    MaskPicture::EMask mask;
    const char* factor;
    const char* texture;
};
// Topmost first: the order in which layers come off.
constexpr Layer kLayers[] = {
    {MaskPicture::EMask::Dust, "_DustFactor", "_DustTexFactor"},
    {MaskPicture::EMask::Rock, "_RockFactor", "_RockTexFactor"},
    {MaskPicture::EMask::Dirty, "_DirtyFactor", "_DirtyTexFactor"},
};

std::string nameOf(const eng::SceneObject& object) { return "'" + object.name() + "'"; }

// Cleared texels of a picture: those already fully transparent.
std::int64_t countCleared(const eng::Texture& texture) {
    const auto texels = texture.texels();
    return std::count_if(texels.begin(), texels.end(), [](const eng::Color32& t) { return t.a == 0; });
}

}  // namespace

void MaskPicture::describe(eng::FieldList& f) {
    f.add("_autoActive", &MaskPicture::_autoActive, false);
    f.add("_material", &MaskPicture::_material);
    f.add("_brushSize", &MaskPicture::_brushSize, kDefaultBrushSize);
    f.add("_needCleanPercentage", &MaskPicture::_needCleanPercentage, kDefaultNeedCleanPercentage);
}

void MaskPicture::describeScene(eng::SceneFieldHints& h) { h.material("_material", &MaskPicture::_material); }

eng::Image* MaskPicture::OwnImage() const { return object().component<eng::Image>(); }

std::shared_ptr<eng::Texture> MaskPicture::WritablePicture(const eng::Image& image) const {
    const auto& picture = image.sprite ? image.sprite->texture() : nullptr;
    if (!picture || !picture->readable() || picture->width() <= 0 || picture->height() <= 0) return nullptr;
    return picture;
}

void MaskPicture::Init() {
    eng::Image* image = OwnImage();
    if (image == nullptr) {
        eng::log::warning(kLog, "the mask on " + nameOf(object()) + " has no image; it cannot be rubbed");
    } else if (_material) {
        for (const Layer& layer : kLayers)
            if (!_material->hasFloat(layer.factor)) {
                eng::log::warning(kLog, "the mask material of " + nameOf(object()) + " has no \"" + layer.factor +
                                            "\"; the mask cannot be rubbed");
                _mask = EMask::Unknown;
                return;
            }
        auto own = _material->clone();
        own->setColor("_Color", image->color);
        image->setOwnMaterial(std::move(own));
    }
    if (image != nullptr) {
        if (const auto picture = WritablePicture(*image)) {
            TakeCopyOf(*image, picture);
            _isActive = true;
        } else {
            eng::log::warning(kLog, "the picture of " + nameOf(object()) +
                                        " is missing, empty or not writable; the mask cannot be rubbed");
        }
    }
    _mask = EMask::Unknown;
}

void MaskPicture::ReInit() {
    if (_mask == EMask::Unknown) return;
    eng::Image* image = OwnImage();
    if (image == nullptr) return;
    const auto picture = WritablePicture(*image);
    if (!picture) return;
    TakeCopyOf(*image, picture);
    _isActive = true;
}

void MaskPicture::TakeCopyOf(eng::Image& image, const std::shared_ptr<eng::Texture>& picture) {
    // Decoded ahead when the level was chosen (waits for it if still under way).
    if (eng::DecodeAhead* ahead = eng::DecodeAhead::of(world())) ahead->collect(*picture);
    // The copy is written at run time: it must keep its texels on the CPU.
    _textureNew = picture->copy();
    _textureNew->setReadable(true);
    _textureNew->setName(picture->name() + " (mask)");
    if (!_material) {
        const eng::Sprite& old = *image.sprite;
        image.sprite = std::make_shared<eng::Sprite>(_textureNew, old.pixelRect(), old.pivot(), old.pixelsPerUnit(),
                                                     old.name());
    }
    _textureWidth = static_cast<float>(_textureNew->width());
    _textureHeight = static_cast<float>(_textureNew->height());
    _clearedTexels = countCleared(*_textureNew);
}

void MaskPicture::update() {
    if (!_isActive || !_isPointerEnter || _forceStop) return;
    TouchController::Instance().UpdateTouchControl(_touches);
    if (_touches.empty()) return;
    const eng::Vec2 screen{_touches.front()._position.x, _touches.front()._position.y};
    const auto local = eng::screenPointToLocalPointInRectangle(transform(), screen, eng::Camera::main(world()));
    if (!local) return;
    RubAt(*local);
}

void MaskPicture::RubAt(eng::Vec2 localPoint) {
    if (!_textureNew || !_isActive) return;
    ClearDisc(localPoint);
    _textureNew->apply();
    if (eng::Image* image = OwnImage(); image != nullptr && _material) PickLayer(*image);
}

// Offsets dx, dy run from -r in steps of 1 while below r; each offset inside
// the circle clears the texel at trunc(centre + offset + size / 2). The order
// in which offsets are visited does not change the result, so the disc is
// walked row by row (along memory): columns are worked out once, rows outside
// the texture are skipped, and in each row the offsets inside the circle are
// one run of the dx sequence, whose ends are found from a square-root
// estimate and settled with the exact test.
void MaskPicture::ClearDisc(eng::Vec2 centre) {
    const float r = _brushSize;
    const int width = _textureNew->width(), height = _textureNew->height();
    const std::span<eng::Color32> texels = _textureNew->editTexels({});  // marks nothing yet
    if (texels.empty()) return;
    _columns.clear();
    _offsets.clear();
    _breaks.clear();
    for (float dx = -r; dx < r; dx += 1) {
        const int column = static_cast<int>(centre.x + dx + _textureWidth / 2);
        // Counts the places so far where the next column is not one further
        // (truncation repeats column 0 around it; rounding may skip one).
        _breaks.push_back(_columns.empty() ? 0 : _breaks.back() + (column - _columns.back() != 1 ? 1 : 0));
        _offsets.push_back(dx);
        _columns.push_back(column);
    }
    const int count = static_cast<int>(_offsets.size());
    // The changed texels are marked as bands of rows, so that what is redone
    // from them (the dirt composite) follows the stroke, not its bounding box.
    _bands.assign(static_cast<std::size_t>(count / kBandRows + 1), Band{width, height, -1, -1});
    int j = 0;
    for (float dy = -r; dy < r; dy += 1, ++j) {
        const int row = static_cast<int>(centre.y + dy + _textureHeight / 2);
        if (row < 0 || row >= height || count == 0) continue;
        const MathUtility::DabSpan span = MathUtility::DabRowSpan(_offsets, dy, r);
        if (!span.found) continue;
        const int first = span.first, last = span.last;
        eng::Color32* rowTexels = texels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        Band& band = _bands[static_cast<std::size_t>(j / kBandRows)];
        if (_breaks[last] == _breaks[first]) {
            // One column per offset (the usual case): a plain span of the row.
            ClearSpan(rowTexels, std::max(_columns[first], 0), std::min(_columns[last], width - 1), row, band);
            continue;
        }
        for (int i = first; i <= last; ++i) {
            const int column = _columns[i];
            if (column < 0 || column >= width) continue;
            eng::Color32& texel = rowTexels[column];
            if (std::bit_cast<std::uint32_t>(texel) == 0) continue;  // already clear: nothing to write
            if (texel.a > 0) ++_clearedTexels;
            texel = {0, 0, 0, 0};
            band.minX = std::min(band.minX, column), band.maxX = std::max(band.maxX, column);
            band.minY = std::min(band.minY, row), band.maxY = std::max(band.maxY, row);
        }
    }
    for (const Band& band : _bands)
        if (band.maxX >= 0)
            _textureNew->editTexels({band.minX, band.minY, band.maxX - band.minX + 1, band.maxY - band.minY + 1});
}

void MaskPicture::ClearSpan(eng::Color32* rowTexels, int from, int to, int row, Band& band) {
    const auto clear = [](const eng::Color32& t) { return std::bit_cast<std::uint32_t>(t) == 0; };
    while (from <= to && clear(rowTexels[from])) ++from;
    while (to >= from && clear(rowTexels[to])) --to;
    if (from > to) return;
    std::int64_t cleared = 0;
    for (int column = from; column <= to; ++column) {
        cleared += rowTexels[column].a > 0 ? 1 : 0;
        rowTexels[column] = {0, 0, 0, 0};
    }
    _clearedTexels += cleared;
    band.minX = std::min(band.minX, from), band.maxX = std::max(band.maxX, to);
    band.minY = std::min(band.minY, row), band.maxY = std::max(band.maxY, row);
}

void MaskPicture::PickLayer(eng::Image& image) {
    eng::Material& material = image.material();
    for (const Layer& layer : kLayers)
        if (material.getFloat(layer.factor) > 0) {
            material.setTexture(layer.texture, _textureNew);
            _mask = layer.mask;
            return;
        }
    _mask = EMask::Finished;
}

bool MaskPicture::CleanPercentage(float percentage) {
    if (!_textureNew) return false;
    const auto total = static_cast<std::int64_t>(_textureNew->width()) * _textureNew->height();
    const float share = static_cast<float>(_clearedTexels) / static_cast<float>(total);
    if (!(share > percentage)) return false;
    if (_autoActive) return ResetPercentage(true);
    ResetPercentage(false);
    _isActive = false;
    return true;
}

bool MaskPicture::ResetPercentage(bool start) {
    eng::Image* image = OwnImage();
    if (image == nullptr || image->renderMaterial() == nullptr) return false;
    bool result = false;
    switch (_mask) {
        case EMask::Finished: result = true; break;
        case EMask::Dirty: image->material().setFloat("_DirtyFactor", 0); break;
        case EMask::Rock: image->material().setFloat("_RockFactor", 0); break;
        case EMask::Dust: image->material().setFloat("_DustFactor", 0); break;
        case EMask::Unknown: break;
    }
    if (start) ReInit();
    switch (_mask) {
        case EMask::Dust: _mask = EMask::Rock; break;
        case EMask::Rock: _mask = EMask::Dirty; break;
        case EMask::Dirty: _mask = EMask::Finished; break;
        case EMask::Finished: case EMask::Unknown: break;
    }
    return result;
}

}  // namespace rv
