#pragma once
// Base of plain objects that exist once per process. The instance is made with
// T's parameterless constructor the first time it is asked for and lives until
// the process ends.

namespace rv {

template <class T>
class Singleton {
public:
    static T& Instance() {
        static T s_instance;
        return s_instance;
    }

    // The instance viewed as U; none if it is not a U.
    template <class U>
    static U* TypedInstance() {
        return dynamic_cast<U*>(&Instance());
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

}  // namespace rv
