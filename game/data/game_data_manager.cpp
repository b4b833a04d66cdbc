/*
 * Moves the player's progress between the content holder in gameData and one file whose path is
 * built from the settings. awake() runs Load(), whose first pass through ClaimDataFolder()
 * creates, locks and tests the folder before the file is read. A folder or read failure there
 * moves _availability off Saving, and Save() consults that before it writes, so Load() has to come
 * first for the folder checks to count. XmlSaver does the encoding and the file access, while
 * Report() keeps repeated messages out of the log.
 */
#include "game/data/game_data_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/app/device_services.h"
#include "engine/app/desktop_device.h"

namespace rv {
namespace {
constexpr std::string_view kLog = "save";
}

void GameDataManager::describe(eng::FieldList& fields) {
    fields.add("usingEncrypt", &GameDataManager::usingEncrypt)
        .add("encrypt32ByteKey", &GameDataManager::encrypt32ByteKey)
        .add("productName", &GameDataManager::productName)
        .add("dataFolder", &GameDataManager::dataFolder)
        .add("unreadableCopiesKept", &GameDataManager::unreadableCopiesKept)
        .add("gameData", &GameDataManager::gameData);
}

void GameDataManager::awake() {
    if (GameSerializableData* content = Data<GameSerializableData>()) content->Reset();
    Load();
}

std::filesystem::path GameDataManager::GetDataPath() const {
    // An authored folder wins; then the device's answer (which honours the
    // command line's data folder); then the platform's convention.
    if (!dataFolder.empty()) return dataFolder;
    if (const eng::DeviceServices* device = eng::DeviceServices::of(world())) {
        std::filesystem::path folder = device->persistentDataFolder();
        if (!folder.empty()) return folder;
    }
    return eng::persistentDataFolder(productName);
}

// With the default "Relic Vale" this gives "relic_vale_save.dat". Only the space character is
// replaced. Changing productName points the game at another file, so existing progress would no
// longer be found.
std::string GameDataManager::BuildDataFileName() const {
    std::string name = productName;
    std::replace(name.begin(), name.end(), ' ', '_');
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name + "_save.dat";
}

// The first reason wins and nothing sets the state back to Saving: after FolderUnwritable, a later
// ReadFailed changes nothing.
void GameDataManager::StopSaving(SaveAvailability why) {
    if (_availability == SaveAvailability::Saving) _availability = why;
}

void GameDataManager::ClaimDataFolder(const std::filesystem::path& folder) {
    if (_folderClaimed) return;
    // Set before the work, so a failed claim is not tried again by a later Load(); its
    // StopSaving() verdict stands for the run.
    _folderClaimed = true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        eng::log::error(kLog, "could not save progress: cannot create the data folder " + folder.string() + " (" +
                                  ec.message() + "); progress is not saved this session");
        StopSaving(SaveAvailability::FolderUnwritable);
        return;
    }
    eng::FolderLock::Failure failure;
    // The folder has to exist before it can be locked, and the lock comes before the write test
    // and the clean-up below, so a refused copy returns without doing either.
    _folderLock = eng::FolderLock::tryAcquire(folder, &failure);
    if (!_folderLock && failure.refusal == eng::FolderLock::Refusal::Unsupported) {
        // Losing every save over a missing lock would be worse than the rare
        // second copy: save as before, unguarded.
        eng::log::warning(kLog, failure.error + "; saving without a lock on the data folder");
    } else if (!_folderLock) {
        if (failure.refusal == eng::FolderLock::Refusal::HeldElsewhere) {
            eng::log::warning(kLog, "another copy of the game is using the data folder " + folder.string() +
                                        "; this one does not save its progress");
            StopSaving(SaveAvailability::InUseByAnotherCopy);
        } else {
            eng::log::error(kLog, failure.error + "; progress is not saved this session");
            StopSaving(SaveAvailability::FolderUnwritable);
        }
        return;
    }
    std::string error;
    if (!eng::canCreateFilesIn(folder, &error)) {
        eng::log::error(kLog, error + "; progress is not saved this session");
        StopSaving(SaveAvailability::FolderUnwritable);
        return;
    }
    if (!_folderLock) return;  // unguarded: a leftover may be another copy's save in progress
    if (const int removed = eng::removeStaleTemporaries(DataFileFullPath()); removed > 0)
        eng::log::info(kLog, "removed " + std::to_string(removed) + " unfinished save file(s) left by an earlier run");
}

void GameDataManager::Load() {
    GameData* holder = gameData.get();
    if (!holder) return;
    GameSerializableData* content = holder->Data();
    if (!content) {
        eng::log::error(kLog, "the save content holder has no content to load into");
        return;
    }
    // Emptied first, so a failure further down leaves blank progress rather than what was there
    // before.
    content->Reset();
    xs.EnableEncrypt = usingEncrypt;
    if (usingEncrypt && !XmlSaver::IsValidKey(encrypt32ByteKey)) {
        // A broken setting must not cost the player the file: leave it alone.
        eng::log::error(kLog, "the save key setting is not 32 single-byte characters; progress is neither loaded nor saved");
        return;
    }

    const std::filesystem::path path = DataFileFullPath();
    // Claiming comes before reading, but its result is not checked here: a copy that may not save
    // still loads the progress, and CanSave() is asked later.
    ClaimDataFolder(path.parent_path());
    XmlSaver::LoadResult read = xs.ReadXML(path, encrypt32ByteKey);
    if (read.missing) {
        if (!CanSave()) {
            Report(eng::LogLevel::Info, "no save file at " + path.string() + " yet; this session does not save");
            return;
        }
        Report(eng::LogLevel::Info, "no save file at " + path.string() + " yet; writing an empty one");
        Save();
        return;
    }
    if (read.readFailed) {
        // Says nothing about the file: it may be perfectly good. Leave it, and
        // do not write over it this session.
        eng::log::error(kLog, "save file " + path.string() + " could not be read (" + read.error +
                                  "); it is left as it is and progress is not saved this session");
        StopSaving(SaveAvailability::ReadFailed);
        return;
    }
    std::string error = std::move(read.error);
    if (read.text) {
        // The current content serves only as a pattern for the type. Reading goes into a separate
        // object, so a file that fails halfway never leaves mixed progress behind. SetData() may
        // destroy what `content` points to, hence the return right after it.
        if (auto loaded = xs.DeserializeObject(*read.text, *content, &error)) {
            holder->SetData(std::move(loaded));
            return;
        }
    }
    // Read whole, but damaged: keep it aside and start clean.
    content->Reset();
    // A copy that may not save must not move the file either: another copy may be using it.
    if (!CanSave()) {
        eng::log::warning(kLog, "save file " + path.string() + " cannot be read (" + error +
                                    "); it is left in place and this copy does not save");
        return;
    }
    const auto aside = eng::moveAside(path, clock(), unreadableCopiesKept);
    if (!aside) {
        eng::log::error(kLog, "save file " + path.string() + " cannot be read (" + error +
                                  ") nor moved aside; it is left in place and progress starts empty");
        return;
    }
    eng::log::warning(kLog, "save file " + path.string() + " cannot be read (" + error + "); kept it as " +
                                aside->filename().string() + " and started with empty progress");
    // The content is still the reset object, so this puts a readable empty file where the damaged
    // one was.
    Save();
}

bool GameDataManager::Save() {
    if (!gameData) return false;
    const GameSerializableData* content = gameData->Data();
    if (!content) {
        eng::log::error(kLog, "the save content holder has no content to save");
        return false;
    }
    if (!CanSave()) {
        eng::log::debug(kLog, "not saving: this session runs without saving");
        return false;
    }
    xs.EnableEncrypt = usingEncrypt;
    const std::filesystem::path path = DataFileFullPath();
    std::error_code ec;
    // Repeated on each save because the folder may have vanished since it was claimed; an existing
    // folder is no error.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        // The folder's own error is the cause; the file's open would only echo it.
        Report(eng::LogLevel::Error, "could not save progress: cannot create the data folder " +
                                         path.parent_path().string() + " (" + ec.message() + ")");
        return false;
    }
    // Asked before the write, since the answer decides what the failure message can say about an
    // earlier save.
    const bool hadSave = xs.hasFile(path);
    const eng::WriteOutcome outcome = xs.CreateXML(path, xs.SerializeObject(*content), encrypt32ByteKey);
    if (!outcome) {
        Report(eng::LogLevel::Error, "could not save progress to " + path.string() + " (" + outcome.error + ")" +
                                         (hadSave ? "; the previous save is kept" : "; progress is kept only until the game closes"));
        return false;
    }
    _reported.clear();  // a problem that comes back after a good save is told again
    return true;
}

// insert() reports true only for a message not yet in the set, so the same failure on ten saves in
// a row gives one line. The text is the key: another path or error text is logged separately.
void GameDataManager::Report(eng::LogLevel level, const std::string& message) {
    if (_reported.insert(message).second) eng::log::write(level, kLog, message);
}

}  // namespace rv
