#pragma once
// Step sequences: a list of step functions run one step per tick, kept per
// owner and name in one process-wide container. A step returns true when it is
// done; the last step of a list calls Finish() before it reports done.
//
// An owner is known by an identity that is never reused (not its address), and
// its sequences go with it: a new owner never inherits a dead one's progress.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace rv {

class SequenceObj;
using SequenceTask = std::function<bool(SequenceObj&)>;

// Base of the objects that run sequences.
class SequenceSupport {
public:
    SequenceSupport();
    // A copy is an owner of its own, with no sequences running.
    SequenceSupport(const SequenceSupport&);
    SequenceSupport& operator=(const SequenceSupport&) { return *this; }
    // Drops the owner's sequences.
    virtual ~SequenceSupport();

    // Unique for the whole run; the key of the owner's sequences.
    std::uint64_t SequenceOwnerId() const { return _sequenceOwnerId; }

private:
    std::uint64_t _sequenceOwnerId;
};

class SequenceObj {
public:
    SequenceObj(std::string name, std::size_t ownerHash) : _name(std::move(name)), _hashCode(ownerHash) {}

    const std::string& TaskName() const { return _name; }
    std::size_t HashCode() const { return _hashCode; }
    int CurrentStep() const { return _curStep; }

    // Asks the sequence to end; returns true so a step can `return seq.Finish();`.
    bool Finish();
    // Advances by `skipSteps` instead of one when the running step reports done.
    bool JumpTo(int skipSteps);
    // Runs one step; true once the sequence has finished.
    bool Tick(std::span<const SequenceTask> tasks);

private:
    int _curStep = 0;
    int _jumpNum = 0;
    bool _isFinishRequred = false;
    std::string _name;
    std::size_t _hashCode;
};

class ExtensionSequenceContainer {
public:
    // Advances the owner's sequence of that name by one tick, starting it
    // from step 0 when it is not running.
    static void TickSequence(const SequenceSupport& owner, const std::string& seqeunceName,
                             std::span<const SequenceTask> tasks);
    static void ResetAllSequences(const SequenceSupport& owner);
    static bool IsRunning(const SequenceSupport& owner, const std::string& seqeunceName);

private:
    static std::size_t HashOf(const SequenceSupport& owner) { return owner.SequenceOwnerId(); }
    static std::vector<SequenceObj>& ActiveSequences();
};

// Marks a scope for timing; it records nothing.
class ScopeTimeRecorder {
public:
    explicit ScopeTimeRecorder(std::string name) : _name(std::move(name)) {}
    void Dispose() {}

private:
    std::string _name;
};

}  // namespace rv
