/*
 * Binds the settings records to the engine's field reflection and supplies the captions for
 * showing them. Each Reflect pairs a string name with a pointer to member; the top record
 * registers its nested records as single fields, and their own Reflect functions name what is
 * inside. FieldLabels is a separate table keyed by the same strings. The compiler does not compare
 * the two lists, so a field that is added, renamed or moved has to be changed in the struct, in
 * Reflect and in the table alike.
 */
#include "recording/VideoRecordingSettings.h"

namespace Tandrel::Creative::VideoRecording {

// Names the banner template and one font path for each TagLineFont choice. The template has a
// default in the struct, while the font paths start empty; an empty path makes
// TagLineComponent::GetFontAsset return null, and the banner keeps its present font. A further
// font needs a member, a line here, a case in that function's switch and a row in FieldLabels.
// Without the case, the switch would pick Arial.
void TagLineSettings::Reflect(pw::engine::core::Fields<TagLineSettings>& f) {
    f.Field("tagLineWidgetTemplate", &TagLineSettings::tagLineWidgetTemplate)
        .Field("arialFontAsset", &TagLineSettings::arialFontAsset)
        .Field("arialRoundedFontAsset", &TagLineSettings::arialRoundedFontAsset)
        .Field("calibriFontAsset", &TagLineSettings::calibriFontAsset)
        .Field("impactFontAsset", &TagLineSettings::impactFontAsset);
}

// Even with a single member this stays a record of its own, so the template is reached through
// pointerVisualSettings. FieldLabels has a row for the record but none for the template.
void PointerVisualSettings::Reflect(pw::engine::core::Fields<PointerVisualSettings>& f) {
    f.Field("pointerVisualWidgetTemplate", &PointerVisualSettings::pointerVisualWidgetTemplate);
}

// Both members are strings with defaults, so settings that leave them out still get
// "Recording/PostProcessVolume" and "BuiltIn". As with the pointer template, only the enclosing
// record has a row in FieldLabels.
void PostProcessingSettings::Reflect(pw::engine::core::Fields<PostProcessingSettings>& f) {
    f.Field("postProcessVolumeTemplate", &PostProcessingSettings::postProcessVolumeTemplate)
        .Field("postProcessResources", &PostProcessingSettings::postProcessResources);
}

// Order carries meaning in audioClips, because cues refer to its entries by index: a clip inserted
// at the front shifts the others by one, and existing cues then point at different sounds. Music
// is matched by file name instead, so there a renamed file matters rather than a moved entry.
void AudioPlayerSettings::Reflect(pw::engine::core::Fields<AudioPlayerSettings>& f) {
    f.Field("audioClips", &AudioPlayerSettings::audioClips)
        .Field("musicClips", &AudioPlayerSettings::musicClips);
}

void EndCardSettings::Reflect(pw::engine::core::Fields<EndCardSettings>& f) {
    f.Field("standardEndCardWidget", &EndCardSettings::standardEndCardWidget);
}

// Registers the fields in the order the struct declares them, which FieldLabels follows too:
// switches and values grouped by component first, nested records last. The enable switches are
// ordinary bools here and are not linked to the values they govern. Acting on them is left to the
// components, as TagLineComponent does with enableTagLine and UtilitiesComponent with hideGameUI.
void VideoRecordingSettings::Reflect(pw::engine::core::Fields<VideoRecordingSettings>& f) {
    using S = VideoRecordingSettings;
    // Field receives each member's type through the pointer, so changing an int to a float in the
    // struct needs no edit in this chain. Changing a member's name does.
    f.Field("enableTagLine", &S::enableTagLine)
        .Field("tagLineText", &S::tagLineText)
        .Field("tagLineFont", &S::tagLineFont)
        .Field("tagLineTextColor", &S::tagLineTextColor)
        .Field("tagLineBackgroundColor", &S::tagLineBackgroundColor)
        .Field("enablePointerVisual", &S::enablePointerVisual)
        .Field("pointerVisualStyle", &S::pointerVisualStyle)
        .Field("pointerClickStyle", &S::pointerClickStyle)
        .Field("pointerVisualSize", &S::pointerVisualSize)
        .Field("pointerVisualMode", &S::pointerVisualMode)
        .Field("enablePostProcessing", &S::enablePostProcessing)
        .Field("enableColorGrading", &S::enableColorGrading)
        .Field("colorGradingColorFilter", &S::colorGradingColorFilter)
        .Field("colorGradingHueShift", &S::colorGradingHueShift)
        .Field("colorGradingSaturation", &S::colorGradingSaturation)
        .Field("colorGradingBrightness", &S::colorGradingBrightness)
        .Field("colorGradingContrast", &S::colorGradingContrast)
        .Field("enableAmbientOcclusion", &S::enableAmbientOcclusion)
        .Field("ambientOcclusionIntensity", &S::ambientOcclusionIntensity)
        .Field("ambientOcclusionRadius", &S::ambientOcclusionRadius)
        .Field("ambientOcclusionColor", &S::ambientOcclusionColor)
        .Field("enableDepthOfField", &S::enableDepthOfField)
        .Field("depthOfFieldFocusDistance", &S::depthOfFieldFocusDistance)
        .Field("depthOfFieldAperture", &S::depthOfFieldAperture)
        .Field("depthOfFieldFocalLength", &S::depthOfFieldFocalLength)
        .Field("enableMotionBlur", &S::enableMotionBlur)
        .Field("motionBlurShutterAngle", &S::motionBlurShutterAngle)
        .Field("enableVignette", &S::enableVignette)
        .Field("vignetteColor", &S::vignetteColor)
        .Field("vignetteIntensity", &S::vignetteIntensity)
        .Field("vignetteSmoothness", &S::vignetteSmoothness)
        .Field("enableSobelOutline", &S::enableSobelOutline)
        .Field("sobelOutlineResolution", &S::sobelOutlineResolution)
        .Field("sobelOutlineColor", &S::sobelOutlineColor)
        .Field("enableEndCard", &S::enableEndCard)
        .Field("endCardShowTime", &S::endCardShowTime)
        .Field("endCardBackgroundColor", &S::endCardBackgroundColor)
        .Field("endCardBackgroundBlur", &S::endCardBackgroundBlur)
        .Field("endCardPlayButtonColor", &S::endCardPlayButtonColor)
        .Field("endCardPlayButtonText", &S::endCardPlayButtonText)
        .Field("enableAudioPlayer", &S::enableAudioPlayer)
        .Field("audioPlayerData", &S::audioPlayerData)
        .Field("audioPlayerMusic", &S::audioPlayerMusic)
        .Field("audioPlayerMusicPrewarm", &S::audioPlayerMusicPrewarm)
        .Field("audioPlayerMute3DGameAudio", &S::audioPlayerMute3DGameAudio)
        .Field("hideGameUI", &S::hideGameUI)
        .Field("tagLineSettings", &S::tagLineSettings)
        .Field("pointerVisualSettings", &S::pointerVisualSettings)
        .Field("postProcessingSettings", &S::postProcessingSettings)
        .Field("audioPlayerSettings", &S::audioPlayerSettings)
        .Field("endCardSettings", &S::endCardSettings);
}

// Labels are written out rather than derived from field names: audioPlayerMusicPrewarm appears as
// "Music Start Time". The row of a nested record has an empty label, and rows for some of its
// members follow it with a dotted key. For example, tagLineSettings.arialFontAsset is "Arial Font
// Asset" under "Font Assets", while Reflect knows that member as plain arialFontAsset inside its
// record. Post-processing labels start with the effect because they share one section; otherwise
// the vignette and outline colours would both read "Color".
const std::vector<VideoRecordingSettings::FieldLabel>& VideoRecordingSettings::FieldLabels() {
    // pointerClickStyle has no prescribed label; it is shown as "Pointer Click Style".
    static const std::vector<FieldLabel> labels = {
        {"enableTagLine", "Enable Tag Line", "Tag Line"},
        {"tagLineText", "Tag Line Text", "Tag Line"},
        {"tagLineFont", "Tag Line Font", "Tag Line"},
        {"tagLineTextColor", "Tag Line Text Color", "Tag Line"},
        {"tagLineBackgroundColor", "Tag Line Background Color", "Tag Line"},
        {"enablePointerVisual", "Enable Pointer Visual", "Pointer Visual"},
        {"pointerVisualStyle", "Pointer Visual Style", "Pointer Visual"},
        {"pointerClickStyle", "Pointer Click Style", "Pointer Visual"},
        {"pointerVisualSize", "Pointer Visual Size", "Pointer Visual"},
        {"pointerVisualMode", "Pointer Visual Mode", "Pointer Visual"},
        {"enablePostProcessing", "Enable Post Processing", "Post Processing"},
        {"enableColorGrading", "Color Grading - Enable", "Post Processing"},
        {"colorGradingColorFilter", "Color Grading - Color Filter", "Post Processing"},
        {"colorGradingHueShift", "Color Grading - Hue Shift", "Post Processing"},
        {"colorGradingSaturation", "Color Grading - Saturation", "Post Processing"},
        {"colorGradingBrightness", "Color Grading - Brightness", "Post Processing"},
        {"colorGradingContrast", "Color Grading - Contrast", "Post Processing"},
        {"enableAmbientOcclusion", "Ambient Occlusion - Enable", "Post Processing"},
        {"ambientOcclusionIntensity", "Ambient Occlusion - Intensity", "Post Processing"},
        {"ambientOcclusionRadius", "Ambient Occlusion - Radius", "Post Processing"},
        {"ambientOcclusionColor", "Ambient Occlusion - Color", "Post Processing"},
        {"enableDepthOfField", "Depth of Field - Enable", "Post Processing"},
        {"depthOfFieldFocusDistance", "Depth of Field - Focus Distance", "Post Processing"},
        {"depthOfFieldAperture", "Depth of Field - Aperture", "Post Processing"},
        {"depthOfFieldFocalLength", "Depth of Field - Focal Length", "Post Processing"},
        {"enableMotionBlur", "Motion Blur - Enable", "Post Processing"},
        {"motionBlurShutterAngle", "Motion Blur - Shutter Angle", "Post Processing"},
        {"enableVignette", "Vignette - Enable", "Post Processing"},
        {"vignetteColor", "Vignette - Color", "Post Processing"},
        {"vignetteIntensity", "Vignette - Intensity", "Post Processing"},
        {"vignetteSmoothness", "Vignette - Smoothness", "Post Processing"},
        {"enableSobelOutline", "Sobel Outline - Enable", "Post Processing"},
        {"sobelOutlineResolution", "Sobel Outline - Resolution", "Post Processing"},
        {"sobelOutlineColor", "Sobel Outline - Color", "Post Processing"},
        {"enableEndCard", "Enable End Card", "End Card"},
        {"endCardShowTime", "End Card Show Time", "End Card"},
        {"endCardBackgroundColor", "End Card Background Color", "End Card"},
        {"endCardBackgroundBlur", "End Card Background Blur", "End Card"},
        {"endCardPlayButtonColor", "End Card Play Button Color", "End Card"},
        {"endCardPlayButtonText", "End Card Play Button Text", "End Card"},
        {"enableAudioPlayer", "Enable Audio Player", "Audio Player"},
        {"audioPlayerData", "Audio Data", "Audio Player"},
        {"audioPlayerMusic", "Music Index", "Audio Player"},
        {"audioPlayerMusicPrewarm", "Music Start Time", "Audio Player"},
        {"audioPlayerMute3DGameAudio", "Mute Game Audio", "Audio Player"},
        {"hideGameUI", "Hide Game UI", "Utilities"},
        {"tagLineSettings", "", "Component Settings"},
        {"tagLineSettings.arialFontAsset", "Arial Font Asset", "Font Assets"},
        {"tagLineSettings.arialRoundedFontAsset", "Arial Rounded Font Asset", "Font Assets"},
        {"tagLineSettings.calibriFontAsset", "Calibri Font Asset", "Font Assets"},
        {"tagLineSettings.impactFontAsset", "Impact Font Asset", "Font Assets"},
        {"pointerVisualSettings", "", "Component Settings"},
        {"postProcessingSettings", "", "Component Settings"},
        {"audioPlayerSettings", "", "Component Settings"},
        {"audioPlayerSettings.audioClips", "Audio Clips", "Audio Clips"},
        {"audioPlayerSettings.musicClips", "Music Clips", "Music Clips"},
        {"endCardSettings", "", "Component Settings"},
    };
    // The table is built on the first call, which the language makes thread-safe for a local
    // static, and is shared by later callers. The reference stays valid until static destruction
    // at exit, so a caller need not copy it.
    return labels;
}

}  // namespace Tandrel::Creative::VideoRecording
