#pragma once

// Why a library file could not be loaded, as the status code a client sees: the file is
// missing (or a library it needs is), it is not a shared library this program can load, or a
// symbol it needs is missing.

#include "ComBase.h"

#include <string>

HRESULT ClassifyLoadFailure(const std::string& Path, const char* LoaderMessage);
