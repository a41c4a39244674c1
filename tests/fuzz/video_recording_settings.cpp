// The recording tool's settings asset "VideoRecordingSettings", read from the assets root as the
// recording controller reads it on first use.
#include "recording/CreativeVideoRecording.h"
#include "tests/fuzz/FuzzSupport.h"

using Tandrel::Creative::VideoRecording::CreativeVideoRecording;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pw::fuzz::WriteScratchFile("VideoRecordingSettings.json", data, size);
    CreativeVideoRecording::ResetStatics();
    (void)CreativeVideoRecording::Settings();
    return 0;
}
