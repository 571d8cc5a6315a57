#include "Registry.h"

#include "RegistryFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QString>

#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

// Long enough for another copy of the program to finish a write; a lock older than Qt's stale
// time (its holder died) is taken over.
constexpr int kLockTimeoutMs = 10000;

const char* RootName(TRootKey Root)
{
    return Root == TRootKey::HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string EnvFolder(const char* Name)
{
    const char* v = std::getenv(Name);
    return v ? std::string(v) : std::string();
}

QString ToQ(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string Describe(const std::string& Key, const std::string& Name)
{
    return "\"" + (Name.empty() ? std::string("@") : Name) + "\" in key \"" + Key + "\"";
}

// The whole file, or an empty store when there is none yet. A file that exists but cannot be
// read is an error: treating it as empty would let the next write wipe it.
TRegistryFile LoadStore(TRootKey Root)
{
    const std::string path = RegistryFilePath(Root);
    const QFileInfo info(ToQ(path));
    if (!info.exists()) return TRegistryFile(RootName(Root));
    QFile file(ToQ(path));
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw ERegistryException(
            "Cannot read the settings store " + path + ": " +
            (info.isDir() ? std::string("it is a folder") : file.errorString().toStdString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ERegistryException("Cannot read the settings store " + path + ": " +
                                 file.errorString().toStdString());
    return TRegistryFile::Parse(std::string_view(bytes.constData(), bytes.size()), RootName(Root));
}

// Applies Change to the current file under the store's lock and replaces the file atomically
// when Change reports a change. Every failure raises ERegistryException naming the path.
void UpdateStore(TRootKey Root, const std::function<bool(TRegistryFile&)>& Change)
{
    const std::string path = RegistryFilePath(Root);
    if (Root == TRootKey::HKEY_LOCAL_MACHINE)
        throw ERegistryException("The machine-wide settings store " + path + " is read-only");
    const QString qpath = ToQ(path);
    const QString folder = QFileInfo(qpath).absolutePath();
    if (!QDir().mkpath(folder))
        throw ERegistryException("Cannot write the settings store " + path + ": the folder " +
                                 folder.toStdString() + " cannot be created");

    QLockFile lock(qpath + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs)) {
        const char* reason = lock.error() == QLockFile::LockFailedError
                                 ? "another program holds its lock"
                                 : "its lock file cannot be created";
        throw ERegistryException("Cannot write the settings store " + path + ": " + reason);
    }
    TRegistryFile store = LoadStore(Root);
    if (!Change(store)) return;

    const std::string text = store.Serialise();
    QSaveFile out(qpath);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !out.commit()) {
        throw ERegistryException("Cannot write the settings store " + path + ": " +
                                 out.errorString().toStdString());
    }
}

bool ParseDecimal(const std::string& Text, int32_t& Value)
{
    const char* first = Text.data();
    const char* last = first + Text.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    const auto r = std::from_chars(first, last, Value, 10);
    return r.ec == std::errc() && r.ptr == last;
}

std::string JoinKey(const std::string& Key, const std::string& Sub)
{
    return Sub.empty() ? Key : Key + "\\" + Sub;
}

}  // namespace

std::string RegistryFilePath(TRootKey Root)
{
    std::string folder;
    if (Root == TRootKey::HKEY_LOCAL_MACHINE) {
        // The first absolute entry of the list; relative entries are invalid and ignored.
        const std::string dirs = EnvFolder("XDG_CONFIG_DIRS");
        size_t start = 0;
        while (folder.empty() && start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            const std::string entry = dirs.substr(start, end - start);
            if (!entry.empty() && entry[0] == '/') folder = entry;
            start = end + 1;
        }
        if (folder.empty()) folder = "/etc/xdg";
    } else {
        folder = EnvFolder("XDG_CONFIG_HOME");
        if (folder.empty() || folder[0] != '/') {
            std::string home = EnvFolder("HOME");
            if (home.empty()) home = QDir::homePath().toStdString();
            folder = home + "/.config";
        }
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/Halvren/registry.conf";
}

// ---------------------------------------------------------------------------------------------

TRegistry::TRegistry(TRootKey Root) : FRoot(Root) {}

bool TRegistry::KeyExists(const std::string& Key) const
{
    return LoadStore(FRoot).KeyExists(Key);
}

void TRegistry::CreateKey(const std::string& Key)
{
    // Checked without the lock first: opening an existing key must not rewrite the file.
    if (KeyExists(Key)) return;
    UpdateStore(FRoot, [&](TRegistryFile& f) { return f.CreateKey(Key); });
}

bool TRegistry::DeleteKey(const std::string& Key)
{
    bool deleted = false;
    UpdateStore(FRoot, [&](TRegistryFile& f) { return deleted = f.DeleteKey(Key); });
    return deleted;
}

std::optional<TRegValue> TRegistry::ReadValue(const std::string& Key, const std::string& Name) const
{
    const TRegistryFile store = LoadStore(FRoot);
    if (const TRegValue* v = store.FindValue(Key, Name)) return *v;
    return std::nullopt;
}

void TRegistry::WriteValue(const std::string& Key, const std::string& Name, const TRegValue& Value)
{
    UpdateStore(FRoot, [&](TRegistryFile& f) { return f.SetValue(Key, Name, Value); });
}

bool TRegistry::DeleteValue(const std::string& Key, const std::string& Name)
{
    bool deleted = false;
    UpdateStore(FRoot, [&](TRegistryFile& f) { return deleted = f.DeleteValue(Key, Name); });
    return deleted;
}

std::vector<std::string> TRegistry::ValueNames(const std::string& Key) const
{
    return LoadStore(FRoot).ValueNames(Key);
}

std::vector<std::string> TRegistry::SubKeyNames(const std::string& Key) const
{
    return LoadStore(FRoot).SubKeyNames(Key);
}

// ---------------------------------------------------------------------------------------------

TRegIniFile::TRegIniFile(TRootKey Root, const std::string& Key, bool CreateKey)
    : FReg(Root), FKey(TRegistryFile::NormaliseKey(Key))
{
    if (!CreateKey) return;
    // A key that cannot be created leaves a view whose reads give their defaults; the first
    // write then reports why the store cannot be written.
    try {
        FReg.CreateKey(FKey);
    } catch (const ERegistryException&) {
    }
}

std::string TRegIniFile::SectionKey(const std::string& Section) const
{
    return JoinKey(FKey, TRegistryFile::NormaliseKey(Section));
}

std::string TRegIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) const
{
    const std::optional<TRegValue> v = FReg.ReadValue(SectionKey(Section), Ident);
    if (!v) return Default;
    if (const auto* text = std::get_if<std::string>(&*v)) return *text;
    throw ERegistryException("Invalid data type for " + Describe(SectionKey(Section), Ident) +
                             ": a number where a text was expected");
}

int32_t TRegIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                                 int32_t Default) const
{
    const std::optional<TRegValue> v = FReg.ReadValue(SectionKey(Section), Ident);
    if (!v) return Default;
    if (const auto* number = std::get_if<uint32_t>(&*v)) return static_cast<int32_t>(*number);
    int32_t value = 0;
    return ParseDecimal(std::get<std::string>(*v), value) ? value : Default;
}

bool TRegIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const std::string& Section, const std::string& Ident,
                              const std::string& Value)
{
    FReg.WriteValue(SectionKey(Section), Ident, Value);
}

void TRegIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value)
{
    const std::string key = SectionKey(Section);
    // The type test runs under the store's lock, so a value another copy turned into a text in
    // the meantime stays a text.
    UpdateStore(FReg.Root(), [&](TRegistryFile& f) {
        const TRegValue* old = f.FindValue(key, Ident);
        if (old && std::holds_alternative<std::string>(*old))
            return f.SetValue(key, Ident, std::to_string(Value));
        return f.SetValue(key, Ident, static_cast<uint32_t>(Value));
    });
}

void TRegIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

bool TRegIniFile::SectionExists(const std::string& Section) const
{
    return FReg.KeyExists(SectionKey(Section));
}

bool TRegIniFile::ValueExists(const std::string& Section, const std::string& Ident) const
{
    return FReg.ReadValue(SectionKey(Section), Ident).has_value();
}
