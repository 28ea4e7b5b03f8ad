#include "UnitMatrixTypes.h"

#include "TextScan.h"

#include <cctype>

namespace fx {

namespace {

int padded(int size) { return size == 1 ? 2 : size; }

// The element types of the float matrices, and of those SPIR-V lacks too
// (int, uint and bool: NonFloatMatrices lowers them after the padding is
// kept), with the letters their names are written with here.
struct ElementType {
    const char* name;
    const char* letters;
};
const ElementType kFloatTypes[] = {{"float", "fl"}, {"half", "h"}, {"fixed", "fi"}};
const ElementType kOtherTypes[] = {{"int", "i"}, {"uint", "u"}, {"bool", "b"}};

const char* lettersOf(const std::string& base) {
    for (const ElementType& type : kFloatTypes)
        if (base == type.name) return type.letters;
    for (const ElementType& type : kOtherTypes)
        if (base == type.name) return type.letters;
    return "";
}

// The constructor function's name: as long as "float1x3", so nothing moves.
std::string constructorName(const std::string& base, int rows, int columns) {
    std::string name = "_" + std::string(lettersOf(base)) + std::to_string(rows) + "x" + std::to_string(columns);
    // "_fl1x3" + padding to the type name's length.
    while (name.size() < base.size() + 3) name += "_";
    return name;
}

// The name the padded type is written with where the program declares one
// (`_Fl1x3__` for float1x3): a macro of the preamble makes it the padded
// type, and the text glslang parsed still says which shape was declared
// there. As long as the type's name, so nothing moves.
std::string markerName(const std::string& base, int rows, int columns) {
    std::string name = constructorName(base, rows, columns);
    name[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
    return name;
}

} // namespace

std::string padUnitMatrixTypes(const std::string& text, bool fixedTypes) {
    std::string out = text;
    static const char* const kBases[] = {"float", "half", "int", "uint", "bool", "fixed"};
    // fixed is a type of Cg's only.
    const size_t bases = fixedTypes ? 6 : 5;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i > 0 && isIdentChar(out[i - 1])) continue;
        for (size_t b = 0; b < bases; ++b) {
            const char* base = kBases[b];
            const std::string prefix = base;
            const size_t length = prefix.size() + 3;
            if (out.compare(i, prefix.size(), prefix) != 0 || i + length > out.size()) continue;
            const char rows = out[i + prefix.size()];
            const char cross = out[i + prefix.size() + 1];
            const char columns = out[i + prefix.size() + 2];
            if (rows < '1' || rows > '4' || cross != 'x' || columns < '1' || columns > '4') continue;
            if (rows != '1' && columns != '1') continue;
            if (i + length < out.size() && isIdentChar(out[i + length])) continue;
            size_t next = i + length;
            while (next < out.size() && (out[next] == ' ' || out[next] == '\t')) ++next;
            std::string replacement;
            if (next < out.size() && out[next] == '(')
                replacement = constructorName(prefix, rows - '0', columns - '0');
            else
                replacement = markerName(prefix, rows - '0', columns - '0');
            out.replace(i, length, replacement);
            break;
        }
    }
    return out;
}

bool isUnitMatrixMarker(const std::string& word, int& rows, int& columns) {
    // Most words asked about are ordinary type names.
    if (word.size() < 6 || word.size() > 8 || word[0] != '_' || !std::isupper(static_cast<unsigned char>(word[1])))
        return false;
    for (const std::string base : {"float", "half", "fixed", "int", "uint", "bool"})
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c)
                if ((r == 1 || c == 1) && word == markerName(base, r, c)) {
                    rows = r;
                    columns = c;
                    return true;
                }
    return false;
}

std::string unitMatrixMarkerMacros() {
    std::string text;
    for (const std::string base : {"float", "half", "fixed", "int", "uint", "bool"}) {
        // fixed runs as float; its own names exist in Cg only.
        const std::string element = base == "fixed" ? "float" : base;
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c)
                if (r == 1 || c == 1)
                    text += "#define " + markerName(base, r, c) + " " + element + std::to_string(padded(r)) + "x" +
                            std::to_string(padded(c)) + "\n";
    }
    return text;
}

std::string unitMatrixConstructorName(int rows, int columns) { return constructorName("float", rows, columns); }

std::string unitMatrixConstructorOfMarker(const std::string& marker) {
    std::string name = marker;
    if (name.size() > 1) name[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[1])));
    return name;
}

bool isUnitMatrixConstructor(const std::string& mangledName, int& rows, int& columns) {
    for (const std::string base : {"float", "half", "fixed", "int", "uint", "bool"})
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 4; ++c) {
                if (r != 1 && c != 1) continue;
                const std::string name = constructorName(base, r, c) + "(";
                if (mangledName.compare(0, name.size(), name) != 0) continue;
                rows = r;
                columns = c;
                return true;
            }
    return false;
}

std::string unitMatrixConstructors() {
    std::string text;
    for (const std::string base : {"float", "half", "fixed"}) {
        // fixed runs as float; its own names exist in Cg only.
        const std::string element = base == "fixed" ? "float" : base;
        for (int rows = 1; rows <= 4; ++rows)
            for (int columns = 1; columns <= 4; ++columns) {
                if (rows != 1 && columns != 1) continue;
                const int elements = rows * columns;
                const std::string type = element + std::to_string(padded(rows)) + "x" + std::to_string(padded(columns));
                const std::string name = constructorName(base, rows, columns);
                // From its elements, one by one.
                std::string params;
                std::string body = type + " m = 0; ";
                for (int e = 0; e < elements; ++e) {
                    params += (e ? ", " : "") + element + " e" + std::to_string(e);
                    const int r = rows == 1 ? 0 : e;
                    const int c = rows == 1 ? e : 0;
                    body += "m[" + std::to_string(r) + "][" + std::to_string(c) + "] = e" + std::to_string(e) + "; ";
                }
                text += type + " " + name + "(" + params + ") { " + body + "return m; }\n";
                if (elements > 1) {
                    // From one vector of its elements.
                    const std::string vector = element + std::to_string(elements);
                    std::string fromVector = type + " m = 0; ";
                    for (int e = 0; e < elements; ++e) {
                        const int r = rows == 1 ? 0 : e;
                        const int c = rows == 1 ? e : 0;
                        fromVector +=
                            "m[" + std::to_string(r) + "][" + std::to_string(c) + "] = v[" + std::to_string(e) + "]; ";
                    }
                    text += type + " " + name + "(" + vector + " v) { " + fromVector + "return m; }\n";
                }
                // A copy or a cast of one of the same shape.
                text += type + " " + name + "(" + type + " v) { return v; }\n";
            }
    }
    return text;
}

std::string nonFloatUnitMatrixConstructors() {
    std::string text;
    for (const ElementType& element : kOtherTypes) {
        const std::string base = element.name;
        const std::string zero = base == "bool" ? "false" : "0";
        for (int rows = 1; rows <= 4; ++rows)
            for (int columns = 1; columns <= 4; ++columns) {
                if (rows != 1 && columns != 1) continue;
                const int elements = rows * columns;
                const std::string type = base + std::to_string(padded(rows)) + "x" + std::to_string(padded(columns));
                const std::string name = constructorName(base, rows, columns);
                // The padded matrix's constructor takes its elements row by
                // row; element e of the row or column is at (0, e) or (e, 0).
                auto construction = [&](const std::string& itemPrefix, const std::string& itemSuffix) {
                    std::string items;
                    for (int r = 0; r < padded(rows); ++r)
                        for (int c = 0; c < padded(columns); ++c) {
                            const int e = rows == 1 ? c : r;
                            const bool inside = rows == 1 ? r == 0 && c < columns : c == 0 && r < rows;
                            items += (items.empty() ? "" : ", ") +
                                     (inside ? itemPrefix + std::to_string(e) + itemSuffix : zero);
                        }
                    return "return " + type + "(" + items + "); ";
                };
                std::string params;
                for (int e = 0; e < elements; ++e) params += (e ? ", " : "") + base + " e" + std::to_string(e);
                text += type + " " + name + "(" + params + ") { " + construction("e", "") + "}\n";
                if (elements > 1)
                    text += type + " " + name + "(" + base + std::to_string(elements) + " v) { " +
                            construction("v[", "]") + "}\n";
                text += type + " " + name + "(" + type + " v) { return v; }\n";
            }
    }
    return text;
}

namespace {

// The offset of the brace that closes the list opened at `open`, the list
// holding no braces of its own; npos otherwise.
size_t flatListEnd(const std::string& text, size_t open) {
    for (size_t at = open + 1; at < text.size(); ++at) {
        if (text[at] == '{' || text[at] == ';') return std::string::npos;
        if (text[at] == '}') return at;
    }
    return std::string::npos;
}

// The list at `open` (a flat list, or a list of flat lists for an array)
// written as calls of `constructor`; the offset after it, or npos when it is
// neither.
size_t constructLists(std::string& text, size_t open, const std::string& constructor, bool array) {
    if (!array) {
        const size_t close = flatListEnd(text, open);
        if (close == std::string::npos) return close;
        text[close] = ')';
        text.replace(open, 1, constructor + "(");
        return close + constructor.size() + 1;
    }
    // Each element's own list; items that are not lists stay as written.
    size_t at = skipBlanks(text, open + 1);
    while (at < text.size() && text[at] != '}') {
        if (text[at] == '{') {
            at = constructLists(text, at, constructor, false);
            if (at == std::string::npos) return at;
        }
        int depth = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '(' || c == '[') ++depth;
            if (c == ')' || c == ']') --depth;
            if (depth == 0 && (c == ',' || c == '}')) break;
            if (c == ';' || c == '{') return std::string::npos;
        }
        if (at < text.size() && text[at] == ',') at = skipBlanks(text, at + 1);
    }
    return at < text.size() ? at + 1 : std::string::npos;
}

} // namespace

std::string constructUnitInitializerLists(const std::string& text) {
    std::string out = text;
    for (size_t at = 0; at < out.size();) {
        if (!isIdentStart(static_cast<unsigned char>(out[at])) || (at > 0 && isIdentChar(out[at - 1]))) {
            ++at;
            continue;
        }
        const size_t end = identifierEnd(out, at);
        int rows = 0, columns = 0;
        if (!isUnitMatrixMarker(out.substr(at, end - at), rows, columns)) {
            at = end;
            continue;
        }
        const std::string constructor = unitMatrixConstructorOfMarker(out.substr(at, end - at));
        // Its declarators: `name`, `name[n]`, each with an initialiser or
        // none, up to the end of the statement; anything else (a parameter
        // list, a cast) ends the walk.
        size_t next = skipBlanks(out, end);
        while (next < out.size() && isIdentStart(static_cast<unsigned char>(out[next]))) {
            next = skipBlanks(out, identifierEnd(out, next));
            bool array = false;
            while (next < out.size() && out[next] == '[') {
                array = true;
                const size_t close = out.find(']', next);
                if (close == std::string::npos) return out;
                next = skipBlanks(out, close + 1);
            }
            if (next < out.size() && out[next] == '=') {
                next = skipBlanks(out, next + 1);
                if (next < out.size() && out[next] == '{') {
                    const size_t after = constructLists(out, next, constructor, array);
                    if (after == std::string::npos) break;
                    next = skipBlanks(out, after);
                } else {
                    int depth = 0;
                    for (; next < out.size(); ++next) {
                        const char c = out[next];
                        if (c == '(' || c == '[' || c == '{') ++depth;
                        if (c == ')' || c == ']' || c == '}') --depth;
                        if (depth < 0 || (depth == 0 && (c == ',' || c == ';'))) break;
                    }
                }
            }
            if (next >= out.size() || out[next] != ',') break;
            next = skipBlanks(out, next + 1);
        }
        at = end;
    }
    return out;
}

} // namespace fx
