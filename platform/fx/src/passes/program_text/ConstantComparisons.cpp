#include "ConstantComparisons.h"

#include "OperandExtents.h"
#include "TextScan.h"

#include <cctype>
#include <vector>

namespace fx {

namespace {

// The word that ends just before `at` (spaces skipped), or empty.
std::string wordBefore(const std::string& text, size_t at) {
    size_t end = at;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    size_t start = end;
    while (start > 0 && isIdentChar(text[start - 1])) --start;
    return text.substr(start, end - start);
}

// `<` opening a template argument list (`vector<float, 2>`,
// `Texture2D<float4>`) rather than a comparison.
bool opensTemplate(const std::string& text, size_t at) {
    const std::string word = wordBefore(text, at);
    if (word.empty()) return false;
    return word == "vector" || word == "matrix" || std::isupper(static_cast<unsigned char>(word[0]));
}

// A scalar, vector or matrix type's name (`float`, `half3`, `int2x2`).
bool isTypeName(const std::string& word) {
    for (const char* base : {"float", "half", "int", "uint", "bool", "double", "fixed", "dword"}) {
        const std::string prefix = base;
        if (word.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string shape = word.substr(prefix.size());
        if (shape.empty()) return true;
        if (shape.size() == 1 && shape[0] >= '1' && shape[0] <= '4') return true;
        if (shape.size() == 3 && shape[0] >= '1' && shape[0] <= '4' && shape[1] == 'x' && shape[2] >= '1' &&
            shape[2] <= '4')
            return true;
    }
    return false;
}

// The operand `text[start, end)` has a call or constructor and every name in
// it is one (followed by `(`) or a type in a cast: nothing in it is a
// variable, so glslang may fold it.
bool looksConstant(const std::string& text, size_t start, size_t end) {
    bool call = false;
    for (size_t i = start; i < end;) {
        if (isIdentStart(text[i])) {
            size_t wordEnd = i;
            while (wordEnd < end && isIdentChar(text[wordEnd])) ++wordEnd;
            size_t next = skipSpaceForward(text, wordEnd);
            const bool isCall = next < end && text[next] == '(';
            const bool isCastType = next < end && text[next] == ')' && i > start && text[i - 1] == '(' &&
                                    isTypeName(text.substr(i, wordEnd - i));
            if (!isCall && !isCastType) return false;
            call = call || isCall || isCastType;
            i = wordEnd;
        } else if (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.') {
            // A number, its exponent and suffix included.
            ++i;
            while (i < end && (isIdentChar(text[i]) || text[i] == '.' ||
                               ((text[i] == '+' || text[i] == '-') && (text[i - 1] == 'e' || text[i - 1] == 'E'))))
                ++i;
        } else {
            ++i;
        }
    }
    return call;
}

} // namespace

bool keepConstantComparisons(std::string& text) {
    // Each rewrite moves the text after it: past this many bytes moved, the
    // comparisons left (the first ones) are left as they are. A test file
    // of 1 MiB still has 1024 kept, one of 64 KiB 16384.
    constexpr size_t kMaxMoved = size_t(1) << 30;
    constexpr size_t kMaxText = 1 << 20;
    if (text.size() > kMaxText) return false;
    // The ordering operators, from the last to the first, so a rewrite
    // leaves the places before it where they were.
    std::vector<std::pair<size_t, size_t>> operators; // position, length
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        // == and != of matrices fold the same way (to one bool for the
        // whole matrix).
        if ((c == '=' || c == '!') && next == '=') {
            operators.push_back({at, 2});
            ++at;
            continue;
        }
        if (c == '=' || c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '&' || c == '|' || c == '^') {
            at += next == '=' ? 1 : 0; // a compound assignment is no comparison
            continue;
        }
        if (c != '<' && c != '>') continue;
        if (next == c) { // << >> <<= >>=
            at += 1 + (at + 2 < text.size() && text[at + 2] == '=');
            continue;
        }
        if (c == '<' && opensTemplate(text, at)) {
            // Skip to the matching `>`.
            int depth = 0;
            size_t close = at;
            for (; close < text.size(); ++close) {
                if (text[close] == '<') ++depth;
                if (text[close] == '>' && --depth == 0) break;
                if (text[close] == ';' || text[close] == '{') break;
            }
            at = close;
            continue;
        }
        if (at > 0 && text[at - 1] == '-') continue; // ->
        operators.push_back({at, next == '=' ? 2 : 1});
        at += next == '=' ? 1 : 0;
    }
    if (operators.empty()) return false;
    const size_t maxRewrites = kMaxMoved / text.size();
    size_t rewrites = 0;
    for (auto it = operators.rbegin(); it != operators.rend() && rewrites < maxRewrites; ++it) {
        const size_t at = it->first;
        const size_t rightStart = skipSpaceForward(text, at + it->second);
        const size_t rightEnd = unaryOperandEnd(text, at + it->second);
        if (rightEnd != std::string::npos && rightStart < rightEnd && looksConstant(text, rightStart, rightEnd)) {
            text.insert(rightEnd, ")");
            text.insert(rightStart, "_fxKeep(");
            ++rewrites;
            continue;
        }
        const size_t leftStart = leftOperandStart(text, at);
        if (leftStart == std::string::npos) continue;
        size_t leftEnd = at;
        while (leftEnd > leftStart && (text[leftEnd - 1] == ' ' || text[leftEnd - 1] == '\t')) --leftEnd;
        if (leftStart < leftEnd && looksConstant(text, leftStart, leftEnd)) {
            text.insert(leftEnd, ")");
            text.insert(leftStart, "_fxKeep(");
            ++rewrites;
        }
    }
    return rewrites > 0;
}

std::string keepFunctions() {
    std::string text;
    for (const char* element : {"float", "int", "uint", "bool"}) {
        const std::string type = element;
        text += type + " _fxKeep(" + type + " x) { return x; }\n";
        for (int n = 2; n <= 4; ++n) {
            const std::string vector = type + std::to_string(n);
            text += vector + " _fxKeep(" + vector + " x) { return x; }\n";
        }
    }
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c) {
            const std::string m = "float" + std::to_string(r) + "x" + std::to_string(c);
            text += m + " _fxKeep(" + m + " x) { return x; }\n";
        }
    return text;
}

const std::vector<const char*>& nonFloatMatrixNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const char* element : {"int", "uint", "bool"})
            for (int r = 2; r <= 4; ++r)
                for (int c = 2; c <= 4; ++c) list.push_back(element + std::to_string(r) + "x" + std::to_string(c));
        return list;
    }();
    static const std::vector<const char*> words = [] {
        std::vector<const char*> list;
        for (const std::string& name : names) list.push_back(name.c_str());
        return list;
    }();
    return words;
}

std::string keepNonFloatMatrixFunctions() {
    std::string text;
    for (const char* m : nonFloatMatrixNames()) text += std::string(m) + " _fxKeep(" + m + " x) { return x; }\n";
    return text;
}

} // namespace fx
