// The standard English texts of the status codes this program can meet, as the system words
// them, without the final full stop (the way a message shows them). A 0x8007xxxx code is a
// wrapped system error and reads as that error.

#include "ComRuntime.h"

#include <utility>

namespace {

struct TCodeText {
    uint32_t Code;
    const char* Text;
};

constexpr TCodeText SystemErrorTexts[] = {
    {0, "The operation completed successfully"},
    {1, "Incorrect function"},
    {5, "Access is denied"},
    {6, "The handle is invalid"},
    {14, "Not enough memory resources are available to complete this operation"},
    {87, "The parameter is incorrect"},
    {126, "The specified module could not be found"},
    {127, "The specified procedure could not be found"},
    // The system's own text names its own executable format; ours names what we load.
    {193, "The file is not a valid shared library"},
    {1722, "The RPC server is unavailable"},
    {1726, "The remote procedure call failed"},
};

constexpr TCodeText StatusTexts[] = {
    {0x80004001u, "Not implemented"},
    {0x80004002u, "No such interface supported"},
    {0x80004003u, "Invalid pointer"},
    {0x80004004u, "Operation aborted"},
    {0x80004005u, "Unspecified error"},
    {0x8000FFFFu, "Catastrophic failure"},
    {0x80010105u, "The server threw an exception"},
    {0x80010108u, "The object invoked has disconnected from its clients"},
    {0x80020003u, "Member not found"},
    {0x80020006u, "Unknown name"},
    {0x80020009u, "Exception occurred"},
    {0x8002802Bu, "Element not found"},
    {0x80040110u, "Class does not support aggregation (or class object is remote)"},
    {0x80040111u, "ClassFactory cannot supply requested class"},
    {0x80040154u, "Class not registered"},
    {0x800401F0u, "CoInitialize has not been called"},
    {0x800401F9u, "Error in the DLL"},
    {0x80080005u, "Server execution failed"},
};

template <size_t N>
const char* Find(const TCodeText (&Table)[N], uint32_t Code)
{
    for (const TCodeText& row : Table)
        if (row.Code == Code) return row.Text;
    return nullptr;
}

}  // namespace

std::string SysErrorMessage(HRESULT hr)
{
    const auto code = static_cast<uint32_t>(hr);
    const char* text = nullptr;
    if ((code & 0xFFFF0000u) == 0x80070000u)
        text = Find(SystemErrorTexts, code & 0xFFFFu);
    else if (code <= 0xFFFFu)
        text = Find(SystemErrorTexts, code);
    else
        text = Find(StatusTexts, code);
    return text ? text : "";
}
