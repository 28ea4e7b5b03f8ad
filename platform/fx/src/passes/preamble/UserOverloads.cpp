#include "UserOverloads.h"

#include "TextScan.h"

#include <cctype>
#include <vector>

namespace fx {

namespace {

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (isIdentChar(c)) {
            current += c;
        } else if (!current.empty()) {
            out.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

bool isQualifier(const std::string& word) {
    static const char* const kQualifiers[] = {
        "in",     "out",      "inout",  "uniform",         "const",         "static",    "precise",
        "linear", "centroid", "sample", "nointerpolation", "noperspective", "row_major", "column_major"};
    for (const char* qualifier : kQualifiers)
        if (word == qualifier) return true;
    return false;
}

// One parameter's type as glslang tells it apart from others.
std::string parameterType(std::string parameter) {
    // A semantic or a default value does not change the type.
    const size_t cut = parameter.find_first_of(":=[");
    if (cut != std::string::npos) parameter.erase(cut);
    for (const std::string& word : words(parameter)) {
        if (isQualifier(word)) continue;
        std::string type = word;
        for (const char* alias : {"half", "fixed"})
            if (type.compare(0, std::string(alias).size(), alias) == 0)
                type = "float" + type.substr(std::string(alias).size());
        for (const char* scalar : {"float", "int", "uint", "bool"})
            if (type == std::string(scalar) + "1") type = scalar;
        return type;
    }
    return std::string();
}

// The position just past the parenthesis that closes the one at `open`;
// npos when it is not closed before the statement ends (a parameter list
// has no ';' or braces, and stopping there keeps a text of many unclosed
// calls from being read again from each of them).
size_t pastClosing(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == ';' || text[i] == '{' || text[i] == '}') return std::string::npos;
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

struct Declaration {
    size_t start;     // of the line it begins on
    size_t name;      // where the name is
    size_t afterHead; // just past the parameter list and any semantic
    std::string signature;
};

// Each declaration or definition of `name`: the name follows a type (not a
// keyword such as `return`), and the parameter list is followed by a body, a
// semantic or the end of a prototype.
std::vector<Declaration> declarations(const std::string& text, const std::string& name) {
    std::vector<Declaration> found;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        if ((at > 0 && isIdentChar(text[at - 1])) ||
            (at + name.size() < text.size() && isIdentChar(text[at + name.size()])))
            continue;
        size_t before = at;
        while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
        size_t wordStart = before;
        while (wordStart > 0 && isIdentChar(text[wordStart - 1])) --wordStart;
        const std::string previous = text.substr(wordStart, before - wordStart);
        if (previous.empty() || previous == "return" || previous == "else" || previous == "do" || previous == "case")
            continue;
        const size_t open = skipBlanks(text, at + name.size());
        if (open >= text.size() || text[open] != '(') continue;
        const size_t close = pastClosing(text, open);
        if (close == std::string::npos) continue;
        size_t next = skipBlanks(text, close);
        if (next < text.size() && text[next] == ':') {
            next = skipBlanks(text, next + 1);
            while (next < text.size() && isIdentChar(text[next])) ++next;
            next = skipBlanks(text, next);
        }
        if (next >= text.size() || (text[next] != '{' && text[next] != ';')) continue;
        std::string signature;
        const std::string parameters = text.substr(open + 1, close - open - 2);
        size_t from = 0;
        int depth = 0;
        for (size_t i = 0; i <= parameters.size(); ++i) {
            if (i < parameters.size() && (parameters[i] == '(' || parameters[i] == '<')) ++depth;
            if (i < parameters.size() && (parameters[i] == ')' || parameters[i] == '>')) --depth;
            if (i == parameters.size() || (parameters[i] == ',' && depth == 0)) {
                const std::string type = parameterType(parameters.substr(from, i - from));
                if (!type.empty() && type != "void") signature += (signature.empty() ? "" : ",") + type;
                from = i + 1;
            }
        }
        size_t lineStart = text.rfind('\n', wordStart);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        found.push_back({lineStart, at, next, signature});
    }
    return found;
}

} // namespace

std::vector<std::string> signatureTypes(const std::string& signature) {
    std::vector<std::string> types;
    for (size_t from = 0; from <= signature.size();) {
        size_t comma = signature.find(',', from);
        if (comma == std::string::npos) comma = signature.size();
        if (comma > from) types.push_back(signature.substr(from, comma - from));
        from = comma + 1;
    }
    return types;
}

std::set<std::string> declaredSignatures(const std::string& text, const std::string& name) {
    std::set<std::string> signatures;
    for (const Declaration& declaration : declarations(text, name)) signatures.insert(declaration.signature);
    return signatures;
}

std::vector<size_t> declarationNameOffsets(const std::string& text, const std::string& name) {
    std::vector<size_t> offsets;
    for (const Declaration& declaration : declarations(text, name)) offsets.push_back(declaration.name);
    return offsets;
}

std::string withoutDefinitions(const std::string& text, const std::string& name,
                               const std::set<std::string>& signatures) {
    if (signatures.empty()) return text;
    std::string out;
    size_t copied = 0;
    for (const Declaration& declaration : declarations(text, name)) {
        if (signatures.count(declaration.signature) == 0 || declaration.start < copied) continue;
        // The body runs to its matching brace.
        int depth = 0;
        size_t end = declaration.afterHead;
        for (; end < text.size(); ++end) {
            if (text[end] == '{') ++depth;
            if (text[end] == '}' && --depth == 0) break;
        }
        if (end >= text.size()) continue;
        end = text.find('\n', end);
        end = end == std::string::npos ? text.size() : end + 1;
        out += text.substr(copied, declaration.start - copied);
        copied = end;
    }
    return out + text.substr(copied);
}

} // namespace fx
