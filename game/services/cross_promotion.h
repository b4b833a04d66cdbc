#pragma once
// The cross-promotion panel: the maker's other apps, fetched as a list from
// the cross-promotion service and laid out in a row of entries made from an
// authored template. It also fetches the start screen's button picture
// (once per run; later requests reuse it). A newer list request replaces an
// older one; hiding the panel removes its entries and stops its downloads.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "game/app/shell/ui_controller.h"
#include "game/services/game_information.h"
#include "game/services/http_client.h"

namespace eng {
class GridLayout;
class Image;
class Sprite;
class Texture;
}  // namespace eng

namespace rv {

class CrossPromotion : public UIController {
public:
    static constexpr std::string_view typeName = "CrossPromotion";
    static constexpr const char* SCREEN_NAME = "CrossPromotionScreen";
    static constexpr float GRID_SPACING = 26;
    static void describe(eng::FieldList& f);

    void Init() override;
    void OnUpdate() override {}
    void OnDeactive() override;

    // Replaces the entries with those of a new list (fetched over the next frames).
    void LoadData();
    // Shows the service's button picture on `icon` (downloading it the first time).
    void LoadIcon(eng::Image* icon);

    const std::vector<eng::Ref<GameInformation>>& Entries() const { return _gameInformationList; }
    bool ListPending() const { return _listRequest != 0; }
    bool ButtonPicturePending() const { return _buttonPictureRequest != 0; }
    const std::shared_ptr<eng::Sprite>& ButtonSprite() const { return _sprite; }

protected:
    void onDestroy() override;

private:
    void OnList(const HttpResponse& response);
    void OnButtonPicture(const HttpResponse& response);
    void AddEntry(const GameInformationData& data);
    void DestroyEntries();
    void CancelListRequest();
    void CancelButtonPictureRequest();
    // The grid's rectangle grows with its entries so the scroll view can move it.
    void FitGridToEntries();

    eng::Ref<GameInformation> _gameInformation;
    eng::Ref<eng::GridLayout> _gridLayout;
    std::vector<eng::Ref<GameInformation>> _gameInformationList;
    std::shared_ptr<eng::Texture> _texture2D;
    std::shared_ptr<eng::Sprite> _sprite;

    HttpClient::RequestId _listRequest = 0;
    HttpClient::RequestId _buttonPictureRequest = 0;
    eng::Ref<eng::Image> _buttonPictureTarget;
};

}  // namespace rv
