/*
 * Stores a skin's attachments in one vector sorted by slot and then name, so that lookups are
 * binary searches. Reading and writing both start from lowerBound(), which depends on that order
 * being kept.
 */
#include "engine/skeleton/skin.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

// Returns the first entry not below the key. That is either the match or the place to insert it,
// so callers must compare slot and name themselves.
std::vector<Skin::Entry>::const_iterator Skin::lowerBound(int slot, std::string_view name) const {
    return std::lower_bound(entries_.begin(), entries_.end(), std::pair{slot, name},
                            [](const Entry& entry, const std::pair<int, std::string_view>& key) {
                                if (entry.slot != key.first) return entry.slot < key.first;
                                return std::string_view(entry.name) < key.second;
                            });
}

void Skin::setAttachment(int slot, std::string_view name, std::shared_ptr<const RegionAttachment> attachment) {
    if (!attachment || slot < 0) {
        log::warning("skeleton", "skin '" + name_ + "': no attachment to put under '" + std::string(name) + "'");
        return;
    }
    auto at = lowerBound(slot, name);
    if (at != entries_.end() && at->slot == slot && at->name == name) {
        // lowerBound() yields a const iterator, so the entry is reached by index to make it
        // writable.
        entries_[static_cast<std::size_t>(at - entries_.begin())].attachment = std::move(attachment);
        return;
    }
    entries_.insert(at, Entry{slot, std::string(name), std::move(attachment)});
}

std::shared_ptr<const RegionAttachment> Skin::attachment(int slot, std::string_view name) const {
    auto at = lowerBound(slot, name);
    if (at != entries_.end() && at->slot == slot && at->name == name) return at->attachment;
    return nullptr;
}

}  // namespace eng
