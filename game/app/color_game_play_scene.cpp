/*
 * Runs the colouring screen between a palette, a picture and a store of kept paintings. Init
 * builds the swatches and binds the buttons, SetCulturalRelic loads a relic into the picture, and
 * OnUpdate then feeds it the touches of each frame. The flag _unkept links painting to saving: a
 * stroke sets it, and lifting the finger, changing the relic or leaving the screen saves and
 * clears it. The picture holds the current colour and brush style, and the swatches and the brush
 * dot are redrawn from it after each change.
 */
#include "game/app/color_game_play_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/shell/localization.h"
#include "game/data/cultural_relic.h"
#include "game/effects/sound_manager.h"
#include "game/museum/brush.h"
#include "game/museum/color_picture.h"
#include "game/museum/colour_painting_store.h"
#include "game/restoration/introduce_board.h"

namespace rv {

namespace {
constexpr float kSelectedSwatchScale = 1.25f;
constexpr float kSwatchTweenTime = 0.15f;
// The dot on the brush button, at the small and the large dab.
constexpr float kSmallDabScale = 0.45f;
constexpr eng::Color kNoPaint{0.85f, 0.82f, 0.78f, 1};

// With a parent the sound is played for that object, which lets OnUpdate ask whether that same
// object is still sounding. Without a sound manager nothing happens.
void PlaySound(ESoundType type, eng::SceneObject* parent = nullptr) {
    if (!SoundManager::Exist()) return;
    if (parent) SoundManager::Instance()->Play(type, parent);
    else SoundManager::Instance()->Play(type);
}
}  // namespace

void ColorGamePlayScene::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_resetButton", &ColorGamePlayScene::_resetButton)
        .add("_picture", &ColorGamePlayScene::_picture)
        .add("_introduceButton", &ColorGamePlayScene::_introduceButton)
        .add("_introduceBoard", &ColorGamePlayScene::_introduceBoard)
        .add("_brushButton", &ColorGamePlayScene::_brushButton)
        .add("_list", &ColorGamePlayScene::_list)
        .add("_brushTemplate", &ColorGamePlayScene::_brushTemplate)
        .add("_colorList", &ColorGamePlayScene::_colorList)
        .add("_brushDab", &ColorGamePlayScene::_brushDab);
}

void ColorGamePlayScene::Init() {
    UIController::Init();
    _brushList.clear();
    if (Brush* swatch = _brushTemplate.get()) {
        for (const eng::Ref<BrushData>& data : _colorList) {
            // Each palette entry becomes a copy of the template under _list. The copy is switched
            // on explicitly, so it shows even if the template was authored inactive.
            eng::SceneObject& copy = world().instantiate(swatch->object(), _list.get());
            copy.setActive(true);
            Brush* brush = copy.component<Brush>();
            brush->Init(data.get());
            // The copy starts from a neutral position and scale; MarkSelectedSwatch later changes
            // the scale of the chosen one.
            copy.transform().setLocalPosition({0, 0, 0});
            copy.transform().setLocalScale({1, 1, 1});
            brush->SetOnSelectedCallback(Function<eng::Color>(this, &ColorGamePlayScene::OnBrushSelected));
            _brushList.push_back(brush);
        }
        swatch->object().setActive(false);  // the template itself is no swatch
    }
    if (eng::Button* button = _brushButton.get())
        button->addClickAction(eng::bind(*this, &ColorGamePlayScene::ChangeBrushStyle));
    if (eng::Button* button = _resetButton.get())
        button->addClickAction(eng::bind(*this, &ColorGamePlayScene::GenerateTexture));
    if (eng::Button* button = _introduceButton.get())
        button->addClickAction(eng::bind(*this, &ColorGamePlayScene::ChangeIntroduceBoardState));
    // The board waits for a relic: it shows that relic's introduction.
    if (IntroduceBoard* board = _introduceBoard.get()) board->Init({});
    _isInit = true;
}

std::string ColorGamePlayScene::IntroductionText() const {
    const CulturalRelic* relic = _culturalRelic.get();
    if (!relic) return {};
    const LocalizationTables& texts = Localization::Of(world());
    // The lambda borrows the tables by reference, which is enough because the text is built before
    // this function returns.
    return relic->GetData().Introduce([&texts](std::string_view key) { return texts.GetText(key); });
}

void ColorGamePlayScene::SetCulturalRelic(CulturalRelic* relic) {
    if (!relic) return;
    // This must come before the relic and the picture change: KeepPainting saves the picture's
    // present copy under the present relic's ID.
    if (_unkept && _culturalRelic.get() != relic) KeepPainting();
    _culturalRelic = relic;
    if (ColorPicture* picture = _picture.get()) {
        picture->Init(relic);
        // The stored painting is asked for by relic and by the size of the fresh copy, so the
        // picture has to be initialised first. If there is no copy, store or kept painting, the
        // picture stays as Init left it.
        if (const auto& copy = picture->PaintedCopy())
            if (const auto store = ColourPaintingStore::OfGame())
                if (const auto kept = store->Load(relic->GetID(), copy->width(), copy->height()))
                    picture->RestorePainting(kept->width, kept->height, kept->texels);
    }
    // What the picture shows now is either fresh or just loaded, so there is nothing to save yet.
    _unkept = false;
    if (IntroduceBoard* board = _introduceBoard.get()) board->Init(IntroductionText());
    // Init on the board puts it away, and this flag has to agree or the next press would do the
    // opposite.
    _boardShown = false;
    // Both calls read the colour and brush style from the picture, so they follow its Init.
    MarkSelectedSwatch();
    ShowBrushDab();
}

void ColorGamePlayScene::OnActive() {
    UIController::OnActive();
    PlaySound(ESoundType::SFX_Home_EnterPaint);
}

void ColorGamePlayScene::OnDeactive() {
    // Leaving in the middle of a stroke would otherwise lose it, since no further update sees the
    // finger lift.
    if (_unkept) KeepPainting();
    _paletteHint.kill(true);
    UIController::OnDeactive();
}

void ColorGamePlayScene::OnUpdate() {
    TouchController::Instance().UpdateTouchControl(_touches);
    ColorPicture* picture = _picture.get();
    if (picture) {
        // Only the first touch decides whether a finger is down; an empty list counts as lifted.
        const bool fingerOn = !_touches.empty() && _touches.front()._status != TouchStatus::Up;
        // A true result means paint was laid this frame. A touch that paints nothing may still
        // lead to the palette hint, but only in the frame it starts, on the picture and with no
        // colour chosen.
        if (picture->OnUpdate(_touches)) {
            _unkept = true;
            // Asking first keeps the painting sound from starting over in each frame of a stroke.
            if (SoundManager::Exist() && !SoundManager::Instance()->IsPlaying(ESoundType::SFX_Paint_Painting, &picture->object()))
                PlaySound(ESoundType::SFX_Paint_Painting, &picture->object());
        } else if (fingerOn && _touches.front()._status == TouchStatus::Start && picture->IsPointerEnter() &&
                   !picture->HasColor()) {
            HintPalette();
        }
        // A stroke is kept as soon as the finger lifts.
        if (!fingerOn && _unkept) KeepPainting();
    }
    if (IntroduceBoard* board = _introduceBoard.get()) board->OnUpdate();
}

void ColorGamePlayScene::OnBrushSelected(eng::Color color) {
    if (ColorPicture* picture = _picture.get()) picture->SetCurrentColor(color);
    PlaySound(ESoundType::SFX_Paint_SwitchColor);
    MarkSelectedSwatch();
    ShowBrushDab();
}

void ColorGamePlayScene::GenerateTexture() {
    ColorPicture* picture = _picture.get();
    if (!picture) return;
    picture->ReInit();
    // Cleared so that neither the next update nor leaving the screen saves the emptied picture
    // again after the store has forgotten it.
    _unkept = false;
    if (const CulturalRelic* relic = _culturalRelic.get())
        if (const auto store = ColourPaintingStore::OfGame()) store->Clear(relic->GetID());
    PlaySound(ESoundType::SFX_Paint_ResetColor);
    // The shake is only decoration; a world without a tween manager still gets the reset.
    if (eng::TweenManager* tweens = eng::TweenSystem::of(world()))
        eng::shakeScale(*tweens, picture->object().ref(), 0.3f, {0.06f, 0.06f, 0}).setOwner(*this);
}

void ColorGamePlayScene::ChangeBrushStyle() {
    if (ColorPicture* picture = _picture.get()) picture->ChangeBrushStyle();
    PlaySound(ESoundType::SFX_Paint_SwitchSize);
    ShowBrushDab();
}

void ColorGamePlayScene::ChangeIntroduceBoardState() {
    IntroduceBoard* board = _introduceBoard.get();
    if (!board) return;
    // A second press puts the board away again, so the picture is never hidden for long.
    if (_boardShown) board->Init(IntroductionText());
    else board->ChangeState();
    // The flag is this screen's own record of the board's state, so it flips only when a board
    // exists and has been told to change.
    _boardShown = !_boardShown;
    PlaySound(ESoundType::SFX_Paint_ShowDetail);
}

void ColorGamePlayScene::ShowBrushDab() {
    eng::SceneObject* dab = _brushDab.get();
    const ColorPicture* picture = _picture.get();
    if (!dab || !picture) return;
    // Circle is shown at full size, any other style at 0.45.
    const float scale = picture->BrushStyle() == EBrushStyle::Circle ? 1.0f : kSmallDabScale;
    dab->transform().setLocalScale({scale, scale, 1});
    // The dot wears the chosen paint, so the button shows what the finger will leave.
    if (auto* image = dab->component<eng::Image>()) image->color = picture->HasColor() ? picture->CurrentColor() : kNoPaint;
}

void ColorGamePlayScene::MarkSelectedSwatch() {
    const ColorPicture* picture = _picture.get();
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    for (const eng::Ref<Brush>& brush : _brushList) {
        if (!brush) continue;
        // The swatch is recognised by its colour, not by which one was pressed, so two entries
        // with equal colours would both grow. Before a colour is chosen all swatches go to scale
        // 1.
        const bool chosen = picture && picture->HasColor() && brush->Color() == picture->CurrentColor();
        const float scale = chosen ? kSelectedSwatchScale : 1.0f;
        // While this component is inactive, or without a tween manager, the scale is set directly
        // so that the marking is still right when the screen appears.
        if (tweens && isActiveAndEnabled())
            eng::tweenScale(*tweens, brush->object().ref(), {scale, scale, 1}, kSwatchTweenTime).setOwner(*this);
        else
            brush->object().transform().setLocalScale({scale, scale, 1});
    }
}

void ColorGamePlayScene::HintPalette() {
    eng::TweenManager* tweens = eng::TweenSystem::of(world());
    eng::SceneObject* list = _list.get();
    // A hint still held by the handle blocks another, so repeated taps do not pile shakes on top
    // of each other.
    if (!tweens || !list || _paletteHint) return;
    _paletteHint = eng::shakeScale(*tweens, list->ref(), 0.4f, {0.08f, 0.08f, 0}).setOwner(*this);
    PlaySound(ESoundType::SFX_Paint_SwitchColor);
}

void ColorGamePlayScene::KeepPainting() {
    // Cleared before the checks, even if nothing can be saved: otherwise OnUpdate would try again
    // in each frame without a finger.
    _unkept = false;
    const CulturalRelic* relic = _culturalRelic.get();
    const ColorPicture* picture = _picture.get();
    if (!relic || !picture || !picture->PaintedCopy()) return;
    if (const auto store = ColourPaintingStore::OfGame()) store->Save(relic->GetID(), *picture->PaintedCopy());
}

}  // namespace rv
