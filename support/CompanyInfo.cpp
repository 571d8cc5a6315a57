#include "CompanyInfo.h"

#include "Registry.h"

#include <QtGlobal>

namespace {

// The maker's own details, used for whatever is not stored.
constexpr const char* kCompany = "Halvren Software";
constexpr const char* kDescription = "Engineering software for heating, ventilation and cooling";
constexpr const char* kAddr1 = "14 Larchfield Road";
constexpr const char* kAddr2 = "Northwick";
constexpr const char* kCode = "NW4 7QT";
constexpr const char* kCountry = "United Kingdom";
constexpr const char* kEmail = "support@halvren.example";
constexpr const char* kWeb = "https://www.halvren.example/";
constexpr const char* kTel = "+44 1632 960 417";

constexpr const char* kDefaultCommonFiles = "/usr/share/";
constexpr const char* kCurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";

TCompanyInfo& Record()
{
    static TCompanyInfo record;
    return record;
}

}  // namespace

const TCompanyInfo& CompanyInfo()
{
    return Record();
}

std::string CommonFilesFolder()
{
    const TRegistry machine(TRootKey::HKEY_LOCAL_MACHINE);
    try {
        if (!machine.KeyExists(kCurrentVersionKey)) return kDefaultCommonFiles;
        const std::optional<TRegValue> v = machine.ReadValue(kCurrentVersionKey, "CommonFilesDir");
        // A missing value reads as an empty text, which leaves the separator alone.
        if (!v) return "/";
        if (const auto* text = std::get_if<std::string>(&*v)) return *text + "/";
        return kDefaultCommonFiles;
    } catch (const ERegistryException& e) {
        qWarning("shared files folder not read: %s", e.what());
        return kDefaultCommonFiles;
    }
}

TCompanyInfo ReadCompanyInfo()
{
    TCompanyInfo r;
    const TRegIniFile ini(TRootKey::HKEY_CURRENT_USER, "Software\\", false);
    // Each read on its own: one unreadable value must not cost the others theirs.
    const auto read = [&](const char* name, const std::string& fallback) {
        try {
            return ini.ReadString("Halvren", name, fallback);
        } catch (const ERegistryException& e) {
            qWarning("company information \"%s\" not read: %s", name, e.what());
            return fallback;
        }
    };
    r.company = read("company", kCompany);
    r.description = read("description", kDescription);
    r.logo = read("logo", CommonFilesFolder() + "Halvren/ReportLogo.gif");
    r.addr1 = read("addr1", kAddr1);
    r.addr2 = read("addr2", kAddr2);
    r.code = read("code", kCode);
    r.country = read("country", kCountry);
    r.email = read("email", kEmail);
    r.web = read("web", kWeb);
    r.tel = read("tel", kTel);
    r.fax = read("fax", kTel);  // the maker's fax default is its telephone number
    r.user = read("user", "");
    return r;
}

void LoadCompanyInfo()
{
    Record() = ReadCompanyInfo();
}
