// The creator of server objects, against the fake server registered in a private store.

#include "ComRuntime.h"
#include "FakeCoilControl.h"
#include "PrivateSettings.h"
#include "Tarvo_TLB.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

class CoTarvoCoilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        FakeCoil_Reset();
    }
    void TearDown() override
    {
        EXPECT_EQ(FakeCoil_LiveObjects(), 0);
        CoUninitialize();
    }
    TPrivateSettings Settings;
};

TEST_F(CoTarvoCoilTest, CreateReturnsAWorkingObjectOfTheRegisteredServer)
{
    FakeCoil_SetModelName("Coil \xC3\x85");
    FakeCoil_Register(FAKE_COIL_LIBRARY);
    {
        ComPtr<ITarvoCoil> coil = CoTarvoCoil::Create();
        ASSERT_TRUE(coil);
        EXPECT_EQ(FakeCoil_LiveObjects(), 1);
        WideString name;
        SafeCall(coil.Get(), &ITarvoCoil::GetCoilModel, name.Out());
        EXPECT_EQ(name.ToUtf8(), "Coil \xC3\x85");
        EXPECT_EQ(std::string(FakeCoil_Log()), "GetCoilModel\n");
    }
    EXPECT_EQ(FakeCoil_ObjectsCreated(), 1);
}

TEST_F(CoTarvoCoilTest, RegistrationFromTheLibraryItselfIsFound)
{
    EXPECT_EQ(DllRegisterServer(), S_OK);
    const std::string registered = FindInprocServer(CLASS_TarvoCoil);
    EXPECT_TRUE(std::filesystem::equivalent(registered, FAKE_COIL_LIBRARY)) << registered;
    EXPECT_TRUE(CoTarvoCoil::Create());
    EXPECT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(FindInprocServer(CLASS_TarvoCoil), "");
}

TEST_F(CoTarvoCoilTest, AnObjectWithoutTheInterfaceIsRefusedAndReleased)
{
    FakeCoil_Register(FAKE_COIL_LIBRARY);
    FakeCoil_FailMethod("QueryInterface", "");
    try {
        CoTarvoCoil::Create();
        ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
        EXPECT_STREQ(e.what(), "Interface not supported");
        EXPECT_EQ(e.ErrorCode(), E_NOINTERFACE);
    }
    EXPECT_EQ(FakeCoil_ObjectsCreated(), 1);
}

TEST_F(CoTarvoCoilTest, FailuresToCreateNameTheCodeAndTheClass)
{
    EXPECT_THAT([] { CoTarvoCoil::Create(); },
                ThrowsMessage<EOleSysError>(StrEq(
                    "Class not registered, ClassID: {7EC4F9A3-A53B-11D6-A18A-160925040001}")));

    FakeCoil_Register(FAKE_COIL_LIBRARY);
    FakeCoil_FailMethod("CreateInstance", "Licence expired.");
    try {
        CoTarvoCoil::Create();
        ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
        // The class id message carries the code's text, not the factory's description.
        EXPECT_STREQ(e.what(),
                     "Unspecified error, ClassID: {7EC4F9A3-A53B-11D6-A18A-160925040001}");
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
    }
    EXPECT_EQ(FakeCoil_ObjectsCreated(), 0);
}

}  // namespace
