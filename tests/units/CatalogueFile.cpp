#include "CatalogueFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// "-" marks a field the line does not have.
std::string Field(const std::string& text)
{
    return text == "-" ? std::string{} : text;
}

}  // namespace

std::vector<TExpectedUnit> ReadExpectedCatalogue(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path);

    std::vector<TExpectedUnit> units;
    std::string line;
    for (int lineNo = 1; std::getline(file, line); ++lineNo) {
        if (line.empty() || line.front() == '#') continue;
        const auto f = SplitTabs(line);
        if (f.size() != 12)
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": expected 12 fields");
        TExpectedUnit u;
        u.Ordinal = std::stoi(f[0]);
        u.Identifier = f[1];
        u.DisplayName = f[2];
        u.Table = Field(f[3]);
        u.Count = std::stoi(f[4]);
        u.Index = f[5] == "-" ? -1 : std::stoi(f[5]);
        u.Label = Field(f[6]);
        u.LabelChars = f[7] == "-" ? 0 : std::stoi(f[7]);
        u.PlainName = Field(f[8]);
        u.Factor = Field(f[9]);
        u.Offset = Field(f[10]);
        u.Format = Field(f[11]);
        units.push_back(std::move(u));
    }
    return units;
}
