#pragma once
// Fills the text label on its own object from a translation key. In auto
// mode the label is filled when the translator starts and again whenever the
// language changes.
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace rv {

class TextTranslator : public eng::Component {
public:
    static constexpr std::string_view typeName = "TextTranslator";
    static void describe(eng::FieldList& f);

    std::string _localeKey = "UNDEFINED";
    bool _autoMode = true;
    // Fonts for Chinese and for the other languages, by asset name. The
    // label keeps its own font: the game's font covers every language.
    std::string _cnFont;
    std::string _defaultFont;

    // Puts `content` into the label on this object.
    void SetText(const std::string& content);

protected:
    void start() override;
    void onDestroy() override;

private:
    void OnLocaleChanged();
};

}  // namespace rv
