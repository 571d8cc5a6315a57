// The binary layout a client written in any language relies on: type widths, the GUID layout,
// and which method answers at which vtable slot. The slot tests call through the raw table the
// way a C client does and check what arrived at the fake server.

#include "ComRuntime.h"
#include "FakeCoilControl.h"
#include "Tarvo_TLB.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

static_assert(sizeof(HRESULT) == 4 && sizeof(ULONG) == 4 && sizeof(DWORD) == 4);
static_assert(sizeof(UINT) == 4 && sizeof(LCID) == 4 && sizeof(BOOL) == 4 && sizeof(DISPID) == 4);
static_assert(sizeof(WORD) == 2 && sizeof(OLECHAR) == 2);
static_assert(sizeof(GUID) == 16 && alignof(GUID) == 4);
static_assert(offsetof(GUID, Data1) == 0 && offsetof(GUID, Data2) == 4);
static_assert(offsetof(GUID, Data3) == 6 && offsetof(GUID, Data4) == 8);
// An interface is a table pointer and nothing else.
static_assert(sizeof(IUnknown) == sizeof(void*) && sizeof(ITarvoCoil) == sizeof(void*));
static_assert(sizeof(IErrorInfo) == sizeof(void*) && sizeof(IClassFactory) == sizeof(void*));

namespace {

using ::testing::ElementsAre;

std::string LastLogLine()
{
    std::istringstream log(FakeCoil_Log());
    std::string line, last;
    while (std::getline(log, line)) last = line;
    return last;
}

// A plain C function pointer for slot N of the object's table.
template <class Fn>
Fn Slot(void* Object, int N)
{
    void** table = *static_cast<void***>(Object);
    return reinterpret_cast<Fn>(table[N]);
}

using SetDoubleFn = HRESULT (*)(void*, double);
using GetDoubleFn = HRESULT (*)(void*, double*);
using GetIntFn = HRESULT (*)(void*, int32_t*);
using GetTextFn = HRESULT (*)(void*, BSTR*);
using SetTextFn = HRESULT (*)(void*, BSTR);

class RawSlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeCoil_Reset();
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(DllGetClassObject(CLASS_TarvoCoil, IID_IClassFactory,
                                    reinterpret_cast<void**>(factory.Out())),
                  S_OK);
        ASSERT_EQ(
            factory->CreateInstance(nullptr, IID_ITarvoCoil, reinterpret_cast<void**>(Coil.Out())),
            S_OK);
        Raw = Coil.Get();
    }
    void TearDown() override
    {
        Coil.Reset();
        EXPECT_EQ(FakeCoil_LiveObjects(), 0);
    }

    ComPtr<ITarvoCoil> Coil;
    void* Raw = nullptr;
};

struct TSetterCase {
    const char* Name;
    int Position;
    int GetterPosition;
    double Value;
    const char* Logged;
};

// Distinctive values, one per input: a sign, a tiny and a huge magnitude, infinity, a NaN.
const TSetterCase SetterCases[] = {
    {"SetInletWaterTemp", 3, 2, -12.625, "SetInletWaterTemp(-12.625)"},
    {"SetAirVelocity", 10, 9, std::numeric_limits<double>::quiet_NaN(), "SetAirVelocity(nan)"},
    {"SetWaterFlowRate", 12, 11, 1e-300, "SetWaterFlowRate(1e-300)"},
    {"SetDBi", 14, 13, std::numeric_limits<double>::infinity(), "SetDBi(inf)"},
    {"SetWetBulbOn", 16, 15, 0.1, "SetWetBulbOn(0.1)"},
};

TEST_F(RawSlotTest, SettersAtTheirSlotsReceiveTheDoubleAndGettersReturnIt)
{
    for (const TSetterCase& c : SetterCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Slot<SetDoubleFn>(Raw, 7 + c.Position)(Raw, c.Value), S_OK);
        EXPECT_EQ(LastLogLine(), c.Logged);
        double back = 12345;
        EXPECT_EQ(Slot<GetDoubleFn>(Raw, 7 + c.GetterPosition)(Raw, &back), S_OK);
        if (std::isnan(c.Value))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_EQ(back, c.Value);
    }
}

struct TResultCase {
    const char* Name;
    int Position;
    double Expected;
};

TEST_F(RawSlotTest, ResultGettersAtTheirSlotsReportTheLastCalculation)
{
    const double vfi = 3.25, mw = 1.5, dbi = 31, wbi = 22.5, twi = 6.75;
    Coil->SetAirVelocity(vfi);
    Coil->SetWaterFlowRate(mw);
    Coil->SetDBi(dbi);
    Coil->SetWetBulbOn(wbi);
    Coil->SetInletWaterTemp(twi);
    int32_t calcResult = -1;
    ASSERT_EQ(Slot<GetIntFn>(Raw, 7 + 4)(Raw, &calcResult), S_OK);
    EXPECT_EQ(LastLogLine(), "Calculate");
    EXPECT_EQ(calcResult, 0);

    const TResultCase cases[] = {
        {"GetQt", 5, vfi * mw},   {"GetAirPressureDrop", 6, 10 * vfi},
        {"GetQs", 7, vfi + mw},   {"GetWaterPressureDrop", 8, mw},
        {"GetDBo", 17, dbi - 10}, {"GetWBo", 18, wbi - 5},
        {"GetTwo", 20, twi + 5},  {"GetQai", 21, 3 * vfi},
        {"GetMa", 23, 2 * vfi},
    };
    for (const TResultCase& c : cases) {
        SCOPED_TRACE(c.Name);
        double value = -1;
        EXPECT_EQ(Slot<GetDoubleFn>(Raw, 7 + c.Position)(Raw, &value), S_OK);
        EXPECT_EQ(LastLogLine(), c.Name);
        EXPECT_DOUBLE_EQ(value, c.Expected);
    }
    int32_t calcError = -1;
    EXPECT_EQ(Slot<GetIntFn>(Raw, 7 + 19)(Raw, &calcError), S_OK);
    EXPECT_EQ(LastLogLine(), "GetCalcError");
    EXPECT_EQ(calcError, 0);
}

TEST_F(RawSlotTest, TextSlotsPassWideStringsBothWays)
{
    // Embedded NUL and a character outside the basic plane: the length prefix must carry them.
    const std::u16string name(u"Coil\0X \U0001F600", 9);
    BSTR in = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    EXPECT_EQ(Slot<SetTextFn>(Raw, 7 + 1)(Raw, in), S_OK);
    SysFreeString(in);
    WideString out;
    EXPECT_EQ(Slot<GetTextFn>(Raw, 7 + 0)(Raw, out.Out()), S_OK);
    EXPECT_EQ(std::u16string(out.Get(), SysStringLen(out.Get())), name);
    // The log is a C string; the embedded NUL would end it early.
    FakeCoil_ClearLog();

    BSTR plain = SysAllocString(u"Coil Å");
    EXPECT_EQ(Slot<SetTextFn>(Raw, 7 + 1)(Raw, plain), S_OK);
    SysFreeString(plain);
    EXPECT_EQ(LastLogLine(), "SetCoilModel(Coil \xC3\x85)");
    EXPECT_EQ(Slot<GetTextFn>(Raw, 7 + 0)(Raw, out.Out()), S_OK);
    EXPECT_EQ(LastLogLine(), "GetCoilModel");
    EXPECT_EQ(out.ToUtf8(), "Coil \xC3\x85");

    // A null string is the empty one.
    EXPECT_EQ(Slot<SetTextFn>(Raw, 7 + 1)(Raw, nullptr), S_OK);
    EXPECT_EQ(LastLogLine(), "SetCoilModel()");
    EXPECT_EQ(Slot<GetTextFn>(Raw, 7 + 24)(Raw, out.Out()), S_OK);
    EXPECT_EQ(LastLogLine(), "GetCoilModels");
    EXPECT_EQ(SysStringLen(out.Get()), 0u);
    EXPECT_EQ(Slot<GetTextFn>(Raw, 7 + 22)(Raw, out.Out()), S_OK);
    EXPECT_EQ(LastLogLine(), "GetCalcErrorText");
}

TEST_F(RawSlotTest, InheritedSlotsAreTheUnknownAndDispatchMethodsInOrder)
{
    using QueryFn = HRESULT (*)(void*, const IID*, void**);
    using CountFn = ULONG (*)(void*);
    using TypeInfoCountFn = HRESULT (*)(void*, UINT*);
    using TypeInfoFn = HRESULT (*)(void*, UINT, LCID, ITypeInfo**);
    using NamesFn = HRESULT (*)(void*, const IID*, OLECHAR**, UINT, LCID, DISPID*);
    using InvokeFn = HRESULT (*)(void*, DISPID, const IID*, LCID, WORD, DISPPARAMS*, VARIANT*,
                                 EXCEPINFO*, UINT*);

    void* support = nullptr;
    ASSERT_EQ(Slot<QueryFn>(Raw, 0)(Raw, &IID_ISupportErrorInfo, &support), S_OK);
    EXPECT_EQ(static_cast<ISupportErrorInfo*>(support)->InterfaceSupportsErrorInfo(IID_ITarvoCoil),
              S_OK);
    EXPECT_EQ(Slot<CountFn>(support, 2)(support), 1u);  // the fixture's reference is left
    EXPECT_EQ(Slot<CountFn>(Raw, 1)(Raw), 2u);
    EXPECT_EQ(Slot<CountFn>(Raw, 2)(Raw), 1u);

    UINT count = 99;
    EXPECT_EQ(Slot<TypeInfoCountFn>(Raw, 3)(Raw, &count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = nullptr;
    Slot<TypeInfoFn>(Raw, 4)(Raw, 7, 1033, &info);
    OLECHAR name[] = u"Qt";
    OLECHAR* names[] = {name};
    DISPID id = 0;
    Slot<NamesFn>(Raw, 5)(Raw, &GUID_NULL, names, 1, 1033, &id);
    EXPECT_EQ(id, -1);
    Slot<InvokeFn>(Raw, 6)(Raw, -5, &GUID_NULL, 1033, 1, nullptr, nullptr, nullptr, nullptr);

    std::vector<std::string> lines;
    std::istringstream log(FakeCoil_Log());
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    EXPECT_THAT(lines, ElementsAre("GetTypeInfoCount", "GetTypeInfo(7,1033)", "GetIDsOfNames(Qt,1)",
                                   "Invoke(-5)"));
}

TEST(GuidLayoutTest, FieldsAreStoredLittleEndianAndData4InTextOrder)
{
    const GUID g = StringToGUID("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    const unsigned char expected[16] = {0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD,
                                        0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(std::memcmp(&g, expected, 16), 0);
}

}  // namespace
