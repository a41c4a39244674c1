// The tag line: a banner with a line of text over the game, in one of four fonts and two colours.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "recording/ComponentBase.h"

namespace Tandrel::Creative::VideoRecording {

// The banner's UI component (on the template's root): a background image and a text.
class TagLineWidget : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::ui::Image> backgroundImage;
    pw::engine::core::Ref<pw::engine::ui::Text> tagLineText;

    void SetTagLineText(const std::string& text);
    void SetTagLineFont(const std::shared_ptr<pw::engine::ui::Font>& fontAsset);
    void SetTagLineTextColor(pw::engine::math::Color color);
    void SetBackgroundColor(pw::engine::math::Color color);

    static void Reflect(pw::engine::core::Fields<TagLineWidget>& f);
};

class TagLineComponent : public ComponentBase {
public:
    using TagLineFont = VideoRecording::TagLineFont;

    void OnInitialize() override;
    // The font file of a font choice, loaded (null when it cannot be read: the default font stays).
    std::shared_ptr<pw::engine::ui::Font> GetFontAsset(TagLineFont tagLineFont) const;
    TagLineWidget* widget() const { return _tagLineWidget.get(); }

private:
    pw::engine::core::Ref<TagLineWidget> _tagLineWidget;
};

}  // namespace Tandrel::Creative::VideoRecording
