// Hides the game's own UI for clips: every active canvas outside the controller goes transparent
// (alpha 0 through its canvas group); layout and input stay as they are.
#pragma once
#include "recording/ComponentBase.h"

namespace Tandrel::Creative::VideoRecording {

class UtilitiesComponent : public ComponentBase {
public:
    void OnInitialize() override;
    void HideGameUI();
};

}  // namespace Tandrel::Creative::VideoRecording
