#pragma once

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

// An allocator for the large arrays of the list of all cards (tables of
// identifiers and links, megabytes each, read at random): an array of 2 MB or
// more is mapped on its own and asked to sit on huge pages, so that filling it
// costs one page fault per 2 MB instead of one per 4 KB, and reading it at
// random misses the address cache far less. Smaller arrays, and systems
// without such pages, take the ordinary heap. Like any vector allocator it
// throws std::bad_alloc when there is no memory.
template<typename T> class LargeArrayAllocator {
public:
    using value_type = T;

    LargeArrayAllocator() = default;
    template<typename U> LargeArrayAllocator(const LargeArrayAllocator<U> &) noexcept {}

    T *allocate(std::size_t count)
    {
#ifdef Q_OS_LINUX
        if (count * sizeof(T) >= hugePage) {
            return static_cast<T *>(mapHuge(count * sizeof(T)));
        }
#endif
        return std::allocator<T>().allocate(count);
    }

    void deallocate(T *pointer, std::size_t count) noexcept
    {
#ifdef Q_OS_LINUX
        if (count * sizeof(T) >= hugePage) {
            ::munmap(pointer, count * sizeof(T));
            return;
        }
#endif
        std::allocator<T>().deallocate(pointer, count);
    }

    friend bool operator==(const LargeArrayAllocator &, const LargeArrayAllocator &)
    {
        return true;
    }

private:
    static constexpr std::size_t hugePage = std::size_t(2) << 20;

    static char *roundedUp(char *address, std::size_t multiple)
    {
        const auto value = reinterpret_cast<std::uintptr_t>(address);
        return reinterpret_cast<char *>((value + multiple - 1) / multiple * multiple);
    }

#ifdef Q_OS_LINUX
    // A mapping that begins on a huge page: a larger one is made and trimmed.
    // Only its whole huge pages are asked for as such; the rest of the last
    // one stays in small pages, so no memory is taken beyond the array.
    static void *mapHuge(std::size_t bytes)
    {
        const std::size_t mappedSize = bytes + hugePage;
        char *mapped = static_cast<char *>(::mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE,
                                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        char *array = roundedUp(mapped, hugePage);
        if (array != mapped) {
            ::munmap(mapped, std::size_t(array - mapped));
        }
        char *tail = roundedUp(array + bytes, std::size_t(::sysconf(_SC_PAGESIZE)));
        if (tail < mapped + mappedSize) {
            ::munmap(tail, std::size_t(mapped + mappedSize - tail));
        }
        ::madvise(array, bytes / hugePage * hugePage, MADV_HUGEPAGE);
        return array;
    }
#endif
};

// A vector on that allocator.
template<typename T> using LargeArray = std::vector<T, LargeArrayAllocator<T>>;
