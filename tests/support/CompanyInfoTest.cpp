// The company record: defaults with nothing stored, stored texts used as they are, the logo
// under the shared files folder of the machine store, and a read that never writes.
#include "CompanyInfo.h"
#include "Registry.h"
#include "StoreFolder.h"

#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const TCompanyInfo& c)
{
    return {c.company, c.description, c.logo, c.addr1, c.addr2, c.code,
            c.country, c.email,       c.web,  c.tel,   c.fax,   c.user};
}
const std::vector<std::string> kNames = {"company", "description", "logo",    "addr1",
                                         "addr2",   "code",        "country", "email",
                                         "web",     "tel",         "fax",     "user"};

TEST(CompanyInfo, NothingStoredGivesTheMakersDetailsAndWritesNothing)
{
    StoreFolder store;
    const TCompanyInfo c = ReadCompanyInfo();
    EXPECT_EQ(c.company, "Halvren Software");
    EXPECT_EQ(c.logo, "/usr/share/Halvren/ReportLogo.gif");
    EXPECT_EQ(c.user, "");
    EXPECT_EQ(c.fax, c.tel);
    const QUrl web(QString::fromStdString(c.web), QUrl::StrictMode);
    EXPECT_TRUE(web.isValid());
    EXPECT_EQ(web.scheme(), "https");
    EXPECT_EQ(web.host(), "www.halvren.example");
    EXPECT_EQ(c.email.substr(c.email.find('@')), "@halvren.example");
    for (const std::string* f : {&c.description, &c.addr1, &c.addr2, &c.code, &c.country, &c.tel})
        EXPECT_FALSE(f->empty());
    // Reading neither created the key nor wrote a file.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(store.UserFile())));
}

TEST(CompanyInfo, StoredTextsAreUsedUnchangedEmptyOnesIncluded)
{
    StoreFolder store;
    TRegistry reg;
    std::vector<std::string> stored;
    for (const std::string& name : kNames) stored.push_back(" stored " + name + " ");
    stored[8] = "";  // an empty web address stays empty: the editor then disables its action
    for (size_t i = 0; i < kNames.size(); ++i)
        reg.WriteValue("Software\\Halvren", kNames[i], stored[i]);
    EXPECT_EQ(Fields(ReadCompanyInfo()), stored);
}

TEST(CompanyInfo, AStoredTelephoneLeavesTheFaxDefaultAlone)
{
    StoreFolder store;
    const std::string defaultTel = ReadCompanyInfo().tel;
    TRegistry().WriteValue("Software\\Halvren", "tel", std::string("+1 555 0100"));
    const TCompanyInfo c = ReadCompanyInfo();
    EXPECT_EQ(c.tel, "+1 555 0100");
    EXPECT_EQ(c.fax, defaultTel);
}

TEST(CompanyInfo, LogoDefaultFollowsTheSharedFilesFolder)
{
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\n";
    struct Case {
        const char* Label;
        const char* MachineFile;  // nullptr: no machine store at all
        std::string Folder;
    };
    const std::vector<Case> cases = {
        {"no machine store", nullptr, "/usr/share/"},
        {"folder stored", "\"CommonFilesDir\"=\"/srv/shared\"\n", "/srv/shared/"},
        {"name in other case", "\"commonfilesdir\"=\"/srv/x\"\n", "/srv/x/"},
        {"number stored", "\"CommonFilesDir\"=dword:00000001\n", "/usr/share/"},
        {"value missing", "\"Other\"=\"x\"\n", "/"},
        {"empty text", "\"CommonFilesDir\"=\"\"\n", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        StoreFolder store;
        if (c.MachineFile) StoreFolder::WriteText(store.MachineFile(), key + c.MachineFile);
        EXPECT_EQ(CommonFilesFolder(), c.Folder);
        EXPECT_EQ(ReadCompanyInfo().logo, c.Folder + "Halvren/ReportLogo.gif");
    }
    // A key elsewhere in the machine store is not the one.
    StoreFolder store;
    StoreFolder::WriteText(store.MachineFile(),
                           "[HKEY_LOCAL_MACHINE\\Software\\Other]\n\"CommonFilesDir\"=\"/x\"\n");
    EXPECT_EQ(CommonFilesFolder(), "/usr/share/");
}

TEST(CompanyInfo, ANumberWhereATextBelongsCostsOnlyThatField)
{
    StoreFolder store;
    const TCompanyInfo defaults = ReadCompanyInfo();
    TRegistry reg;
    reg.WriteValue("Software\\Halvren", "web", uint32_t{5});
    reg.WriteValue("Software\\Halvren", "company", std::string("Acme"));
    const TCompanyInfo c = ReadCompanyInfo();
    EXPECT_EQ(c.web, defaults.web);
    EXPECT_EQ(c.company, "Acme");
}

TEST(CompanyInfo, LoadReadsOnceAndLaterChangesDoNotReachTheRecord)
{
    StoreFolder store;
    TRegistry reg;
    reg.WriteValue("Software\\Halvren", "user", std::string("first"));
    LoadCompanyInfo();
    EXPECT_EQ(CompanyInfo().user, "first");
    reg.WriteValue("Software\\Halvren", "user", std::string("second"));
    EXPECT_EQ(CompanyInfo().user, "first");
}

}  // namespace
