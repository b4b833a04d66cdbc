/*
 * Fills a detail page with one relic's complete picture and its localized name and introduction.
 * Init has to run before SetCulturalRelic, because it drops the relic and empties the picture and
 * texts. Each widget is optional and is skipped when it is not set.
 */
#include "game/museum/museum_show_detail_game_play_scene.h"

#include "engine/core/world.h"
#include "engine/io/asset_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/shell/localization.h"
#include "game/data/cultural_relic.h"

namespace rv {

void MuseumShowDetailGamePlayScene::describe(eng::FieldList& f) {
    UIController::describe(f);
    f.add("_image", &MuseumShowDetailGamePlayScene::_image)
        .add("_name", &MuseumShowDetailGamePlayScene::_name)
        .add("_authorOrUnearthedLocation", &MuseumShowDetailGamePlayScene::_authorOrUnearthedLocation)
        .add("_year", &MuseumShowDetailGamePlayScene::_year)
        .add("_introduce", &MuseumShowDetailGamePlayScene::_introduce)
        .add("_location", &MuseumShowDetailGamePlayScene::_location);
}

void MuseumShowDetailGamePlayScene::Init() {
    UIController::Init();
    _culturalRelic = nullptr;
    if (eng::Image* image = _image.get()) {
        image->sprite = nullptr;
        image->preserveAspect = true;
    }
    for (eng::Text* text : {_name.get(), _authorOrUnearthedLocation.get(), _year.get(), _introduce.get(), _location.get()})
        if (text) text->text.clear();
}

void MuseumShowDetailGamePlayScene::SetCulturalRelic(CulturalRelic* relic) {
    // A null relic changes nothing: the page goes on showing the one before it.
    if (!relic) return;
    _culturalRelic = relic;
    if (eng::Image* image = _image.get()) image->sprite = eng::findSprite(world(), relic->GetData()._completePicture);
    const LocalizationTables& texts = Localization::Of(world());
    // Holds the tables by reference, so it must not be kept beyond this call. Name and Introduce
    // receive it to turn text keys into words.
    const TextLookup lookup = [&texts](std::string_view key) { return texts.GetText(key); };
    if (eng::Text* name = _name.get()) name->text = relic->GetData().Name(lookup);
    if (eng::Text* introduce = _introduce.get()) introduce->text = relic->GetData().Introduce(lookup);
}

}  // namespace rv
