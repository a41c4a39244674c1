/*
 * Enters the recording tool's enumerations, settings records, widgets and controller into the type
 * registry under dotted text names, so that they can be identified by name.
 */
#include "recording/RecordingTypes.h"

#include "engine/core/Types.h"
#include "engine/render/PostProcessTypes.h"
#include "recording/CreativeVideoRecording.h"
#include "recording/EndCardComponent.h"
#include "recording/PointerVisualComponent.h"
#include "recording/TagLineComponent.h"

namespace Tandrel::Creative::VideoRecording {

using pw::engine::core::TypeRegistry;

void RegisterRecordingTypes() {
    // Brings in the post-processing types too, so one call to this function covers both groups.
    pw::engine::render::RegisterPostProcessTypes();
    // Shared prefix of the names built below; the dotted form is separate text, so renaming the
    // C++ namespace does not change it.
    const std::string ns = "Tandrel.Creative.VideoRecording.";
    // The enum names include an owning component, although the C++ enums are declared directly in
    // the namespace.
    TypeRegistry::Register<TagLineFont>(ns + "TagLineComponent.TagLineFont");
    TypeRegistry::Register<PointerStyle>(ns + "PointerVisualComponent.PointerStyle");
    TypeRegistry::Register<PointerMode>(ns + "PointerVisualComponent.PointerMode");
    TypeRegistry::Register<ClickStyle>(ns + "PointerVisualComponent.ClickStyle");
    TypeRegistry::Register<MusicClip>(ns + "AudioPlayerComponent.MusicClip");
    TypeRegistry::Register<TagLineSettings>(ns + "TagLineSettings");
    TypeRegistry::Register<PointerVisualSettings>(ns + "PointerVisualSettings");
    TypeRegistry::Register<PostProcessingSettings>(ns + "PostProcessingSettings");
    TypeRegistry::Register<AudioPlayerSettings>(ns + "AudioPlayerSettings");
    TypeRegistry::Register<EndCardSettings>(ns + "EndCardSettings");
    // Takes its full name from the class's constant, so the registry and other users of that
    // constant agree.
    TypeRegistry::Register<VideoRecordingSettings>(VideoRecordingSettings::kTypeName);
    TypeRegistry::Register<CreativeVideoRecording>(ns + "CreativeVideoRecording");
    TypeRegistry::Register<TagLineWidget>(ns + "TagLineWidget");
    TypeRegistry::Register<PointerVisualWidget>(ns + "PointerVisualWidget");
    TypeRegistry::Register<PointerVisualController>(ns + "PointerVisualController");
    // This base is abstract, since OnPlay and OnInitialize are pure virtual; the concrete card is
    // registered after it.
    TypeRegistry::Register<EndCardWidgetBase>(ns + "EndCardWidgetBase");
    TypeRegistry::Register<StandardEndCardWidget>(ns + "StandardEndCardWidget");
}

}  // namespace Tandrel::Creative::VideoRecording
