/*
 * Runs named step lists across repeated calls, one step per call. TickSequence finds or creates
 * the record for an owner and name, lets it run its current step, then stores the progress or
 * drops the finished record. Records sit in one shared list without locking, so all calls belong
 * on one thread.
 */
#include "game/framework/sequence.h"

#include <algorithm>
#include <functional>

#include "engine/core/log.h"

namespace rv {

bool SequenceObj::Finish() {
    _isFinishRequred = true;
    return true;
}

// Takes effect only if the running step then returns true. From step 1, JumpTo(2) leads to step 3,
// JumpTo(0) repeats the step and JumpTo(-1) goes back to step 0.
bool SequenceObj::JumpTo(int skipSteps) {
    _jumpNum = skipSteps;
    return true;
}

bool SequenceObj::Tick(std::span<const SequenceTask> tasks) {
    if (_isFinishRequred) return true;
    // A list whose last step forgot to finish, or a jump past either end,
    // would run off the list: end the sequence instead.
    if (_curStep < 0 || static_cast<std::size_t>(_curStep) >= tasks.size()) {
        eng::log::error("sequence", "sequence '" + _name + "' has no step " + std::to_string(_curStep) +
                                        " (of " + std::to_string(tasks.size()) + "); it ends here");
        return Finish();
    }
    // Set before each step so that a plain true advances by one and an earlier jump isn't
    // repeated.
    _jumpNum = 1;
    const SequenceTask& task = tasks[static_cast<std::size_t>(_curStep)];
    // A step that returns false runs again on the next tick.
    if (task && task(*this)) _curStep += _jumpNum;
    return _isFinishRequred;
}

namespace {

// Ids start at 1 and are not reused, unlike addresses.
std::uint64_t NextSequenceOwnerId() {
    static std::uint64_t s_lastId = 0;
    return ++s_lastId;
}

}  // namespace

SequenceSupport::SequenceSupport() : _sequenceOwnerId(NextSequenceOwnerId()) {}

// A copy gets its own id, so it doesn't take over the source's running sequences.
SequenceSupport::SequenceSupport(const SequenceSupport&) : _sequenceOwnerId(NextSequenceOwnerId()) {}

SequenceSupport::~SequenceSupport() { ExtensionSequenceContainer::ResetAllSequences(*this); }

std::vector<SequenceObj>& ExtensionSequenceContainer::ActiveSequences() {
    static std::vector<SequenceObj> s_activedSequences;
    return s_activedSequences;
}

void ExtensionSequenceContainer::TickSequence(const SequenceSupport& owner, const std::string& seqeunceName,
                                              std::span<const SequenceTask> tasks) {
    auto& sequences = ActiveSequences();
    const std::size_t hash = HashOf(owner);
    auto found = std::find_if(sequences.begin(), sequences.end(), [&](const SequenceObj& s) {
        return s.HashCode() == hash && s.TaskName() == seqeunceName;
    });
    if (found == sequences.end()) {
        sequences.emplace_back(seqeunceName, hash);
        // Fetched again because emplace_back may reallocate and invalidate the iterator.
        found = std::prev(sequences.end());
    }
    // A step may start or reset sequences itself, which can move the list;
    // tick a copy and write it back by position afterwards.
    SequenceObj sequence = *found;
    const bool finished = sequence.Tick(tasks);
    auto& after = ActiveSequences();
    auto again = std::find_if(after.begin(), after.end(), [&](const SequenceObj& s) {
        return s.HashCode() == hash && s.TaskName() == seqeunceName;
    });
    if (again == after.end()) return;  // the step reset its owner's sequences
    // Once erased, the next tick under this name starts a new sequence.
    if (finished) after.erase(again);
    else *again = sequence;
}

void ExtensionSequenceContainer::ResetAllSequences(const SequenceSupport& owner) {
    auto& sequences = ActiveSequences();
    const std::size_t hash = HashOf(owner);
    // Goes backwards so that erasing shifts only entries already visited; an empty list skips the
    // loop.
    for (std::size_t i = sequences.size(); i-- > 0;) {
        if (sequences[i].HashCode() == hash) sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool ExtensionSequenceContainer::IsRunning(const SequenceSupport& owner, const std::string& seqeunceName) {
    const auto& sequences = ActiveSequences();
    const std::size_t hash = HashOf(owner);
    return std::any_of(sequences.begin(), sequences.end(), [&](const SequenceObj& s) {
        return s.HashCode() == hash && s.TaskName() == seqeunceName;
    });
}

}  // namespace rv
