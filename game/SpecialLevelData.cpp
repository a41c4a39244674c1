/*
 * Joins the authored pictures and offer objects into one list of infos, in catalogue order. The
 * order of calls matters: OnAfterDeserialize fills the dictionaries, CreateLevelDict reads them,
 * and TryGetSpecialLevelInfo searches the list that this leaves.
 */
#include "game/SpecialLevelData.h"

void SpecialLevelData::Reflect(pw::engine::core::Fields<SpecialLevelData>& f) {
    f.Field("levelIcons", &SpecialLevelData::levelIcons)
        .Field("levelObjects", &SpecialLevelData::levelObjects);
}

void SpecialLevelData::OnAfterDeserialize() {
    levelIcons.OnAfterDeserialize();
    levelObjects.OnAfterDeserialize();
}

void SpecialLevelData::CreateLevelDict(const std::vector<MiniGameInfo>& miniGames) {
    levelInfos.clear();
    // A level found in neither dictionary gets no entry, which is what marks it as not special.
    for (const MiniGameInfo& m : miniGames) {
        int id = m.levelId;
        std::string icon, object;
        if (levelIcons.TryGetValue(id, icon)) {
            // The result can be ignored: on a miss the object path simply stays empty.
            levelObjects.TryGetValue(id, object);
            levelInfos.emplace_back(id, icon, object);
        } else if (levelObjects.TryGetValue(id, object)) {
            levelInfos.emplace_back(id, "", object);
        }
    }
}

bool SpecialLevelData::TryGetSpecialLevelInfo(int levelId, SpecialLevelInfo& info) const {
    for (const SpecialLevelInfo& i : levelInfos)
        if (i.levelId == levelId) {
            info = i;
            return true;
        }
    // On a miss the caller's info is left untouched.
    return false;
}
