#include "UnitMatrixArguments.h"

#include "GlslangWording.h"
#include "ParseStop.h"
#include "TextScan.h"
#include "UnitMatrixDeclarations.h"
#include "UnitMatrixTypes.h"
#include "UserOverloads.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

namespace fx {

namespace {

struct SourcePosition {
    int line = 1;
    int column = 1;
};

// The line and column (both from 1) of `offset` in `text`.
SourcePosition positionAt(const std::string& text, size_t offset) {
    SourcePosition position;
    for (size_t at = 0; at < offset; ++at) {
        if (text[at] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

struct Span {
    size_t begin;
    size_t end;
};

// The arguments between the parenthesis at `open` and the one at `close`,
// split at the commas outside brackets.
std::vector<Span> argumentSpans(const std::string& text, size_t open, size_t close) {
    std::vector<Span> spans;
    int depth = 0;
    size_t from = open + 1;
    for (size_t at = open + 1; at < close; ++at) {
        const char c = text[at];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (depth == 0 && c == ',') {
            spans.push_back({from, at});
            from = at + 1;
        }
    }
    if (text.find_first_not_of(" \t\r\n", from) < close || !spans.empty()) spans.push_back({from, close});
    return spans;
}

// The name glslang found no overload for and the line it names, from its
// "ERROR: fx:12: 'f' : no matching overloaded function found" line.
bool refusedCall(const std::string& log, const std::string& textName, std::string& name, int& line) {
    const size_t words = log.find(glslang_wording::kNoMatchingOverload);
    if (words == std::string::npos || words < 2 || log[words - 1] != '\'') return false;
    const size_t open = log.rfind('\'', words - 2);
    if (open == std::string::npos) return false;
    name = log.substr(open + 1, words - 2 - open);
    size_t lineStart = log.rfind('\n', open);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    const std::string prefix = textName + ":";
    const size_t at = log.find(prefix, lineStart);
    if (at == std::string::npos || at > open) return false;
    line = std::atoi(log.c_str() + at + prefix.size());
    return line > 0 && !name.empty() && isIdentStart(static_cast<unsigned char>(name[0]));
}

// Whether the text from `first` to `last` names a variable declared as a
// matrix of one row or one column (the declaration visible there) or calls
// one of our constructors of one.
bool mentionsUnitMatrix(const std::string& text, size_t first, size_t last,
                        const UnitMatrixDeclarations& declarations) {
    for (size_t at = first; at < last;) {
        if (!isIdentStart(static_cast<unsigned char>(text[at])) || (at > 0 && isIdentChar(text[at - 1]))) {
            ++at;
            continue;
        }
        const size_t end = std::min(identifierEnd(text, at), last);
        const std::string word = text.substr(at, end - at);
        // A member (`s.m`) is not the variable of that name.
        const bool member = at > 0 && text[at - 1] == '.';
        int rows = 0, columns = 0;
        if (isUnitMatrixConstructor(word + "(", rows, columns)) return true;
        const SourcePosition position = positionAt(text, at);
        UnitShape shape;
        if (!member && declarations.variableAt(word, position.line, position.column, shape)) return true;
        at = end;
    }
    return false;
}

// Wraps the arguments of the call whose name starts at `at`; false when
// nothing was wrapped.
bool wrapCall(std::string& text, size_t at, const std::string& name) {
    const size_t open = skipBlanks(text, at + name.size());
    if (open >= text.size() || text[open] != '(') return false;
    int depth = 0;
    size_t close = open;
    for (; close < text.size(); ++close) {
        if (text[close] == '(') ++depth;
        if (text[close] == ')' && --depth == 0) break;
        if (text[close] == ';') return false;
    }
    if (close >= text.size()) return false;
    const std::vector<Span> arguments = argumentSpans(text, open, close);
    // The type each position takes, where every overload of this count
    // agrees on it.
    std::map<size_t, std::string> types;
    bool any = false;
    for (const std::string& signature : declaredSignatures(text, name)) {
        const std::vector<std::string> declared = signatureTypes(signature);
        if (declared.size() != arguments.size()) continue;
        for (size_t i = 0; i < declared.size(); ++i) {
            if (any && types[i] != declared[i]) types[i] = "";
            if (!any) types[i] = declared[i];
        }
        any = true;
    }
    // The conversion each position needs: to such a matrix from anything, or
    // from a variable declared as one to a vector or a scalar.
    const UnitMatrixDeclarations declarations(text);
    // The text each argument is wrapped in, before and after it.
    std::map<size_t, std::pair<std::string, std::string>> conversions;
    for (size_t i = 0; i < arguments.size(); ++i) {
        int rows = 0, columns = 0;
        if (isUnitMatrixMarker(types[i], rows, columns)) {
            conversions[i] = {unitMatrixConstructorOfMarker(types[i]) + "((", "))"};
            continue;
        }
        bool scalar = false, vector = false;
        for (const std::string element : {"float", "half", "int", "uint", "bool"}) {
            scalar = scalar || types[i] == element;
            vector =
                vector || (types[i].size() == element.size() + 1 && types[i].compare(0, element.size(), element) == 0 &&
                           types[i].back() >= '2' && types[i].back() <= '4');
        }
        const size_t first = skipBlanks(text, arguments[i].begin);
        const size_t last = skipBlanksBackward(text, arguments[i].end);
        if ((!scalar && !vector) || first >= last) continue;
        // A variable declared as such a matrix, or an expression that holds
        // one (`m + 1`): the conversions also take vectors and scalars as
        // they are, so an expression of other values keeps its own.
        if (mentionsUnitMatrix(text, first, last, declarations))
            conversions[i] = {scalar ? "_fxToVector1(" : "_fxToVector(", ")"};
    }
    bool wrapped = false;
    for (size_t i = arguments.size(); i-- > 0;) {
        if (conversions.count(i) == 0) continue;
        const std::string& conversion = conversions[i].first;
        const std::string& closing = conversions[i].second;
        const std::string argument = text.substr(arguments[i].begin, arguments[i].end - arguments[i].begin);
        const size_t first = argument.find_first_not_of(" \t\r\n");
        if (first == std::string::npos || argument.compare(first, conversion.size(), conversion) == 0) continue;
        text.insert(arguments[i].end, closing);
        text.insert(arguments[i].begin + first, conversion);
        wrapped = true;
    }
    return wrapped;
}

// all() or any() of a variable declared as such a matrix whose element
// type has no form of that shape (bool1x2 runs as a bool2x2): its argument
// becomes the vector of its elements, which the vector forms take and the
// tree pass reads as the row or column.
bool wrapReduction(std::string& text, size_t at, const std::string& name, const UnitMatrixDeclarations& declarations,
                   bool boolOnly = false) {
    const size_t open = skipBlanks(text, at + name.size());
    if (open >= text.size() || text[open] != '(') return false;
    const size_t first = skipBlanks(text, open + 1);
    size_t last = identifierEnd(text, first);
    if (last == first) return false;
    UnitShape shape;
    const std::string word = text.substr(first, last - first);
    const size_t after = skipBlanks(text, last);
    if (after < text.size() && text[after] == '(') {
        // A constructor of ours spanning the whole argument.
        if (!isUnitMatrixConstructor(word + "(", shape.rows, shape.columns)) return false;
        int depth = 0;
        for (last = after; last < text.size(); ++last) {
            if (text[last] == '(') ++depth;
            if (text[last] == ')' && --depth == 0) break;
            if (text[last] == ';') return false;
        }
        if (last >= text.size()) return false;
        ++last;
    } else {
        const SourcePosition position = positionAt(text, first);
        if (!declarations.variableAt(word, position.line, position.column, shape)) return false;
    }
    if (skipBlanks(text, last) >= text.size() || text[skipBlanks(text, last)] != ')') return false;
    if (boolOnly &&
        (shape.constructor.empty() ? word.compare(0, 2, "_b") != 0 : shape.constructor.compare(0, 2, "_b") != 0))
        return false;
    const bool one = shape.rows == 1 && shape.columns == 1;
    text.insert(last, ")");
    text.insert(first, one ? "_fxToVector1(" : "_fxToVector(");
    return true;
}

} // namespace

bool rewriteUnitArguments(const std::string& log, const std::string& textName, std::string& text) {
    std::string name;
    int line = 0;
    if (!refusedCall(log, textName, name, line)) return false;
    size_t lineStart = 0;
    for (int l = 1; l < line; ++l) {
        lineStart = text.find('\n', lineStart);
        if (lineStart == std::string::npos) return false;
        ++lineStart;
    }
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    // glslang names the line, not the call: every call of that name there,
    // from the last so that the earlier offsets stay valid. Wrapping an
    // argument that is such a matrix already only copies it.
    // Our all() and any() are called by the library's names in the text.
    const bool reduction = name == "_fxAll" || name == "_fxAny";
    if (reduction) name = name == "_fxAll" ? "all" : "any";
    const std::vector<size_t> declarations = declarationNameOffsets(text, name);
    std::vector<size_t> calls;
    for (size_t at = text.find(name, lineStart); at != std::string::npos && at < lineEnd;
         at = text.find(name, at + name.size()))
        if ((at == 0 || !isIdentChar(text[at - 1])) && !isIdentChar(text[at + name.size()]) &&
            std::find(declarations.begin(), declarations.end(), at) == declarations.end())
            calls.push_back(at);
    bool wrapped = false;
    if (reduction) {
        const UnitMatrixDeclarations unitDeclarations(text);
        for (auto call = calls.rbegin(); call != calls.rend(); ++call)
            wrapped = wrapReduction(text, *call, name, unitDeclarations) || wrapped;
        return wrapped;
    }
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) wrapped = wrapCall(text, *call, name) || wrapped;
    return wrapped;
}

bool reduceBoolUnitArguments(std::string& text) {
    // Bool ones are declared with their marker names (`_B1x2__`).
    if (text.find("_B") == std::string::npos && text.find("_b") == std::string::npos) return false;
    std::vector<std::pair<size_t, std::string>> calls;
    for (const char* name : {"all", "any"})
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 3))
            if ((at == 0 || (!isIdentChar(text[at - 1]) && text[at - 1] != '.')) && !isIdentChar(text[at + 3]))
                calls.push_back({at, name});
    if (calls.empty()) return false;
    std::sort(calls.begin(), calls.end());
    const UnitMatrixDeclarations declarations(text);
    bool wrapped = false;
    // From the last, so that the earlier offsets and positions stay valid.
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        wrapped = wrapReduction(text, call->first, call->second, declarations, true) || wrapped;
    return wrapped;
}

} // namespace fx
