/*
 * Fills a panel with entries built from a downloaded list, and separately fetches a button
 * picture. LoadData sends the list request, OnList parses the answer and hands each record to
 * AddEntry, and FitGridToEntries then sets the grid's width to suit. The picture goes from
 * LoadIcon to OnButtonPicture, which keeps the sprite for later calls. Each path holds one request
 * id, where 0 means nothing is pending, and its cancel method runs before a new request as well as
 * when the panel is hidden or destroyed.
 */
#include "game/services/cross_promotion.h"

#include <algorithm>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "game/app/shell/game_play_statics.h"
#include "game/services/game_information_data.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_settings.h"

namespace rv {

void CrossPromotion::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_gameInformation", &CrossPromotion::_gameInformation);
    f.add("_gridLayout", &CrossPromotion::_gridLayout);
}

void CrossPromotion::Init() {
    UIController::Init();
    GameInformation* entry = _gameInformation.get();
    eng::GridLayout* grid = _gridLayout.get();
    if (entry && grid) {
        const eng::Transform& cell = entry->transform();
        // The cell size comes from the template's own rectangle, so resizing the template resizes
        // the whole row.
        if (cell.isRect()) grid->cellSize = cell.rect().size;
        grid->spacing = {GRID_SPACING, 0};
    }
    _gameInformationList.clear();
    _texture2D.reset();
}

void CrossPromotion::OnDeactive() {
    UIController::OnDeactive();
    CancelListRequest();
    CancelButtonPictureRequest();
    DestroyEntries();
}

void CrossPromotion::onDestroy() {
    // Both requests carry callbacks bound to this object, so neither may answer after it is gone.
    CancelListRequest();
    CancelButtonPictureRequest();
}

// --- the list ----------------------------------------------------------------

void CrossPromotion::LoadData() {
    // The old entries go before anything is checked or fetched, so the panel is empty while the
    // list is on its way and stays empty if a check below returns early.
    DestroyEntries();
    // One list at a time: an older answer would add a second set.
    CancelListRequest();
    if (!SDKManager::Exist()) return;
    const ServiceSettings& settings = ServiceSettings::Of(world());
    HttpClient* http = HttpClient::of(world());
    if (!settings.CrossPromotionConfigured() || http == nullptr) return;
    _listRequest = http->Get(SDKManager::Instance()->GetStoreUrl(), settings.listLimits,
                             Function<const HttpResponse&>(this, &CrossPromotion::OnList));
}

void CrossPromotion::OnList(const HttpResponse& response) {
    // Cleared before the result is looked at, so ListPending turns false after a failure too and a
    // later cancel has nothing to do.
    _listRequest = 0;
    if (!response.ok) {
        eng::log::warning("promotion", "the cross-promotion list could not be fetched (" + response.error +
                                           "); the panel stays empty");
        return;
    }
    const ServiceSettings& settings = ServiceSettings::Of(world());
    // A negative maxEntries would become a huge number in the cast to size_t, so it is raised to 0
    // first.
    const GameInformationReadLimits limits{static_cast<std::size_t>(std::max(settings.maxEntries, 0)),
                                           settings.maxFieldLength};
    const std::optional<GameInformationArray> list = ReadGameInformationArray(response.body, limits);
    if (!list) return;
    for (const GameInformationData& data : list->app_list) AddEntry(data);
    FitGridToEntries();
}

void CrossPromotion::AddEntry(const GameInformationData& data) {
    GameInformation* entryTemplate = _gameInformation.get();
    eng::GridLayout* grid = _gridLayout.get();
    if (entryTemplate == nullptr) return;
    eng::SceneObject& copy = world().instantiate(entryTemplate->object(), grid ? &grid->object() : nullptr, true);
    // Switched on explicitly, so the template itself can stay hidden in the scene.
    copy.setActive(true);
    GameInformation* entry = copy.component<GameInformation>();
    if (entry == nullptr) return;
    entry->Init(data, grid);
    _gameInformationList.emplace_back(entry);
}

void CrossPromotion::DestroyEntries() {
    for (const eng::Ref<GameInformation>& ref : _gameInformationList) {
        GameInformation* entry = ref.get();
        if (entry == nullptr) continue;
        // The object lives on until the end of the frame, so the entry's own downloads are stopped
        // here first.
        entry->CancelRequests();
        entry->object().setActive(false);  // gone from the panel now, destroyed at the end of the frame
        world().destroy(entry->object());
    }
    _gameInformationList.clear();
}

void CrossPromotion::CancelListRequest() {
    if (_listRequest == 0) return;
    if (HttpClient* http = HttpClient::of(world())) http->Cancel(_listRequest);
    _listRequest = 0;
}

void CrossPromotion::FitGridToEntries() {
    eng::GridLayout* grid = _gridLayout.get();
    if (grid == nullptr || !grid->transform().isRect()) return;
    eng::Transform& rect = grid->transform();
    const auto count = static_cast<float>(_gameInformationList.size());
    // There is one gap fewer than there are cells: three cells 200 wide with gaps of 26 take 3 *
    // 200 + 2 * 26 = 652. Without entries the width is 0, which avoids a negative gap.
    const float width = count > 0 ? count * grid->cellSize.x + (count - 1) * grid->spacing.x : 0;
    const eng::Vec2 size = rect.rect().size;
    // The size delta is shifted by the difference between wanted and current width, not set to the
    // width itself: with no padding, a grid 500 wide that needs 652 gets 152 added. The same sum
    // shrinks a grid that is too wide, and the height is left alone.
    rect.setSizeDelta(rect.sizeDelta() + eng::Vec2{std::max(width, 0.0f) + grid->paddingLeft + grid->paddingRight - size.x, 0});
    grid->arrange();
}

// --- the button picture ----------------------------------------------------------

void CrossPromotion::LoadIcon(eng::Image* icon) {
    if (icon == nullptr) return;
    if (_sprite) {
        icon->sprite = _sprite;
        icon->color = eng::Color::white();
        return;
    }
    const ServiceSettings& settings = ServiceSettings::Of(world());
    HttpClient* http = HttpClient::of(world());
    if (!settings.CrossPromotionConfigured() || http == nullptr) return;
    // Only one target is remembered, so a newer icon takes over from an older one, which the
    // cancel makes visible again. This has to come before the icon is hidden below: if the same
    // icon asks twice, the cancel turns it white, and in the other order it would show during the
    // download.
    CancelButtonPictureRequest();
    const bool simplifiedChinese = GamePlayStatics::_language == ELanguage::ChineseSimplified;
    const char* picture = simplifiedChinese ? "images/CrossPromotionButton_CN.png" : "images/CrossPromotionButton_EN.png";
    icon->color = eng::Color{1, 1, 1, 0};  // hidden until the picture is there
    _buttonPictureTarget = icon;
    _buttonPictureRequest = http->Get(settings.SiteRoot() + picture, settings.pictureLimits,
                                      Function<const HttpResponse&>(this, &CrossPromotion::OnButtonPicture));
}

void CrossPromotion::OnButtonPicture(const HttpResponse& response) {
    _buttonPictureRequest = 0;
    eng::Image* icon = _buttonPictureTarget.get();
    _buttonPictureTarget.reset();
    // Starts as the request's own error; when the answer arrived but cannot be decoded, the
    // decoder gets this string to put its reason in.
    std::string why = response.error;
    std::shared_ptr<eng::Texture> picture;
    if (response.ok) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(response.body.data());
        picture = eng::decodePngBytes({bytes, response.body.size()}, ServiceSettings::Of(world()).maxPictureSide,
                                      "cross-promotion button", &why);
    }
    if (!picture) {
        eng::log::warning("promotion", "the cross-promotion button picture could not be loaded (" + why +
                                           "); the authored picture stays");
        // LoadIcon made the icon transparent but left its sprite alone, so restoring the colour is
        // enough.
        if (icon) icon->color = eng::Color::white();
        return;
    }
    _texture2D = std::move(picture);
    // Kept even when the icon has gone in the meantime, so the next LoadIcon is served without a
    // download.
    _sprite = eng::Sprite::over(_texture2D);
    if (icon) {
        icon->sprite = _sprite;
        icon->color = eng::Color::white();
    }
}

void CrossPromotion::CancelButtonPictureRequest() {
    if (_buttonPictureRequest == 0) return;
    if (HttpClient* http = HttpClient::of(world())) http->Cancel(_buttonPictureRequest);
    _buttonPictureRequest = 0;
    // The picture will not come: the target shows what it had.
    if (eng::Image* icon = _buttonPictureTarget.get()) icon->color = eng::Color::white();
    _buttonPictureTarget.reset();
}

}  // namespace rv
