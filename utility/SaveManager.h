// The save manager: keeps the player's progress in save classes, each written as one save text
// under its full name in the store (Store::Current()), and read back into the class's static fields.
// The component, placed once in the first scene, runs before every other component and loads every
// save class when it is created; all the work is done by static operations.
//
// Save classes make themselves known once at start-up, in the order they are to be saved and loaded:
//
//   struct GeneralSaveData {
//       static inline int32_t PlayerLinearLevelIndex = 0;
//       static inline int32_t GamePoints = 0;
//       static inline int32_t Currency = 500;
//       static void Reflect(pw::engine::core::Fields<GeneralSaveData>& f) {
//           f.Static("PlayerLinearLevelIndex", &PlayerLinearLevelIndex)
//               .Static("GamePoints", &GamePoints)
//               .Static("Currency", &Currency);
//       }
//   };
//   SaveManager::RegisterSaveClass<GeneralSaveData>("GeneralSaveData");  // the dotted full name
//
// The saved members are the class's non-constant static fields in the order Reflect lists them (a
// save class lists only the statics it declares itself). Their kinds are those of SaveKinds.h.
//
// Failures are results (SaveOutcome), never exceptions, and each is logged as an error line. A stored
// text that cannot be read is copied under "<FullName>.unreadable" before anything can replace it.
#pragma once
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace Tandrel::Utility::GenericUtilities {

struct SaveOutcome {
    bool ok = true;
    std::string error;  // the error line(s), when not ok
    explicit operator bool() const { return ok; }
};

class SaveManager : public pw::engine::core::Component {
public:
    using TypeDesc = pw::engine::core::TypeDesc;
    using FieldInfo = pw::engine::core::FieldInfo;

    // Settings.
    bool isAutoLoadAtCreation = true;
    bool isFoldoutVariablesWhenLoad = true;  // an editor display choice; no effect at run time
    bool isShowDebugLog = false;             // copied into IsShowDebugLog at creation

    static void Reflect(pw::engine::core::Fields<SaveManager>& f);
    int ExecutionOrder() const override { return std::numeric_limits<int>::min(); }
    void OnCreate() override;
    void OnDestroy() override;

    // When true, every load, save and delete writes diagnostic lines.
    static inline bool IsShowDebugLog = false;
    // When false, an unreadable stored text is only reported, not copied aside (for read-only tools).
    static inline bool KeepUnreadableAside = true;

    static inline pw::engine::core::Event<const TypeDesc&> OnSaveClassLoaded;
    static inline pw::engine::core::Event<const TypeDesc&> OnSaveClassSaved;
    static inline pw::engine::core::Event<const TypeDesc&> OnSaveClassDeleted;
    static inline pw::engine::core::Event<> OnAllSaveClassesLoaded;
    static inline pw::engine::core::Event<> OnAllSaveClassesSaved;
    static inline pw::engine::core::Event<> OnAllSaveClassesDeleted;

    // Names T in the type registry and appends it to the save class list (once).
    template <class T>
    static const TypeDesc& RegisterSaveClass(const std::string& fullName) {
        const TypeDesc& d = pw::engine::core::TypeRegistry::Register<T>(fullName);
        AddSaveClass(d);
        return d;
    }
    static void AddSaveClass(const TypeDesc& saveClassType);
    // Empties the list (tests and tools that need a process without save classes).
    static void ClearSaveClasses();
    static const std::vector<const TypeDesc*>& SaveClassList();
    static bool IsSaveClass(const TypeDesc& type);

    // The live save manager component, or null.
    static SaveManager* Instance();

    // Loads every save class in list order; a class that fails is logged and the others still load.
    // OnAllSaveClassesLoaded is raised when none failed.
    static SaveOutcome LoadAllClasses();
    static SaveOutcome LoadClass(const TypeDesc& saveClassType);
    // Saves every save class in list order; a class that fails is logged (its stored text is left
    // as it was) and the others are still saved. OnAllSaveClassesSaved is raised when none failed.
    static SaveOutcome SaveAllClasses();
    static SaveOutcome SaveClass(const TypeDesc& saveClassType);
    // Stores empty text under the class's full name (any class) and zeroes its members.
    static SaveOutcome DeleteSaveClass(const TypeDesc& saveClassType);
    static SaveOutcome DeleteAllSaveClasses();
    // Sets every saved member to the zero value of its kind (not its initial value).
    static void ResetSaveClass(const TypeDesc& saveClass);
    // Sets one field of `obj` (null for a static field) to the zero value of its kind.
    static void ResetField(const FieldInfo& fieldInfo, void* obj);

    template <class T>
    static SaveOutcome LoadClass() {
        return LoadClass(pw::engine::core::DescOf<T>());
    }
    template <class T>
    static SaveOutcome SaveClass() {
        return SaveClass(pw::engine::core::DescOf<T>());
    }
    template <class T>
    static SaveOutcome DeleteSaveClass() {
        return DeleteSaveClass(pw::engine::core::DescOf<T>());
    }
    template <class T>
    static void ResetSaveClass() {
        ResetSaveClass(pw::engine::core::DescOf<T>());
    }

    // The side key that keeps an unreadable stored text: "<FullName>.unreadable".
    static std::string UnreadableKey(const std::string& fullName) { return fullName + ".unreadable"; }
};

}  // namespace Tandrel::Utility::GenericUtilities
