#pragma once

#include <QString>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

// How long a registration lasts: permanent ones stay for the whole process;
// ordinary ones go when the screens that use them are cleaned up.
enum class Permanence { permanent, ordinary };

// Process-wide table of single service instances, looked up by type and, for
// services that exist once per subject (a controller per card, say), by a key
// text as well. At most one instance is registered per (type, key).
//
// Ownership: a service handed over as a std::unique_ptr is owned by the
// registry and deleted when its registration is removed or replaced, or when
// the registry itself goes away; a service handed over as a plain pointer is
// borrowed and its owner must keep it alive while it is registered.
//
// A permanent registration can be neither replaced nor removed.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry &) = delete;
    ServiceRegistry &operator=(const ServiceRegistry &) = delete;

    static ServiceRegistry &instance();

    // Registers a borrowed service, replacing an ordinary registration of the
    // same type and key; throws std::logic_error over a permanent one.
    template<typename T>
    T *put(T *service, Permanence permanence = Permanence::ordinary, const QString &key = {})
    {
        putEntry(slot<T>(key), Entry{service, nullptr, permanence});
        return service;
    }

    // Registers a service the registry owns from now on; otherwise as above.
    template<typename T>
    T *put(std::unique_ptr<T> service, Permanence permanence = Permanence::ordinary,
           const QString &key = {})
    {
        T *pointer = service.get();
        putEntry(slot<T>(key),
                 Entry{pointer, std::shared_ptr<void>(std::move(service)), permanence});
        return pointer;
    }

    // The service registered for the type and key, or nullptr.
    template<typename T> T *find(const QString &key = {}) const
    {
        return static_cast<T *>(findEntry(slot<T>(key)));
    }

    // The given service, or else the registered one; throws std::logic_error
    // when there is neither.
    template<typename T> static T &givenOrRegistered(T *given)
    {
        if (T *service = given ? given : instance().find<T>()) {
            return *service;
        }
        throw std::logic_error(std::string("no service registered for ") + typeid(T).name());
    }

    // Removes an ordinary registration; returns whether one was removed.
    // Throws std::logic_error for a permanent registration.
    template<typename T> bool remove(const QString &key = {}) { return removeEntry(slot<T>(key)); }

    // Removes every ordinary registration; permanent ones stay.
    void removeOrdinary();

private:
    using Slot = std::pair<std::type_index, QString>;
    struct Entry {
        void *service = nullptr;
        std::shared_ptr<void> owned; // empty for a borrowed service
        Permanence permanence = Permanence::ordinary;
    };

    template<typename T> static Slot slot(const QString &key)
    {
        return {std::type_index(typeid(T)), key};
    }

    void putEntry(const Slot &slot, Entry entry);
    void *findEntry(const Slot &slot) const;
    bool removeEntry(const Slot &slot);
    void refusePermanent(const Slot &slot, const char *action) const;

    std::map<Slot, Entry> m_entries;
};
