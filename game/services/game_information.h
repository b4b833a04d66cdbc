#pragma once
// One entry of the cross-promotion panel: icon, title, subtitle and a button
// that opens the app's store page behind the parental gate. Entries are
// copies of an authored template, made from one list entry each; the icon is
// downloaded, and the template's picture stays when that fails.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/services/game_information_data.h"
#include "game/services/http_client.h"

namespace eng {
class GridLayout;
class Image;
class Sprite;
class Text;
}  // namespace eng

namespace rv {

class GameInformation : public eng::Component {
public:
    static constexpr std::string_view typeName = "GameInformation";
    static void describe(eng::FieldList& f);

    void Init(const GameInformationData& data, eng::GridLayout* gridLayout);
    // The picture the icon shows.
    std::shared_ptr<eng::Sprite> Icon() const;
    const std::string& Url() const { return _url; }
    // Stops the icon download; its answer will not arrive.
    void CancelRequests();
    bool IconPending() const { return _iconRequest != 0; }

    // The button's action: the gate first, the link only on a right answer.
    void OnClickButton();

protected:
    void onDestroy() override { CancelRequests(); }

private:
    void LoadIcon(const std::string& path);
    void OnIcon(const HttpResponse& response);
    void OpenUrl();

    eng::Ref<eng::Image> _icon;
    eng::Ref<eng::Text> _title;
    eng::Ref<eng::Text> _subtitle;
    std::string _url;
    HttpClient::RequestId _iconRequest = 0;
};

}  // namespace rv
