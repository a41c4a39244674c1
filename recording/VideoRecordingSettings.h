// The recording settings asset "VideoRecordingSettings": every switch and value of the six recording
// components, and the five records of templates and assets they use. The asset is a JSON object
// that names its kind in "$type" ("Tandrel.Creative.VideoRecording.VideoRecordingSettings"); fields
// it leaves out keep the defaults below. FieldLabels() gives each field's label and section.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/math/Color.h"
#include "recording/RecordingEnums.h"

namespace Tandrel::Creative::VideoRecording {

using pw::engine::math::Color;

struct TagLineSettings {
    std::string tagLineWidgetTemplate = "Recording/TagLineWidget";
    // Font files (TrueType); absolute paths or paths under the assets root.
    std::string arialFontAsset;
    std::string arialRoundedFontAsset;
    std::string calibriFontAsset;
    std::string impactFontAsset;
    static void Reflect(pw::engine::core::Fields<TagLineSettings>& f);
};

struct PointerVisualSettings {
    std::string pointerVisualWidgetTemplate = "Recording/PointerVisualController";
    static void Reflect(pw::engine::core::Fields<PointerVisualSettings>& f);
};

struct PostProcessingSettings {
    std::string postProcessVolumeTemplate = "Recording/PostProcessVolume";
    std::string postProcessResources = "BuiltIn";
    static void Reflect(pw::engine::core::Fields<PostProcessingSettings>& f);
};

struct AudioPlayerSettings {
    std::vector<std::string> audioClips;  // sound assets; the cue list indexes them
    std::vector<std::string> musicClips;  // sound assets; music is matched by file name
    static void Reflect(pw::engine::core::Fields<AudioPlayerSettings>& f);
};

struct EndCardSettings {
    std::string standardEndCardWidget = "Recording/StandardEndCardWidget";
    static void Reflect(pw::engine::core::Fields<EndCardSettings>& f);
};

struct VideoRecordingSettings {
    bool enableTagLine = false;
    std::string tagLineText = "Tag Line Text";
    TagLineFont tagLineFont = TagLineFont::Arial;
    Color tagLineTextColor{0.25f, 0.25f, 0.25f, 1};
    Color tagLineBackgroundColor{1, 1, 1, 1};

    bool enablePointerVisual = false;
    PointerStyle pointerVisualStyle = PointerStyle::HandCartoonSkin;
    ClickStyle pointerClickStyle = ClickStyle::Scale;
    int pointerVisualSize = 256;
    PointerMode pointerVisualMode = PointerMode::FullPointerFollow;

    bool enablePostProcessing = false;
    bool enableColorGrading = false;
    Color colorGradingColorFilter{1, 1, 1, 1};
    int colorGradingHueShift = 0;
    int colorGradingSaturation = 0;
    int colorGradingBrightness = 0;
    int colorGradingContrast = 0;
    bool enableAmbientOcclusion = false;
    float ambientOcclusionIntensity = 0.25f;
    float ambientOcclusionRadius = 0.25f;
    Color ambientOcclusionColor{0, 0, 0, 1};
    bool enableDepthOfField = false;
    float depthOfFieldFocusDistance = 10;
    float depthOfFieldAperture = 2;
    float depthOfFieldFocalLength = 100;
    bool enableMotionBlur = false;
    int motionBlurShutterAngle = 270;
    bool enableVignette = false;
    Color vignetteColor{0, 0, 0, 1};
    float vignetteIntensity = 0.4f;
    float vignetteSmoothness = 0.6f;
    bool enableSobelOutline = false;
    float sobelOutlineResolution = 1.5f;
    Color sobelOutlineColor{0, 0, 0, 1};

    bool enableEndCard = false;
    float endCardShowTime = 10;
    Color endCardBackgroundColor{0, 0, 0, 0.45f};
    float endCardBackgroundBlur = 10;
    Color endCardPlayButtonColor{0, 0.88f, 0.17f, 1};
    std::string endCardPlayButtonText = "PLAY NOW!";

    bool enableAudioPlayer = false;
    std::string audioPlayerData;
    MusicClip audioPlayerMusic = MusicClip::None;
    float audioPlayerMusicPrewarm = 0;
    bool audioPlayerMute3DGameAudio = false;

    bool hideGameUI = false;

    TagLineSettings tagLineSettings;
    PointerVisualSettings pointerVisualSettings;
    PostProcessingSettings postProcessingSettings;
    AudioPlayerSettings audioPlayerSettings;
    EndCardSettings endCardSettings;

    static constexpr const char* kTypeName = "Tandrel.Creative.VideoRecording.VideoRecordingSettings";
    static void Reflect(pw::engine::core::Fields<VideoRecordingSettings>& f);

    struct FieldLabel {
        const char* field;
        const char* label;    // "" where the field has none
        const char* section;  // the header the field is shown under
    };
    // Label and section of every field, in field order; the records' fields that have a header of
    // their own follow their record, named "record.field".
    static const std::vector<FieldLabel>& FieldLabels();
};

}  // namespace Tandrel::Creative::VideoRecording
