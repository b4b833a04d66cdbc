/*
 * Fills one promotion entry from its list data, fetches its icon and opens its link behind the
 * parental gate. Init writes the texts and starts the download; the answer comes in a poll of the
 * HTTP client and either replaces the placeholder sprite or leaves it. A click only arms and opens
 * the gate, whose callback then opens the stored address. _iconRequest ties an outstanding
 * download to the entry and is 0 when there is none.
 */
#include "game/services/game_information.h"

#include "engine/app/device_services.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/scene_assets.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/shell/ui_manager.h"
#include "game/services/parental_gate.h"
#include "game/services/service_settings.h"

namespace rv {

void GameInformation::describe(eng::FieldList& f) {
    f.add("_icon", &GameInformation::_icon);
    f.add("_title", &GameInformation::_title);
    f.add("_subtitle", &GameInformation::_subtitle);
    f.add("_url", &GameInformation::_url);
}

// A missing button, caption, title or subtitle is skipped and the rest is still filled. A null
// gridLayout leaves the entry under its current parent.
void GameInformation::Init(const GameInformationData& data, eng::GridLayout* gridLayout) {
    if (eng::Button* button = object().componentInChildren<eng::Button>(true)) {
        // The action holds a handle, not this pointer: it is skipped once the entry is gone.
        button->addClickAction([self = eng::Ref<GameInformation>(this)] {
            if (GameInformation* entry = self.get()) entry->OnClickButton();
        });
        if (eng::Text* caption = button->object().componentInChildren<eng::Text>(true)) caption->text = data.button;
    }
    LoadIcon(data.icon);
    if (eng::Text* title = _title.get()) title->text = data.title;
    if (eng::Text* subtitle = _subtitle.get()) subtitle->text = data.subtitle;
    _url = data.url;
    eng::Transform& rect = transform();
    if (rect.isRect()) rect.setPivot({0, 1});
    if (gridLayout != nullptr) object().setParent(&gridLayout->object(), true);
    // Set after the entry has its parent, so that the local scale ends at 1 whatever the parenting
    // did to it.
    rect.setLocalScale({1, 1, 1});
}

std::shared_ptr<eng::Sprite> GameInformation::Icon() const {
    const eng::Image* icon = _icon.get();
    return icon ? icon->sprite : nullptr;
}

void GameInformation::LoadIcon(const std::string& path) {
    HttpClient* http = HttpClient::of(world());
    // An earlier download is dropped before the checks, so its icon cannot arrive later, even when
    // this call has an empty path and starts no request.
    CancelRequests();
    if (http == nullptr || _icon.get() == nullptr || path.empty()) return;  // the placeholder stays
    const ServiceSettings& settings = ServiceSettings::Of(world());
    _iconRequest = http->Get(settings.SiteRoot() + path, settings.pictureLimits,
                             Function<const HttpResponse&>(this, &GameInformation::OnIcon));
}

void GameInformation::OnIcon(const HttpResponse& response) {
    // Cleared before any return, because the request is over: IconPending reads false and
    // CancelRequests has nothing left to cancel, even if the picture turns out unusable.
    _iconRequest = 0;
    eng::Image* icon = _icon.get();
    if (icon == nullptr) return;
    // Starts as the transfer's error; after a good transfer the decoder gets it to fill in its own
    // reason.
    std::string why = response.error;
    std::shared_ptr<eng::Texture> picture;
    if (response.ok) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(response.body.data());
        picture = eng::decodePngBytes({bytes, response.body.size()}, ServiceSettings::Of(world()).maxPictureSide,
                                      "promotion icon", &why);
    }
    if (!picture) {
        eng::log::warning("promotion", "an entry's icon could not be loaded (" + why + "); its placeholder stays");
        return;
    }
    icon->sprite = eng::Sprite::over(std::move(picture));
}

void GameInformation::CancelRequests() {
    if (_iconRequest == 0) return;
    if (HttpClient* http = HttpClient::of(world())) http->Cancel(_iconRequest);
    _iconRequest = 0;
}

void GameInformation::OnClickButton() {
    UIManager* ui = UIManager::Exist() ? UIManager::Instance() : nullptr;
    ParentalGate* gate = ui ? ui->Controller<ParentalGate>(ParentalGate::SCREEN_NAME) : nullptr;
    if (gate == nullptr) return;
    // The callback goes in before the gate opens, so that a right answer finds it. Without a UI
    // manager or a gate, the click has already ended above and no link opens.
    gate->SetAnswerCorrectlyCallback(Function<>(this, &GameInformation::OpenUrl));
    gate->Ready();
}

void GameInformation::OpenUrl() {
    // Downloaded text: only a web address may leave the app.
    if (!eng::isWebLink(_url)) {
        eng::log::warning("promotion", "an entry's link is not a web address; nothing is opened");
        return;
    }
    eng::DeviceServices* device = eng::DeviceServices::of(world());
    if (device == nullptr || !device->openLink(_url))
        eng::log::warning("promotion", "an entry's link could not be opened");
}

}  // namespace rv
