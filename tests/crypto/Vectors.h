#pragma once
// The published test vectors (tests/data/vectors/published.txt) as a table.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestBytes.h"

namespace keplo::test {

struct TVector {
    std::string ClassName;
    std::string Kind;     // "text", "text*N" or "block"
    std::string Input;    // for text kinds: the bytes (repeated N times); for block: the raw field
    std::string Expected; // bytes
    std::string Source;
};

inline std::string Trim(const std::string& S) {
    const auto First = S.find_first_not_of(" \t");
    if (First == std::string::npos) return {};
    return S.substr(First, S.find_last_not_of(" \t") - First + 1);
}

// All vectors of the file; the lines of one class in file order.
inline std::vector<TVector> PublishedVectors(const std::string& ClassName = {}) {
    std::ifstream File(std::string(KEPLO_TEST_DATA) + "/vectors/published.txt");
    if (!File) throw std::runtime_error("published.txt not found");
    std::vector<TVector> Result;
    std::string Line;
    while (std::getline(File, Line)) {
        if (Line.empty() || Line[0] == '#') continue;
        std::vector<std::string> Fields;
        std::stringstream Stream(Line);
        std::string Field;
        while (std::getline(Stream, Field, '|')) Fields.push_back(Trim(Field));
        if (Fields.size() < 4) continue;
        TVector V{Fields[0], Fields[1], Fields[2], FromHex(Fields[3]),
                  Fields.size() > 4 ? Fields[4] : ""};
        if (!ClassName.empty() && V.ClassName != ClassName) continue;
        if (V.Kind.rfind("text", 0) == 0) {
            const auto Open = V.Input.find('"'), Close = V.Input.rfind('"');
            std::string Text = V.Input.substr(Open + 1, Close - Open - 1);
            int Times = 1;
            if (V.Kind.size() > 5 && V.Kind[4] == '*') Times = std::stoi(V.Kind.substr(5));
            V.Input.clear();
            for (int i = 0; i < Times; ++i) V.Input += Text;
        }
        Result.push_back(std::move(V));
    }
    return Result;
}

} // namespace keplo::test
