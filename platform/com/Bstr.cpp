// The BSTR allocator. One block holds a 4-byte length prefix (in bytes), the characters and a
// 16-bit NUL; the BSTR points just past the prefix. Allocation and release both live in this
// library, so a string allocated by a server and freed by a client meet the same offsets.

#include "ComRuntime.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr size_t PrefixSize = sizeof(uint32_t);

// Largest byte length whose block (prefix, data, a wide NUL) still fits the 32-bit prefix.
constexpr uint32_t MaxByteLen = std::numeric_limits<uint32_t>::max() - PrefixSize - 2;

char* BlockOf(BSTR s)
{
    return reinterpret_cast<char*>(s) - PrefixSize;
}

BSTR AllocBytes(const void* Data, UINT ByteLen)
{
    if (ByteLen > MaxByteLen) return nullptr;
    // Room for a wide NUL after an odd byte count too: the data ends on any byte.
    const size_t total = PrefixSize + size_t(ByteLen) + 3;
    auto* block = static_cast<char*>(std::malloc(total));
    if (!block) return nullptr;
    const uint32_t prefix = ByteLen;
    std::memcpy(block, &prefix, PrefixSize);
    char* data = block + PrefixSize;
    if (Data)
        std::memcpy(data, Data, ByteLen);
    else
        std::memset(data, 0, ByteLen);
    std::memset(data + ByteLen, 0, 3);
    return reinterpret_cast<BSTR>(data);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* s)
{
    if (!s) return nullptr;
    size_t len = 0;
    while (s[len] != 0) ++len;
    if (len > MaxByteLen / sizeof(OLECHAR)) return nullptr;
    return AllocBytes(s, static_cast<UINT>(len * sizeof(OLECHAR)));
}

BSTR SysAllocStringLen(const OLECHAR* s, UINT len)
{
    if (len > MaxByteLen / sizeof(OLECHAR)) return nullptr;
    return AllocBytes(s, static_cast<UINT>(len * sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(const char* s, UINT len)
{
    return AllocBytes(s, len);
}

void SysFreeString(BSTR s)
{
    if (s) std::free(BlockOf(s));
}

UINT SysStringByteLen(BSTR s)
{
    if (!s) return 0;
    uint32_t prefix;
    std::memcpy(&prefix, BlockOf(s), PrefixSize);
    return prefix;
}

UINT SysStringLen(BSTR s)
{
    return SysStringByteLen(s) / sizeof(OLECHAR);
}

BSTR SysAllocStringUtf8(std::string_view s)
{
    const std::u16string wide = Utf8ToUtf16(s);
    if (wide.size() > MaxByteLen / sizeof(OLECHAR)) return nullptr;
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string BstrToUtf8(BSTR s)
{
    if (!s) return {};
    return Utf16ToUtf8(std::u16string_view(s, SysStringLen(s)));
}
