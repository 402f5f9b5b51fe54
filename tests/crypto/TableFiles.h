#pragma once
// The published constant tables in tests/data/tables/, read as the test's own copy. The
// tests' second implementations take their constants from here, never from the library's
// compiled-in arrays, so a wrong constant in the library cannot agree with itself.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace keplo::test {

// The data tokens of a table file in file order (header lines skipped), as hex text.
inline std::vector<std::string> TableTokens(const std::string& Name) {
    std::ifstream File(std::string(KEPLO_TEST_DATA) + "/tables/" + Name);
    if (!File) throw std::runtime_error("table not found: " + Name);
    std::vector<std::string> Tokens;
    std::string Line;
    while (std::getline(File, Line)) {
        if (Line.empty() || Line[0] == '#') continue;
        std::istringstream Stream(Line);
        std::string Token;
        while (Stream >> Token) Tokens.push_back(Token);
    }
    return Tokens;
}

// The values of a table whose entries fit 64 bits.
inline std::vector<uint64_t> TableValues(const std::string& Name) {
    std::vector<uint64_t> Values;
    for (const auto& Token : TableTokens(Name)) Values.push_back(std::stoull(Token, nullptr, 16));
    return Values;
}

// A Boolean function of N inputs given as its truth table: bit n of the table is the value
// for the inputs whose bits form n (input 0 the least significant). Evaluated bit by bit.
struct TTruthTable {
    std::vector<bool> Bits;

    static TTruthTable FromHex(const std::string& Hex) {
        TTruthTable T;
        T.Bits.resize(Hex.size() * 4);
        for (std::size_t i = 0; i < Hex.size(); ++i) {
            const int Nibble = std::stoi(Hex.substr(Hex.size() - 1 - i, 1), nullptr, 16);
            for (int b = 0; b < 4; ++b) T.Bits[4 * i + b] = (Nibble >> b) & 1;
        }
        return T;
    }

    // Inputs[k] is the word of input k.
    uint32_t operator()(const std::vector<uint32_t>& Inputs) const {
        uint32_t Result = 0;
        for (int Bit = 0; Bit < 32; ++Bit) {
            std::size_t Index = 0;
            for (std::size_t k = 0; k < Inputs.size(); ++k)
                Index |= std::size_t((Inputs[k] >> Bit) & 1) << k;
            if (Bits.at(Index)) Result |= uint32_t(1) << Bit;
        }
        return Result;
    }
};

inline std::vector<TTruthTable> TruthTables(const std::string& Name) {
    std::vector<TTruthTable> Tables;
    for (const auto& Token : TableTokens(Name)) Tables.push_back(TTruthTable::FromHex(Token));
    return Tables;
}

} // namespace keplo::test
