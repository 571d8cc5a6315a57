#pragma once

// The company-information record, read once at start-up from the per-user settings store.

#include <string>

struct TCompanyInfo {
    std::string company, description, logo, addr1, addr2, code, country, email, web, tel, fax,
        user;
};

// The record as loaded by LoadCompanyInfo (all defaults before it runs).
const TCompanyInfo& CompanyInfo();
void LoadCompanyInfo();
// The folder for files shared by programs, with a trailing "/".
std::string CommonFilesFolder();
