// Error objects and the client-side check: what a failing call turns into, which error object
// describes it, and that one call's description never leaks into another's message.

#include "ComRuntime.h"
#include "FakeCoilControl.h"
#include "Tarvo_TLB.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace {

using ::testing::HasSubstr;

// An error object as a server would publish it.
ComPtr<IErrorInfo> MakeErrorInfo(const char16_t* Description, const char16_t* Source = nullptr)
{
    ComPtr<ICreateErrorInfo> create;
    EXPECT_EQ(CreateErrorInfo(create.Out()), S_OK);
    create->SetDescription(Description);
    create->SetSource(Source);
    ComPtr<IErrorInfo> info;
    EXPECT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.Out())), S_OK);
    return info;
}

class ErrorInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ClearErrorInfo(); }
    void TearDown() override { ClearErrorInfo(); }
};

TEST_F(ErrorInfoTest, GetErrorInfoTransfersTheObjectAndClearsTheThread)
{
    IErrorInfo* none = reinterpret_cast<IErrorInfo*>(0x1);
    EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
    EXPECT_EQ(none, nullptr);

    ComPtr<IErrorInfo> info = MakeErrorInfo(u"first");
    IErrorInfo* raw = info.Get();
    EXPECT_EQ(SetErrorInfo(0, raw), S_OK);
    info.Reset();  // the thread's reference keeps it alive

    IErrorInfo* taken = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &taken), S_OK);
    EXPECT_EQ(taken, raw);
    EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
    // The caller received the only reference left.
    EXPECT_EQ(taken->Release(), 0u);
}

TEST_F(ErrorInfoTest, SetErrorInfoReplacesAndReleasesTheOldObject)
{
    ComPtr<IErrorInfo> first = MakeErrorInfo(u"first");
    ComPtr<IErrorInfo> second = MakeErrorInfo(u"second");
    SetErrorInfo(0, first.Get());
    SetErrorInfo(0, first.Get());  // the same object again must not drop its last reference
    SetErrorInfo(0, second.Get());
    EXPECT_EQ(first->AddRef(), 2u);  // ours and this one: the thread holds none any more
    first->Release();
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(second->AddRef(), 2u);
    second->Release();
    IErrorInfo* none = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
}

TEST_F(ErrorInfoTest, TheGenericObjectGivesBackWhatWasSet)
{
    ComPtr<ICreateErrorInfo> create;
    ASSERT_EQ(CreateErrorInfo(create.Out()), S_OK);
    create->SetGUID(IID_ITarvoCoil);
    create->SetSource(u"Tarvo.Coil");
    create->SetDescription(u"Air velocity out of range \u00B1");
    create->SetHelpFile(u"/help/coil.html");
    create->SetHelpContext(4711);
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.Out())), S_OK);

    GUID guid{};
    DWORD context = 0;
    WideString source, description, helpFile;
    EXPECT_EQ(info->GetGUID(&guid), S_OK);
    EXPECT_EQ(info->GetSource(source.Out()), S_OK);
    EXPECT_EQ(info->GetDescription(description.Out()), S_OK);
    EXPECT_EQ(info->GetHelpFile(helpFile.Out()), S_OK);
    EXPECT_EQ(info->GetHelpContext(&context), S_OK);
    EXPECT_EQ(guid, IID_ITarvoCoil);
    EXPECT_EQ(source.ToUtf8(), "Tarvo.Coil");
    EXPECT_EQ(description.ToUtf8(), "Air velocity out of range \xC2\xB1");
    EXPECT_EQ(helpFile.ToUtf8(), "/help/coil.html");
    EXPECT_EQ(context, 4711u);

    // Both interfaces are one object.
    ComPtr<IUnknown> viaInfo, viaCreate;
    info->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(viaInfo.Out()));
    create->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(viaCreate.Out()));
    EXPECT_EQ(viaInfo.Get(), viaCreate.Get());
    ComPtr<IUnknown> other;
    EXPECT_EQ(info->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(other.Out())),
              E_NOINTERFACE);
    EXPECT_EQ(other.Get(), nullptr);
}

TEST_F(ErrorInfoTest, EachThreadHasItsOwnErrorObject)
{
    SetErrorDescription(E_FAIL, "main thread");
    std::optional<HRESULT> otherSaw;
    std::string otherOwn;
    std::thread other([&] {
        IErrorInfo* info = nullptr;
        otherSaw = GetErrorInfo(0, &info);
        SetErrorDescription(E_FAIL, "other thread");
        try {
            SafeCallError(E_FAIL);
        } catch (const EOleError& e) {
            otherOwn = e.what();
        }
    });
    other.join();
    EXPECT_EQ(otherSaw, S_FALSE);
    EXPECT_EQ(otherOwn, "other thread");
    EXPECT_THROW(
        {
            try {
                SafeCallError(E_FAIL);
            } catch (const EOleError& e) {
                EXPECT_STREQ(e.what(), "main thread");
                throw;
            }
        },
        EOleException);
}

struct TMessageCase {
    const char* Name;
    std::optional<std::u16string> Description;  // no error object when absent
    HRESULT Code;
    const char* Message;
};

const TMessageCase MessageCases[] = {
    {"description trimmed", u"Bad input.\r\n", E_FAIL, "Bad input"},
    {"trailing dots and blanks", u"Stopped...  \t", E_FAIL, "Stopped"},
    {"inner full stops kept", u"Coil 2.5 m/s. Out of range.", E_FAIL, "Coil 2.5 m/s. Out of range"},
    {"leading blanks kept", u"  indented", E_FAIL, "  indented"},
    {"empty description", u"", E_INVALIDARG, "The parameter is incorrect"},
    {"only punctuation", u" .\r\n", E_FAIL, "Unspecified error"},
    {"no error object", std::nullopt, E_FAIL, "Unspecified error"},
    {"wrapped system error", std::nullopt, MakeHResult(0x8007007Eu),
     "The specified module could not be found"},
    {"unknown code", std::nullopt, MakeHResult(0x80040201u), "OLE error 80040201"},
    {"unknown code with letters", std::nullopt, MakeHResult(0x800A0BADu), "OLE error 800A0BAD"},
};

TEST_F(ErrorInfoTest, SafeCallErrorMessageComesFromDescriptionThenSystemTextThenCode)
{
    for (const TMessageCase& c : MessageCases) {
        SCOPED_TRACE(c.Name);
        if (c.Description) {
            ComPtr<IErrorInfo> info = MakeErrorInfo(c.Description->c_str(), u"Server.Source");
            SetErrorInfo(0, info.Get());
        }
        try {
            SafeCallError(c.Code);
        } catch (const EOleException& e) {
            EXPECT_TRUE(c.Description.has_value()) << "error object out of nowhere";
            EXPECT_EQ(e.what(), std::string(c.Message));
            EXPECT_EQ(e.ErrorCode(), c.Code);
            EXPECT_EQ(e.Source(), "Server.Source");
        } catch (const EOleSysError& e) {
            EXPECT_FALSE(c.Description.has_value()) << "error object ignored";
            EXPECT_EQ(e.what(), std::string(c.Message));
            EXPECT_EQ(e.ErrorCode(), c.Code);
        }
        // The error object was consumed by that failure.
        IErrorInfo* left = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE);
    }
}

TEST_F(ErrorInfoTest, SuccessCodesPassTheCheck)
{
    SetErrorDescription(E_FAIL, "unrelated");
    for (HRESULT hr : {S_OK, S_FALSE, MakeHResult(0x00040000u), MakeHResult(0x7FFFFFFFu)}) {
        SCOPED_TRACE(hr);
        EXPECT_NO_THROW(SafeCallCheck(hr));
        EXPECT_NO_THROW(OleCheck(hr));
    }
}

TEST(EOleSysErrorTest, GivenMessageWinsAndAnEmptyOneFallsBackToTheSystemText)
{
    const EOleSysError given("Interface not supported", E_NOINTERFACE);
    EXPECT_STREQ(given.what(), "Interface not supported");
    EXPECT_EQ(given.ErrorCode(), E_NOINTERFACE);
    const EOleSysError empty("", REGDB_E_CLASSNOTREG);
    EXPECT_STREQ(empty.what(), "Class not registered");
    EXPECT_THAT([] { OleCheck(E_POINTER); },
                ::testing::ThrowsMessage<EOleSysError>(::testing::StrEq("Invalid pointer")));
}

struct TSystemText {
    HRESULT Code;
    const char* Text;
};

TEST(SysErrorMessageTest, StandardTextsWithoutTheirFinalFullStop)
{
    const TSystemText cases[] = {
        {S_OK, "The operation completed successfully"},
        {E_NOTIMPL, "Not implemented"},
        {E_NOINTERFACE, "No such interface supported"},
        {E_FAIL, "Unspecified error"},
        {E_UNEXPECTED, "Catastrophic failure"},
        {E_ACCESSDENIED, "Access is denied"},
        {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation"},
        {E_INVALIDARG, "The parameter is incorrect"},
        {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
        {REGDB_E_CLASSNOTREG, "Class not registered"},
        {DISP_E_EXCEPTION, "Exception occurred"},
        {HRESULT_FROM_WIN32(126), "The specified module could not be found"},
        {HRESULT_FROM_WIN32(127), "The specified procedure could not be found"},
        {HRESULT_FROM_WIN32(193), "The file is not a valid shared library"},
        {126, "The specified module could not be found"},
        {MakeHResult(0x800706BAu), "The RPC server is unavailable"},
        {MakeHResult(0x80040201u), ""},
        {MakeHResult(0x8007FFFFu), ""},
        {MakeHResult(0xFFFFFFFFu), ""},
    };
    for (const TSystemText& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(SysErrorMessage(c.Code), c.Text);
    }
}

class FakeServerErrorTest : public ErrorInfoTest {
protected:
    void SetUp() override
    {
        ErrorInfoTest::SetUp();
        FakeCoil_Reset();
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(DllGetClassObject(CLASS_TarvoCoil, IID_IClassFactory,
                                    reinterpret_cast<void**>(factory.Out())),
                  S_OK);
        ASSERT_EQ(
            factory->CreateInstance(nullptr, IID_ITarvoCoil, reinterpret_cast<void**>(Coil.Out())),
            S_OK);
    }
    ComPtr<ITarvoCoil> Coil;
};

TEST_F(FakeServerErrorTest, ServerDescriptionReachesTheClientTrimmed)
{
    FakeCoil_FailMethod("GetQt", "Result not available.\r\n");
    double qt = 0;
    EXPECT_NO_THROW(SafeCall(Coil.Get(), &ITarvoCoil::Calculate, nullptr));
    try {
        SafeCall(Coil.Get(), &ITarvoCoil::GetQt, &qt);
        ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_STREQ(e.what(), "Result not available");
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
        EXPECT_EQ(e.Source(), "FakeTarvoCoil");
    }
    // The server said the error object is about its interface.
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(Coil->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.Out())),
              S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITarvoCoil), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(FakeServerErrorTest, AStaleErrorObjectNeverDescribesALaterFailure)
{
    // Left behind by someone else's call that nobody checked.
    SetErrorDescription(E_FAIL, "stale text");
    FakeCoil_FailCall(1, "");  // fails with no error object of its own
    double v = 0;
    EXPECT_THAT([&] { SafeCall(Coil.Get(), &ITarvoCoil::GetAirVelocity, &v); },
                ::testing::ThrowsMessage<EOleSysError>(::testing::StrEq("Unspecified error")));

    // A described failure followed by an undescribed one: the second must not reuse the first.
    FakeCoil_FailCall(2, "First failure.");
    FakeCoil_FailCall(3, "");
    EXPECT_THAT([&] { SafeCall(Coil.Get(), &ITarvoCoil::GetDBi, &v); },
                ::testing::ThrowsMessage<EOleException>(::testing::StrEq("First failure")));
    EXPECT_THAT([&] { SafeCall(Coil.Get(), &ITarvoCoil::GetDBi, &v); },
                ::testing::ThrowsMessage<EOleSysError>(::testing::StrEq("Unspecified error")));
}

TEST_F(FakeServerErrorTest, SuccessfulCallsAfterAFailureDoNotRaise)
{
    FakeCoil_FailCall(1, "Only the first.");
    EXPECT_THROW(SafeCall(Coil.Get(), &ITarvoCoil::SetAirVelocity, 3.0), EOleException);
    EXPECT_NO_THROW(SafeCall(Coil.Get(), &ITarvoCoil::SetAirVelocity, 3.5));
    double v = 0;
    EXPECT_EQ(SafeCall(Coil.Get(), &ITarvoCoil::GetAirVelocity, &v), S_OK);
    EXPECT_EQ(v, 3.5);  // the failed set stored nothing, the next one did
    EXPECT_EQ(std::string(FakeCoil_Log()),
              "SetAirVelocity(3)\nSetAirVelocity(3.5)\nGetAirVelocity\n");
}

}  // namespace
