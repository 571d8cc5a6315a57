#include "LoadFailure.h"

#include <elf.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// The machine this program runs on, read from its own ELF header.
uint16_t OwnMachine()
{
    static const uint16_t machine = [] {
        Elf64_Ehdr header{};
        std::ifstream self("/proc/self/exe", std::ios::binary);
        self.read(reinterpret_cast<char*>(&header), sizeof header);
        return self ? header.e_machine : uint16_t(EM_NONE);
    }();
    return machine;
}

// True when the file is a 64-bit ELF shared object for this machine (not a program: a program
// has an interpreter entry and the loader refuses it).
bool IsLoadableLibrary(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return false;
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN) return false;
    if (header.e_machine != OwnMachine()) return false;
    if (header.e_phentsize != sizeof(Elf64_Phdr)) return false;
    for (uint16_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr program{};
        in.seekg(static_cast<std::streamoff>(header.e_phoff + uint64_t(i) * sizeof program));
        if (!in.read(reinterpret_cast<char*>(&program), sizeof program)) return false;
        if (program.p_type == PT_INTERP) return false;
    }
    return true;
}

}  // namespace

HRESULT ClassifyLoadFailure(const std::string& Path, const char* LoaderMessage)
{
    struct stat info {};
    if (::stat(Path.c_str(), &info) != 0)
        return errno == EACCES ? E_ACCESSDENIED : ERROR_MOD_NOT_FOUND_HR;
    if (!S_ISREG(info.st_mode) || !IsLoadableLibrary(Path)) {
        // An unreadable file cannot be told apart from a foreign one; say which it is.
        std::ifstream probe(Path, std::ios::binary);
        return probe ? ERROR_BAD_EXE_FORMAT_HR : E_ACCESSDENIED;
    }
    // The file itself is fine: something it needs is not.
    if (LoaderMessage && std::strstr(LoaderMessage, "undefined symbol"))
        return ERROR_PROC_NOT_FOUND_HR;
    return ERROR_MOD_NOT_FOUND_HR;
}
