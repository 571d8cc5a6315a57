#pragma once

// The company-information record, read once at start-up from the per-user settings store
// (key Software\Halvren, values named after the fields). Every field has a default, so the
// record is complete when nothing is stored; nothing is ever written back.

#include <string>

struct TCompanyInfo {
    std::string company, description, logo, addr1, addr2, code, country, email, web, tel, fax, user;
};

// The record as loaded by LoadCompanyInfo (all empty before it runs).
const TCompanyInfo& CompanyInfo();

// Fills the record. Never creates the key. A value stored as a number where a text belongs,
// or a store that cannot be read, leaves that field (or every field) at its default: the
// program must be able to start.
void LoadCompanyInfo();

// The record read from the store right now, with the defaults for what is missing.
TCompanyInfo ReadCompanyInfo();

// The folder for files shared by programs, with a trailing "/": the machine-wide store's
// "CommonFilesDir" of Software\Microsoft\Windows\CurrentVersion followed by "/", or
// "/usr/share/" when that key is missing or the value is not a text.
std::string CommonFilesFolder();
