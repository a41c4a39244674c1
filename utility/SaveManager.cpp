/*
 * Loads, saves and deletes the values of registered classes, with one store entry per class under
 * the class's name. The class list, the live instance and the texts waiting to be kept aside are
 * function-level statics that the methods share, and a class must be registered before it can be
 * loaded or saved. Single-class operations log their failures and raise an event after the store
 * work; the all-class versions run them through EachClass. A text that fails to load can be copied
 * under a side key, and if that copy is refused, later saves must make it before they overwrite
 * the text.
 */
#include "utility/SaveManager.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "utility/SaveKinds.h"
#include "utility/SaveSystemDeserializer.h"
#include "utility/SaveSystemSerializer.h"

namespace Tandrel::Utility::GenericUtilities {

using pw::engine::core::Log;
using pw::engine::core::Ref;
using pw::engine::store::Store;
using pw::engine::store::StoreValue;
namespace math = pw::engine::math;

namespace {

// Static inside the function, so the list exists at first use, even from another file's static
// initialiser. It holds addresses, not copies, so each registered TypeDesc must outlive its entry.
std::vector<const pw::engine::core::TypeDesc*>& classList() {
    static std::vector<const pw::engine::core::TypeDesc*> list;
    return list;
}
Ref<SaveManager>& instance() {
    static Ref<SaveManager> live;
    return live;
}
// Unreadable texts that could not be copied aside yet, by key: a save must not replace them.
std::map<std::string, std::string>& pendingAside() {
    static std::map<std::string, std::string> pending;
    return pending;
}

SaveOutcome Failure(const std::string& line) {
    Log::Error(line);
    return SaveOutcome{false, line};
}

// `p` must point at a live object of the type `d` describes, since the casts are unchecked. Zeros
// are written, not the initial values declared in the code: an int declared as 5 becomes 0, and a
// quaternion gets four zeros rather than the identity.
void ZeroValue(const pw::engine::core::TypeDesc& d, void* p) {
    switch (SaveKindOf(d)) {
        case SaveKind::Bool:
            *static_cast<bool*>(p) = false;
            break;
        case SaveKind::Int:
            *static_cast<int32_t*>(p) = 0;
            break;
        case SaveKind::Byte:
            *static_cast<uint8_t*>(p) = 0;
            break;
        case SaveKind::Long:
            *static_cast<int64_t*>(p) = 0;
            break;
        case SaveKind::Float:
            *static_cast<float*>(p) = 0;
            break;
        case SaveKind::Double:
            *static_cast<double*>(p) = 0;
            break;
        case SaveKind::String:
            static_cast<std::string*>(p)->clear();
            break;
        case SaveKind::Char:
            *static_cast<char*>(p) = '\0';
            break;
        case SaveKind::Enum:
            d.enumSet(p, 0);
            break;
        case SaveKind::Vector2:
            *static_cast<math::Vector2*>(p) = {0, 0};
            break;
        case SaveKind::Vector3:
            *static_cast<math::Vector3*>(p) = {0, 0, 0};
            break;
        case SaveKind::Vector4:
            *static_cast<math::Vector4*>(p) = {0, 0, 0, 0};
            break;
        case SaveKind::Quaternion:
            *static_cast<math::Quaternion*>(p) = {0, 0, 0, 0};
            break;
        case SaveKind::Color:
            *static_cast<math::Color*>(p) = {0, 0, 0, 0};
            break;
        case SaveKind::Rect:
            *static_cast<math::Rect*>(p) = {0, 0, 0, 0};
            break;
        case SaveKind::Bounds:
            *static_cast<math::Bounds*>(p) = math::Bounds{};
            break;
        case SaveKind::List:
            d.listResize(p, 0);
            break;
        case SaveKind::Map:
            d.mapClear(p);
            break;
        case SaveKind::Optional:
            d.optReset(p);
            break;
        case SaveKind::Untyped:
            *static_cast<SaveAny*>(p) = nullptr;
            break;
        case SaveKind::Record:
            // Recurses through the members of nested records. Static fields are skipped because
            // they belong to the class and not to the object at `p`.
            for (const auto& f : d.fields)
                if (!f.isStatic && !f.isConst) ZeroValue(*f.type, f.Of(p));
            break;
        case SaveKind::Unsupported:
            break;
    }
}

// Runs `each` on every save class (over a copy of the list, which a handler may change); the
// outcome fails when one did, with their error lines joined one a line.
SaveOutcome EachClass(SaveOutcome (*each)(const pw::engine::core::TypeDesc&)) {
    SaveOutcome all;
    std::vector<const pw::engine::core::TypeDesc*> list = classList();
    for (const pw::engine::core::TypeDesc* d : list) {
        SaveOutcome one = each(*d);
        if (!one.ok) {
            all.ok = false;
            all.error += (all.error.empty() ? "" : "\n") + one.error;
        }
    }
    return all;
}

// Copies an unreadable stored text under the side key; false when the store refused.
bool KeepAside(Store& store, const std::string& key, const std::string& text) {
    std::string side = SaveManager::UnreadableKey(key);
    auto existing = store.Get(side);
    // The same text already under the side key needs no second write. A different one is
    // overwritten, so the side key holds the latest unreadable text.
    if (existing && std::holds_alternative<std::string>(*existing) &&
        std::get<std::string>(*existing) == text) {
        pendingAside().erase(key);
        return true;
    }
    if (!store.SetString(side, text)) {
        // Held in memory only, so the guard in SaveClass lasts no longer than this run of the
        // program.
        pendingAside()[key] = text;
        return false;
    }
    pendingAside().erase(key);
    return true;
}

}  // namespace

void SaveManager::Reflect(pw::engine::core::Fields<SaveManager>& f) {
    f.Field("isAutoLoadAtCreation", &SaveManager::isAutoLoadAtCreation)
        .Field("isFoldoutVariablesWhenLoad", &SaveManager::isFoldoutVariablesWhenLoad)
        .Field("isShowDebugLog", &SaveManager::isShowDebugLog);
}

void SaveManager::OnCreate() {
    // Set before the automatic load below, whose static methods read the static flag and not the
    // member.
    IsShowDebugLog = isShowDebugLog;
    // The first live instance keeps its place, and a second one is destroyed and returns before it
    // can load anything. Instance() passes over one already marked for destruction, so a successor
    // can take over at once.
    if (SaveManager* live = Instance(); live && live != this) {
        Log::Error(
            "There is already another instance of SaveManager. You should avoid having two instances of "
            "SaveManager "
            "at the same time. Destroying second instance that is attached to : " +
            gameObject().Name());
        gameObject().scene().Destroy(this);
        return;
    }
    instance() = Ref<SaveManager>(this);
    if (isAutoLoadAtCreation) LoadAllClasses();
}

void SaveManager::OnDestroy() {
    // The test matters when a rejected second instance is destroyed: it must not clear the
    // reference to the live one.
    if (instance().get() == this) instance().Reset();
}

SaveManager* SaveManager::Instance() {
    SaveManager* live = instance().get();
    return live && !live->IsDestroyRequested() ? live : nullptr;
}

void SaveManager::AddSaveClass(const TypeDesc& saveClassType) {
    // Classes are told apart by descriptor address, so adding the same one twice has no effect;
    // the store key, though, is the name.
    if (!IsSaveClass(saveClassType)) classList().push_back(&saveClassType);
}

void SaveManager::ClearSaveClasses() {
    classList().clear();
}

const std::vector<const pw::engine::core::TypeDesc*>& SaveManager::SaveClassList() {
    return classList();
}

bool SaveManager::IsSaveClass(const TypeDesc& type) {
    auto& list = classList();
    return std::find(list.begin(), list.end(), &type) != list.end();
}

// Nothing stored, or an empty text, counts as success: the fields keep their values and no event
// is raised. A stored number, or a text the deserializer refuses, fills `reason` and so leads to
// the failure branch.
SaveOutcome SaveManager::LoadClass(const TypeDesc& saveClassType) {
    const std::string& key = saveClassType.name;
    if (!IsSaveClass(saveClassType)) return Failure(key + " class is can not be loaded this type.");
    Store* store = Store::Current();
    if (!store) return Failure(key + " class could not be loaded: no store is open.");
    auto stored = store->Get(key);
    if (!stored) return {};
    std::string text = Store::ToText(*stored);
    std::string reason;
    if (!std::holds_alternative<std::string>(*stored)) {
        reason = "the stored value is a number, not a save text";
    } else {
        if (text.empty()) return {};
        SaveReadResult read = SaveSystemDeserializer::Deserialize(text, saveClassType);
        if (!read.ok) reason = read.error;
    }
    if (!reason.empty()) {
        std::string line = key + " class could not be loaded: " + reason + ".";
        if (!KeepUnreadableAside)
            line += " The stored text is left as it is.";
        else if (KeepAside(*store, key, text))
            line += " The stored text is kept under \"" + UnreadableKey(key) +
                    "\"; the game goes on with the values the class holds.";
        else
            line += " The stored text could not be kept aside, so no save will replace it in this run.";
        return Failure(line);
    }
    if (IsShowDebugLog) {
        Log::Info(text);
        Log::Info(key + " class has been loaded successfully.");
    }
    if (OnSaveClassLoaded.HasListeners()) OnSaveClassLoaded.Raise(saveClassType);
    return {};
}

SaveOutcome SaveManager::LoadAllClasses() {
    if (classList().empty()) {
        Log::Info("Could not find any class with SaveDefinitionClass attribute.");
        return {};
    }
    SaveOutcome all = EachClass(LoadClass);
    // Raised only when no class failed. EachClass does not stop at a failure, so the other classes
    // are loaded even when this event stays silent.
    if (all.ok && OnAllSaveClassesLoaded.HasListeners()) OnAllSaveClassesLoaded.Raise();
    return all;
}

SaveOutcome SaveManager::SaveClass(const TypeDesc& saveClassType) {
    const std::string& key = saveClassType.name;
    if (!IsSaveClass(saveClassType)) return Failure(key + " class is can not be saved this type.");
    // The text is made before the store is touched, so a serializer error leaves the last save
    // intact.
    SaveTextResult written = SaveSystemSerializer::SerializeType(saveClassType);
    if (!written.ok)
        return Failure(key + " class could not be saved: " + written.error +
                       ". Its stored text is left as it was.");
    Store* store = Store::Current();
    if (!store) return Failure(key + " class could not be saved: no store is open.");
    // A text still waiting from a refused copy gets another try here. If the store refuses again,
    // the save is given up, since writing would destroy the only stored copy.
    if (auto it = pendingAside().find(key); it != pendingAside().end()) {
        // A copy, because KeepAside erases the map entry on success and a reference into it would
        // dangle.
        std::string unreadable = it->second;
        if (!KeepAside(*store, key, unreadable))
            return Failure(key +
                           " class was not saved: its unreadable stored text could not be kept under \"" +
                           UnreadableKey(key) + "\" first.");
    }
    if (!store->SetString(key, written.text))
        return Failure(key + " class could not be saved: the store refused the write.");
    if (IsShowDebugLog) {
        Log::Info(written.text);
        Log::Info(key + " class has been saved successfully.");
    }
    if (OnSaveClassSaved.HasListeners()) OnSaveClassSaved.Raise(saveClassType);
    return {};
}

SaveOutcome SaveManager::SaveAllClasses() {
    if (classList().empty()) {
        Log::Info("Could not find any class with SaveDefinitionClass attribute.");
        return {};
    }
    SaveOutcome all = EachClass(SaveClass);
    if (all.ok && OnAllSaveClassesSaved.HasListeners()) OnAllSaveClassesSaved.Raise();
    return all;
}

SaveOutcome SaveManager::DeleteSaveClass(const TypeDesc& saveClassType) {
    const std::string& key = saveClassType.name;
    Store* store = Store::Current();
    if (!store) return Failure(key + " class could not be deleted: no store is open.");
    // The store is written first, so if it refuses, the fields keep their values. A text waiting
    // in pendingAside is not dropped, and the next save still tries to keep it.
    if (!store->SetString(key, ""))
        return Failure(key + " class could not be deleted: the store refused the write.");
    ResetSaveClass(saveClassType);
    if (IsShowDebugLog) Log::Info(key + " class has been deleted successfully.");
    if (OnSaveClassDeleted.HasListeners()) OnSaveClassDeleted.Raise(saveClassType);
    return {};
}

SaveOutcome SaveManager::DeleteAllSaveClasses() {
    SaveOutcome all = EachClass(DeleteSaveClass);
    if (IsShowDebugLog && all.ok) Log::Info("All save classes have been deleted successfully.");
    // Unlike the load and save events, this one is raised even when a class failed, so listeners
    // cannot take it as proof of success.
    if (OnAllSaveClassesDeleted.HasListeners()) OnAllSaveClassesDeleted.Raise();
    return all;
}

// Only static fields are reset, and they belong to no object, so null is passed in its place.
void SaveManager::ResetSaveClass(const TypeDesc& saveClass) {
    for (const FieldInfo& f : saveClass.fields)
        if (f.isStatic && !f.isConst) ResetField(f, nullptr);
}

void SaveManager::ResetField(const FieldInfo& fieldInfo, void* obj) {
    if (fieldInfo.isConst) return;
    ZeroValue(*fieldInfo.type, fieldInfo.Of(obj));
}

}  // namespace Tandrel::Utility::GenericUtilities
