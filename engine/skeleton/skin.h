#pragma once
// A skin maps (slot, attachment name) to an attachment. Skins from a skeleton
// file are shared by every skeleton made from it; skins built at run time may
// reuse attachments taken from any other skin.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/attachment.h"

namespace eng {

class Skin {
public:
    struct Entry {
        int slot = 0;
        std::string name;
        std::shared_ptr<const RegionAttachment> attachment;
    };

    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Adds or replaces the attachment under (slot, name). A missing attachment
    // is refused with a warning, so a skin never maps a key to nothing.
    void setAttachment(int slot, std::string_view name, std::shared_ptr<const RegionAttachment> attachment);
    std::shared_ptr<const RegionAttachment> attachment(int slot, std::string_view name) const;

    // Sorted by slot, then name.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry>::const_iterator lowerBound(int slot, std::string_view name) const;

    std::string name_;
    std::vector<Entry> entries_;
};

}  // namespace eng
