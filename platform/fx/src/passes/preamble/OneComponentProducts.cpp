#include "OneComponentProducts.h"

#include "TextScan.h"
#include "UserOverloads.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace fx {

namespace {

// A type of one component, as written or as the start of `vector<T, 1>`.
bool namesOneComponentType(const std::string& word) {
    static const std::set<std::string> names = {"float1",    "half1",     "fixed1",     "double1",     "int1",
                                                "uint1",     "dword1",    "bool1",      "min16float1", "min10float1",
                                                "min16int1", "min12int1", "min16uint1", "vector"};
    return names.count(word) != 0;
}

// The types oneComponentProductFunctions() gives an identity function, as
// declaredSignatures() writes them.
bool hasIdentity(const std::string& type) {
    static const std::set<std::string> types = [] {
        std::set<std::string> names;
        for (const char* base : {"float", "double", "int", "uint", "bool"}) {
            names.insert(base);
            for (int n = 2; n <= 4; ++n) names.insert(base + std::to_string(n));
        }
        for (const char* base : {"float", "double"})
            for (int r = 2; r <= 4; ++r)
                for (int c = 2; c <= 4; ++c) names.insert(base + std::to_string(r) + "x" + std::to_string(c));
        return names;
    }();
    return types.count(type) != 0;
}

// Each struct the program defines at its top level (`struct S { ... };`),
// with the offset just past the `;` that ends its definition: an identity
// function for it can only follow there.
std::map<std::string, size_t> structDefinitionEnds(const std::string& program) {
    std::map<std::string, size_t> ends;
    int depth = 0;
    for (size_t at = 0; at < program.size(); ++at) {
        const char c = program[at];
        if (c == '{') ++depth;
        if (c == '}' && depth > 0) --depth;
        if (depth != 0 || !isIdentStart(c) || (at > 0 && isIdentChar(program[at - 1]))) continue;
        const size_t wordEnd = identifierEnd(program, at);
        if (program.compare(at, wordEnd - at, "struct") != 0) {
            at = wordEnd - 1;
            continue;
        }
        const size_t name = skipBlanks(program, wordEnd);
        const size_t nameEnd = identifierEnd(program, name);
        const size_t open = skipBlanks(program, nameEnd);
        if (nameEnd == name || open >= program.size() || program[open] != '{') continue;
        int braces = 0;
        size_t close = open;
        for (; close < program.size(); ++close) {
            if (program[close] == '{') ++braces;
            if (program[close] == '}' && --braces == 0) break;
        }
        const size_t end = program.find(';', close);
        if (close >= program.size() || end == std::string::npos) break;
        ends.emplace(program.substr(name, nameEnd - name), end + 1);
        at = end;
    }
    return ends;
}

// Where the program names mul followed by an argument or parameter list:
// the offset of the name and how many entries the list holds.
struct MulList {
    size_t name;
    int entries;
};

std::vector<MulList> mulLists(const std::string& program) {
    std::vector<MulList> lists;
    for (size_t at = program.find("mul"); at != std::string::npos; at = program.find("mul", at + 3)) {
        if (at > 0 && (isIdentChar(program[at - 1]) || program[at - 1] == '.')) continue;
        const size_t open = skipBlanks(program, at + 3);
        if (open >= program.size() || program[open] != '(') continue;
        int depth = 0, commas = 0;
        bool empty = true;
        size_t close = open;
        for (; close < program.size(); ++close) {
            const char c = program[close];
            if (c == '(' || c == '[' || c == '{') ++depth;
            if ((c == ')' || c == ']' || c == '}') && --depth == 0) break;
            if (depth == 1 && c == ',') ++commas;
            if (close > open && !std::isspace(static_cast<unsigned char>(c))) empty = false;
        }
        if (close < program.size()) lists.push_back({at, empty ? 0 : commas + 1});
    }
    return lists;
}

bool mentionsOneComponentProduct(const std::string& program) {
    bool oneComponent = false, mul = false;
    for (size_t at = 0; at < program.size() && !(oneComponent && mul);) {
        if (!isIdentChar(program[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < program.size() && isIdentChar(program[end])) ++end;
        const std::string word = program.substr(at, end - at);
        if (word == "mul")
            mul = true;
        else if (namesOneComponentType(word))
            oneComponent = true;
        at = end;
    }
    return oneComponent && mul;
}

} // namespace

bool mayMultiplyOneComponentVector(const std::string& program) {
    return mentionsOneComponentProduct(program) && declaredSignatures(program, "mul").empty();
}

bool guardOwnProductDeclarations(std::string& program) {
    const std::set<std::string> signatures = declaredSignatures(program, "mul");
    if (signatures.empty()) return false;
    // Each change as (offset, length replaced, text), applied from the end so
    // that the offsets found in the text as written stay valid.
    std::vector<std::tuple<size_t, size_t, std::string>> changes;
    const std::vector<MulList> lists = mulLists(program);
    const bool otherCounts = std::any_of(signatures.begin(), signatures.end(),
                                         [](const std::string& s) { return signatureTypes(s).size() != 2; });
    if (otherCounts)
        for (const MulList& list : lists)
            if (list.entries != 2) changes.emplace_back(list.name, 3, kOtherCountMul);
    const std::set<std::string> twoArguments = [&signatures] {
        std::set<std::string> kept;
        for (const std::string& signature : signatures)
            if (signatureTypes(signature).size() == 2) kept.insert(signature);
        return kept;
    }();
    const std::map<std::string, size_t> structs = structDefinitionEnds(program);
    std::set<std::string> structArguments;
    bool guardable = mentionsOneComponentProduct(program) && !twoArguments.empty();
    for (const std::string& signature : twoArguments)
        for (const std::string& type : signatureTypes(signature)) {
            if (hasIdentity(type)) continue;
            if (structs.count(type) == 0) guardable = false;
            structArguments.insert(type);
        }
    if (guardable) {
        for (size_t name : declarationNameOffsets(program, "mul"))
            for (const MulList& list : lists)
                if (list.name == name && list.entries == 2) changes.emplace_back(name + 3, 0, " _fxOwn");
        for (const std::string& type : structArguments)
            changes.emplace_back(structs.at(type), 0, " " + type + " _fxFactor(" + type + " a) { return a; }");
    }
    if (changes.empty()) return false;
    std::sort(changes.begin(), changes.end());
    for (auto change = changes.rbegin(); change != changes.rend(); ++change)
        program.replace(std::get<0>(*change), std::get<1>(*change), std::get<2>(*change));
    return true;
}

std::string oneComponentProductFunctions(bool intMatrices) {
    std::string text;
    const auto identity = [&text](const std::string& type) {
        text += type + " _fxFactor(" + type + " a) { return a; }\n";
    };
    for (const char* base : {"float", "double", "int", "uint", "bool"}) {
        identity(base);
        for (int n = 2; n <= 4; ++n) identity(base + std::to_string(n));
    }
    // int and uint matrices only with the mul() forms that take them
    // (LanguagePreamble.h); bool matrices are refused by mul() anyway.
    std::vector<const char*> matrices = {"float", "double"};
    if (intMatrices) matrices.insert(matrices.end(), {"int", "uint"});
    for (const char* base : matrices)
        for (int r = 2; r <= 4; ++r)
            for (int c = 2; c <= 4; ++c) identity(base + std::to_string(r) + "x" + std::to_string(c));
    // The name inside its own macro is not expanded again.
    return text + "#define _fxOwn\n#define mul(a, b) mul(_fxFactor(a), _fxFactor(b))\n";
}

} // namespace fx
