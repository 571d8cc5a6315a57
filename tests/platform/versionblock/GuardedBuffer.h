#pragma once

// A copy of some bytes that ends exactly where an inaccessible page begins: a read past the end
// crashes the test at once, with or without a sanitizer.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

class GuardedBuffer {
public:
    // The copy starts 4-aligned (as a block must); up to 3 bytes of slack may follow it.
    explicit GuardedBuffer(const std::vector<uint8_t>& Bytes)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t rounded = (Bytes.size() + 3) & ~size_t{3};
        FDataPages = (rounded + page - 1) / page * page;
        FSize = FDataPages + page;
        void* base =
            mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) throw std::runtime_error("mmap failed");
        FBase = static_cast<uint8_t*>(base);
        if (mprotect(FBase + FDataPages, page, PROT_NONE) != 0)
            throw std::runtime_error("mprotect failed");
        FData = FBase + FDataPages - rounded;
        if (!Bytes.empty()) std::memcpy(FData, Bytes.data(), Bytes.size());
    }
    ~GuardedBuffer() { munmap(FBase, FSize); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    const uint8_t* Data() const { return FData; }
    const uint8_t* End() const { return FBase + FDataPages; }

private:
    uint8_t* FBase = nullptr;
    uint8_t* FData = nullptr;
    size_t FSize = 0;
    size_t FDataPages = 0;
};
