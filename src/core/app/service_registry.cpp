/*
 * Keeps the table behind the header's typed templates: each call arrives with a slot (type and
 * key) and the service as an untyped pointer. Putting and removing a single entry both ask
 * refusePermanent first, so a refused call leaves the table as it was. An owned service lives
 * through its entry's shared pointer, and its deletion waits until the table no longer holds that
 * entry.
 */
#include "app/service_registry.h"

#include <stdexcept>
#include <vector>

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

// Removed services are deleted only after the table is consistent again, so
// their destructors may use the registry.
void ServiceRegistry::removeOrdinary()
{
    std::vector<decltype(m_entries)::node_type> removed;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Taken before extract, which invalidates the iterator to the removed entry.
        const auto next = std::next(it);
        if (it->second.permanence == Permanence::ordinary) {
            removed.push_back(m_entries.extract(it));
        }
        it = next;
    }
}

void ServiceRegistry::putEntry(const Slot &slot, Entry entry)
{
    refusePermanent(slot, "replace");
    // The old entry moves into previous and dies at the return, so the destructor of an owned
    // service already finds its successor registered.
    const Entry previous = std::exchange(m_entries[slot], std::move(entry));
}

void *ServiceRegistry::findEntry(const Slot &slot) const
{
    const auto found = m_entries.find(slot);
    return found == m_entries.end() ? nullptr : found->second.service;
}

bool ServiceRegistry::removeEntry(const Slot &slot)
{
    refusePermanent(slot, "remove");
    const auto removed = m_entries.extract(slot);
    return !removed.empty();
}

void ServiceRegistry::refusePermanent(const Slot &slot, const char *action) const
{
    const auto found = m_entries.find(slot);
    if (found == m_entries.end() || found->second.permanence != Permanence::permanent) {
        return;
    }
    QString name = QString::fromLatin1(slot.first.name());
    if (!slot.second.isEmpty()) {
        name += QStringLiteral(" (key \"%1\")").arg(slot.second);
    }
    throw std::logic_error(QStringLiteral("Cannot %1 the permanent service %2")
                               .arg(QLatin1String(action), name)
                               .toStdString());
}
