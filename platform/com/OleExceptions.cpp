// Client-side exceptions for failing server calls, and the one place that turns a failing
// HRESULT plus the thread's error object into one of them.

#include "ComRuntime.h"

#include <cstdio>

namespace {

// Removes trailing control characters, blanks and full stops ("Bad input.\r\n" -> "Bad input").
std::string TrimPunctuation(std::string s)
{
    while (!s.empty() && (static_cast<unsigned char>(s.back()) <= 32 || s.back() == '.'))
        s.pop_back();
    return s;
}

std::string SysErrorText(const std::string& Message, HRESULT ErrorCode)
{
    if (!Message.empty()) return Message;
    std::string text = SysErrorMessage(ErrorCode);
    if (!text.empty()) return text;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "OLE error %.8X", static_cast<unsigned>(ErrorCode));
    return buffer;
}

std::string ReadString(IErrorInfo* Info, HRESULT (STDMETHODCALLTYPE IErrorInfo::*Getter)(BSTR*))
{
    WideString value;
    if (FAILED((Info->*Getter)(value.Out()))) return {};
    return value.ToUtf8();
}

}  // namespace

EOleSysError::EOleSysError(const std::string& Message, HRESULT ErrorCode)
    : EOleError(SysErrorText(Message, ErrorCode)), FErrorCode(ErrorCode)
{
}

EOleException::EOleException(const std::string& Message, HRESULT ErrorCode, std::string Source)
    : EOleSysError(TrimPunctuation(Message), ErrorCode), FSource(std::move(Source))
{
}

void SafeCallError(HRESULT hr)
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Out()) == S_OK && info) {
        const std::string description = ReadString(info.Get(), &IErrorInfo::GetDescription);
        const std::string source = ReadString(info.Get(), &IErrorInfo::GetSource);
        throw EOleException(description, hr, source);
    }
    throw EOleSysError("", hr);
}
