#pragma once
// Keeps each relic's colouring between visits and runs: one small PNG per
// relic beside the save file ("colouring_<id>.png" in the data folder),
// written atomically like the save. A relic id outside the catalogue is
// refused, so no id ever names a file elsewhere. A missing picture is a
// blank start; an unreadable one, or one of another size, is logged and
// starts blank too (the next stroke replaces it).
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/color.h"

namespace eng {
class Texture;
}

namespace rv {

struct KeptPainting {
    int width = 0, height = 0;
    std::vector<eng::Color32> texels;  // from the bottom row, as textures keep them
};

class ColourPaintingStore {
public:
    // `relicCount`: ids 0 … relicCount − 1 are kept. `canWrite` false: reads only
    // (another copy of the game holds the data folder).
    ColourPaintingStore(std::filesystem::path folder, int relicCount, bool canWrite = true);
    // The store of the running game: its save manager's folder and catalogue;
    // none when either is missing.
    static std::optional<ColourPaintingStore> OfGame();

    // The file of a relic's painting; none (logged) for an id outside the catalogue.
    std::optional<std::filesystem::path> PathOf(int relicId) const;
    // The kept painting of `width` × `height`; none when there is none or it is unusable (logged).
    std::optional<KeptPainting> Load(int relicId, int width, int height) const;
    // Writes the painted texture whole; false (logged) when it could not.
    bool Save(int relicId, const eng::Texture& painting) const;
    // Forgets the relic's painting; false (logged) when the file stays.
    bool Clear(int relicId) const;

private:
    std::filesystem::path _folder;
    int _relicCount = 0;
    bool _canWrite = true;
};

}  // namespace rv
