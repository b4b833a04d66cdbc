#include "game/museum/color_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen_space.h"
#include "engine/core/sprite.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/ui/image.h"
#include "game/data/cultural_relic.h"
#include "game/framework/math_utility.h"

namespace rv {

namespace {
constexpr const char* kLog = "colouring";
// Rows of the dab marked changed together, so the composite redone for it
// follows the disc rather than its bounding box.
constexpr int kBandRows = 8;
}  // namespace

void ColorPicture::describe(eng::FieldList& f) { f.add("_material", &ColorPicture::_material); }

void ColorPicture::describeScene(eng::SceneFieldHints& h) { h.material("_material", &ColorPicture::_material); }

void ColorPicture::Init(const CulturalRelic* relic) {
    if (eng::Image* image = object().component<eng::Image>()) {
        // Without a relic the image keeps the picture it shows.
        if (relic) {
            const std::string& name = relic->GetData()._colorPicture;
            image->sprite = eng::findSprite(world(), name);
            if (!image->sprite)
                eng::log::warning(kLog, "relic " + std::to_string(relic->GetID()) + " has no colouring picture \"" + name + "\"");
        }
        image->setNativeSize();
        if (_material) image->setOwnMaterial(_material->clone());
        const auto& picture = image->sprite ? image->sprite->texture() : nullptr;
        if (picture && picture->readable() && picture->width() > 0 && picture->height() > 0) {
            _textureOld = picture;
            MakeCopy(*image);
        } else {
            _textureOld = nullptr;
            _textureNew = nullptr;
        }
    }
    _currentColor = eng::Color::clear();
    _isPointerEnter = false;
    BrushStyle(EBrushStyle::SmallCircle);
}

void ColorPicture::ReInit() {
    eng::Image* image = object().component<eng::Image>();
    if (!image || !_textureOld) return;
    MakeCopy(*image);
}

void ColorPicture::MakeCopy(eng::Image& image) {
    _textureNew = _textureOld->copy();
    _textureNew->setReadable(true);
    _textureNew->setKeepCpuCopy(true);
    _textureNew->setName(_textureOld->name() + " (painted)");
    if (_material) image.material().setTexture("_ColorTex", _textureNew);
    _textureWidth = static_cast<float>(_textureNew->width());
    _textureHeight = static_cast<float>(_textureNew->height());
}

void ColorPicture::BrushStyle(EBrushStyle style) {
    _brushStyle = style;
    if (const auto radius = BrushRadius(style)) _brushSize = *radius;
}

EBrushStyle ColorPicture::ChangeBrushStyle() {
    const int next = (static_cast<int>(_brushStyle) + 1) % 2;
    BrushStyle(static_cast<EBrushStyle>(next));
    return _brushStyle;
}

bool ColorPicture::OnUpdate(std::span<const TouchControlData> touches) {
    if (!_isPointerEnter || !HasColor() || !_textureNew) return false;
    if (touches.empty() || touches.front()._status == TouchStatus::Up) return false;
    const eng::Vec2 screen{touches.front()._position.x, touches.front()._position.y};
    const auto local = eng::screenPointToLocalPointInRectangle(transform(), screen, eng::Camera::main(world()));
    if (!local) return false;
    PaintAt(*local);
    return true;
}

void ColorPicture::PaintAt(eng::Vec2 localPoint) {
    if (!_textureNew || !HasColor()) return;
    StampDisc(localPoint);
    _textureNew->apply();
}

// Offsets dx, dy run from -r in steps of 1 while below r; each offset inside
// the circle sets the texel at trunc(centre + offset + size / 2). The order
// does not change the result, so the disc is walked row by row: columns are
// worked out once per dab, and in each row the offsets inside the circle are
// one run of the dx sequence, found from a square-root estimate and settled
// with the exact test.
void ColorPicture::StampDisc(eng::Vec2 centre) {
    const float r = _brushSize;
    const int width = _textureNew->width(), height = _textureNew->height();
    const std::span<eng::Color32> texels = _textureNew->editTexels({});  // marks nothing yet
    if (texels.empty() || !(r > 0)) return;
    // A dab wholly off the picture (or at no real point) writes nothing;
    // beyond here every column and row fits an int.
    const float x = centre.x + _textureWidth / 2, y = centre.y + _textureHeight / 2;
    if (!(x > -r && x < static_cast<float>(width) + r && y > -r && y < static_cast<float>(height) + r)) return;
    _columns.clear();
    _offsets.clear();
    for (float dx = -r; dx < r; dx += 1) {
        _offsets.push_back(dx);
        _columns.push_back(static_cast<int>(centre.x + dx + _textureWidth / 2));
    }
    const eng::Color32 paint = _currentColor.toColor32();
    eng::PixelRect band{};
    int bandRows = 0;
    const auto markBand = [&] {
        if (!band.empty()) _textureNew->editTexels(band);
        band = {};
        bandRows = 0;
    };
    for (float dy = -r; dy < r; dy += 1) {
        const int row = static_cast<int>(centre.y + dy + _textureHeight / 2);
        if (row < 0 || row >= height) continue;
        const MathUtility::DabSpan span = MathUtility::DabRowSpan(_offsets, dy, r);
        if (!span.found) continue;
        const int first = span.first, last = span.last;
        const int from = std::max(_columns[first], 0), to = std::min(_columns[last], width - 1);
        if (from > to) continue;
        eng::Color32* rowTexels = texels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (int i = first; i <= last; ++i)
            if (const int column = _columns[i]; column >= 0 && column < width) rowTexels[column] = paint;
        band = band.united({from, row, to - from + 1, 1});
        if (++bandRows == kBandRows) markBand();
    }
    markBand();
}

bool ColorPicture::RestorePainting(int width, int height, std::span<const eng::Color32> texels) {
    if (!_textureNew || width != _textureNew->width() || height != _textureNew->height() ||
        texels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    const std::span<eng::Color32> target = _textureNew->editTexels({0, 0, width, height});
    if (target.size() != texels.size()) return false;
    std::copy(texels.begin(), texels.end(), target.begin());
    _textureNew->apply();
    return true;
}

}  // namespace rv
