#pragma once
// Loads the player's progress once at start-up and writes it back whole
// whenever it changes. A save never replaces the previous file until the new
// one is complete on disk, and a file that cannot be read is kept aside
// rather than overwritten.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/io/folder_lock.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/data/game_data.h"
#include "game/data/xml_saver.h"
#include "game/framework/mono_singleton.h"

namespace rv {

// The key the game ships with; a setting, overridable per build.
inline constexpr std::string_view kDefaultSaveKey = "40731695828461730592846173059284";

// Whether this run can save, and if not, why. Decided by the first load and
// kept for the whole run; the progress in memory is kept either way.
enum class SaveAvailability {
    Saving,
    FolderUnwritable,  // the data folder cannot be created or written
    InUseByAnotherCopy,  // another copy of the game holds the data folder
    ReadFailed,  // the save could not be read (no access, an I/O error): it is left alone
};

// A scene component on the save manager's object; when the object is
// created it resets the content and loads the file. It holds the data
// folder's lock for as long as it lives, so that a second copy of the game
// on the same folder reads the progress but never writes it.
class GameDataManager : public MonoSingleton<GameDataManager> {
public:
    static constexpr std::string_view typeName = "GameDataManager";
    static void describe(eng::FieldList& fields);

    XmlSaver xs;

    // Settings (authored).
    bool usingEncrypt = true;
    std::string encrypt32ByteKey{kDefaultSaveKey};  // never logged
    std::string productName = "Relic Vale";
    std::string dataFolder;  // empty: the platform's persistent data folder
    // How many unreadable files are kept aside next to the save.
    int unreadableCopiesKept = 5;
    // The content holder to save (the game's UserData).
    eng::Ref<GameData> gameData;

    // The time that names a copy kept aside.
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };

    // The content as T; none without gameData or when it is of another type.
    template <class T>
    T* Data() const {
        GameData* holder = gameData.get();
        return holder ? dynamic_cast<T*>(holder->Data()) : nullptr;
    }

    std::filesystem::path DataFileFullPath() const { return GetDataPath() / BuildDataFileName(); }
    std::filesystem::path GetDataPath() const;
    // "<product name, blanks as '_', lower case>_save.dat"
    std::string BuildDataFileName() const;

    // Replaces the content with the file's. A missing file, or one that cannot
    // be read (after it was moved aside), is replaced by the reset content.
    void Load();
    // Writes the content; false (logged) when the file could not be written,
    // in which case the previous file and the content in memory are untouched.
    bool Save();

    SaveAvailability Availability() const { return _availability; }
    bool CanSave() const { return _availability == SaveAvailability::Saving; }

protected:
    void awake() override;

private:
    // The save is read twice at start-up; a problem is told once, not once per read.
    void Report(eng::LogLevel level, const std::string& message);

    std::set<std::string> _reported;

    // Creates the data folder, takes its lock, checks that files can be
    // created there and removes what killed saves left behind. Once per run.
    void ClaimDataFolder(const std::filesystem::path& folder);
    void StopSaving(SaveAvailability why);

    SaveAvailability _availability = SaveAvailability::Saving;
    bool _folderClaimed = false;
    std::optional<eng::FolderLock> _folderLock;
};

}  // namespace rv
