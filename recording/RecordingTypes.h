// Registers the recording tool's components, widgets and settings records with the type registry.
#pragma once

namespace Tandrel::Creative::VideoRecording {

void RegisterRecordingTypes();

}  // namespace Tandrel::Creative::VideoRecording
