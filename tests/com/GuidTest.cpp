// GUID text: known identifiers both ways, a round trip over many values, and strict refusal
// of anything that is not the braced 38-character form.

#include "ComRuntime.h"
#include "Tarvo_TLB.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace {

using ::testing::HasSubstr;

struct TKnownGuid {
    const char* Name;
    GUID Value;
    const char* Text;
};

const TKnownGuid KnownGuids[] = {
    {"IUnknown", IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
    {"IClassFactory", IID_IClassFactory, "{00000001-0000-0000-C000-000000000046}"},
    {"IDispatch", IID_IDispatch, "{00020400-0000-0000-C000-000000000046}"},
    {"IErrorInfo", IID_IErrorInfo, "{1CF2B120-547D-101B-8E65-08002B2BD119}"},
    {"ISupportErrorInfo", IID_ISupportErrorInfo, "{DF0B3D60-548F-101B-8E65-08002B2BD119}"},
    {"ITarvoCoil", IID_ITarvoCoil, "{7EC4F9A1-A53B-11D6-A18A-160925040001}"},
    {"TarvoCoil class", CLASS_TarvoCoil, "{7EC4F9A3-A53B-11D6-A18A-160925040001}"},
    {"null", GUID_NULL, "{00000000-0000-0000-0000-000000000000}"},
};

TEST(GuidTextTest, KnownIdentifiersFormatUpperCaseAndParseInAnyCase)
{
    for (const TKnownGuid& g : KnownGuids) {
        SCOPED_TRACE(g.Name);
        EXPECT_EQ(GUIDToString(g.Value), g.Text);
        EXPECT_EQ(StringToGUID(g.Text), g.Value);
        std::string lower = g.Text;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(StringToGUID(lower), g.Value);
    }
}

TEST(GuidTextTest, RandomValuesSurviveARoundTrip)
{
    std::mt19937 random(20020516);
    for (int i = 0; i < 500; ++i) {
        GUID g;
        g.Data1 = random();
        g.Data2 = static_cast<uint16_t>(random());
        g.Data3 = static_cast<uint16_t>(random());
        for (auto& b : g.Data4) b = static_cast<uint8_t>(random());
        const std::string text = GUIDToString(g);
        ASSERT_EQ(StringToGUID(text), g) << text;
        ASSERT_EQ(text.find_first_of("abcdef"), std::string::npos) << text;
    }
}

TEST(GuidTextTest, AnythingButTheBracedFormIsRefused)
{
    const char* refused[] = {
        "",
        "7EC4F9A3-A53B-11D6-A18A-160925040001",     // no braces
        "{7EC4F9A3-A53B-11D6-A18A-160925040001",    // no closing brace
        "(7EC4F9A3-A53B-11D6-A18A-160925040001)",   // wrong brackets
        "{7EC4F9A3-A53B-11D6-A18A-16092504000}",    // a digit short
        "{7EC4F9A3-A53B-11D6-A18A-1609250400011}",  // a digit over
        "{7EC4F9A3A-53B-11D6-A18A-160925040001}",   // dash out of place
        "{7EC4F9A3-A53B-11D6-A18A0160925040001}",   // dash replaced by a digit
        "{7EC4F9G3-A53B-11D6-A18A-160925040001}",   // not hexadecimal
        "{7EC4F9A3-A53B-11D6-A18A-16092504000 }",   // blank inside
        " {7EC4F9A3-A53B-11D6-A18A-160925040001}",  // blank outside
        "{+EC4F9A3-A53B-11D6-A18A-160925040001}",   // sign
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        try {
            StringToGUID(text);
            ADD_FAILURE() << "accepted";
        } catch (const EOleSysError& e) {
            EXPECT_EQ(e.ErrorCode(), E_INVALIDARG);
            EXPECT_THAT(e.what(), HasSubstr(std::string("'") + text + "'"));
        }
    }
}

}  // namespace
