/*
 * Keeps a label's text in step with its world's language. In auto mode start fills the label and
 * subscribes to the locale event, each change repeats the lookup, and onDestroy unsubscribes.
 */
#include "game/app/shell/text_translator.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/app/shell/localization.h"

namespace rv {

void TextTranslator::describe(eng::FieldList& f) {
    f.add("_localeKey", &TextTranslator::_localeKey, std::string("UNDEFINED"));
    f.add("_autoMode", &TextTranslator::_autoMode, true);
    f.add("_cnFont", &TextTranslator::_cnFont);
    f.add("_defaultFont", &TextTranslator::_defaultFont);
}

void TextTranslator::SetText(const std::string& content) {
    eng::Text* label = object().component<eng::Text>();
    if (label == nullptr) {
        eng::log::warning("localization", "'" + object().name() + "' has a translator but no text label to fill");
        return;
    }
    label->text = content;
}

void TextTranslator::start() {
    // Without auto mode the label is neither filled nor subscribed here, and its text changes only
    // through SetText.
    if (!_autoMode) return;
    OnLocaleChanged();
    Localization::Of(world()).onLocaleChanged.Add(Function<>(this, &TextTranslator::OnLocaleChanged));
}

void TextTranslator::onDestroy() {
    // This Function is built from the same object and method as the one added in start, so it
    // identifies that subscription.
    if (_autoMode) Localization::Of(world()).onLocaleChanged.Remove(Function<>(this, &TextTranslator::OnLocaleChanged));
}

void TextTranslator::OnLocaleChanged() {
    SetText(Localization::Of(world()).GetText(_localeKey));
}

}  // namespace rv
