/*
 * Puts a configurable banner over a recording. OnInitialize creates the widget from its template
 * and copies text, font and colours from Settings into it once, so a setting changed afterwards
 * does not reach the banner through this code. GetFontAsset turns the font choice into a loaded
 * font.
 */
#include "recording/TagLineComponent.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "recording/CreativeVideoRecording.h"
#include "recording/Overlay.h"

namespace Tandrel::Creative::VideoRecording {

using namespace pw::engine;

void TagLineWidget::Reflect(core::Fields<TagLineWidget>& f) {
    f.Field("backgroundImage", &TagLineWidget::backgroundImage)
        .Field("tagLineText", &TagLineWidget::tagLineText);
}

void TagLineWidget::SetTagLineText(const std::string& text) {
    if (tagLineText) tagLineText->SetText(text);
}

// A null font is ignored, so a failed GetFontAsset leaves the text with the font it already has.
void TagLineWidget::SetTagLineFont(const std::shared_ptr<ui::Font>& fontAsset) {
    if (tagLineText && fontAsset) tagLineText->SetFont(fontAsset);
}

void TagLineWidget::SetTagLineTextColor(math::Color color) {
    if (tagLineText) tagLineText->SetColor(color);
}

void TagLineWidget::SetBackgroundColor(math::Color color) {
    if (backgroundImage) backgroundImage->SetColor(color);
}

std::shared_ptr<ui::Font> TagLineComponent::GetFontAsset(TagLineFont tagLineFont) const {
    const TagLineSettings& s = Settings->tagLineSettings;
    std::string path;
    switch (tagLineFont) {
        case TagLineFont::ArialRounded:
            path = s.arialRoundedFontAsset;
            break;
        case TagLineFont::Calibri:
            path = s.calibriFontAsset;
            break;
        case TagLineFont::Impact:
            path = s.impactFontAsset;
            break;
        // Arial doubles as the fallback for a value without a case of its own.
        default:
            path = s.arialFontAsset;
            break;
    }
    if (path.empty()) return nullptr;
    std::filesystem::path p(path);
    if (p.is_relative()) {
        // Resolve takes name and extension apart: "Fonts/Impact.ttf" goes in as "Fonts/Impact" and
        // ".ttf". replace_extension changes p itself, so the extension has to be read from the
        // untouched path.
        auto resolved = core::Assets::Resolve(p.replace_extension().string(),
                                              std::filesystem::path(path).extension().string(), true);
        if (!resolved) return nullptr;
        p = *resolved;
    } else if (!std::filesystem::exists(p)) {
        return nullptr;
    }
    return ui::Font::Load(p.string());
}

void TagLineComponent::OnInitialize() {
    if (!Settings->enableTagLine || !HostComponent) return;
    TagLineWidget* w =
        InstantiateOverlay<TagLineWidget>(*HostComponent, Settings->tagLineSettings.tagLineWidgetTemplate);
    // Without a widget, _tagLineWidget stays unset and widget() gives null.
    if (!w) return;
    _tagLineWidget = w;
    w->SetTagLineText(Settings->tagLineText);
    w->SetTagLineFont(GetFontAsset(Settings->tagLineFont));
    w->SetTagLineTextColor(Settings->tagLineTextColor);
    w->SetBackgroundColor(Settings->tagLineBackgroundColor);
}

}  // namespace Tandrel::Creative::VideoRecording
