// The save text: the lenient reader, the deserializer into a record of every save kind and into the
// game's save class through the save manager, and a write-read round trip of whatever was read.
#include <cstdlib>

#include "engine/store/MemoryStore.h"
#include "game/GeneralSaveData.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/SaveTestTypes.h"
#include "utility/SaveJsonReader.h"
#include "utility/SaveManager.h"
#include "utility/SaveSystemDeserializer.h"
#include "utility/SaveSystemSerializer.h"

using namespace Tandrel::Utility::GenericUtilities;

namespace {

// What a record reads back from its own save text is written again as the same text.
void RoundTrip(const pw::test::EveryKind& read) {
    SaveTextResult first = SaveSystemSerializer::Serialize(read);
    if (!first.ok) return;  // a value the writer refuses by design (see SaveSystemSerializer.h)
    pw::test::EveryKind again;
    SaveReadResult back = SaveSystemDeserializer::Deserialize(first.text, again);
    if (!back.ok) std::abort();
    SaveTextResult second = SaveSystemSerializer::Serialize(again);
    if (!second.ok || second.text != first.text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pw::fuzz::SetUpGame();
    SaveManager::KeepUnreadableAside = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(pw::fuzz::Text(data, size));
    std::string error;
    if (auto tree = SaveJsonReader::Parse(text, error)) (void)tree->ToText();

    pw::test::EveryKind record;
    if (SaveSystemDeserializer::Deserialize(text, record).ok) RoundTrip(record);

    pw::engine::store::MemoryStore store;
    pw::engine::store::Store::SetCurrent(&store);
    store.SetString("GeneralSaveData", text);
    if (SaveManager::LoadClass<GeneralSaveData>()) (void)SaveManager::SaveClass<GeneralSaveData>();
    pw::engine::store::Store::SetCurrent(nullptr);
    return 0;
}
