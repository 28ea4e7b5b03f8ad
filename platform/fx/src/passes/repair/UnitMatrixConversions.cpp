#include "UnitMatrixConversions.h"

#include "GlslangWording.h"
#include "ParseStop.h"
#include "TextScan.h"
#include "UnitMatrixArguments.h"
#include "UnitMatrixDeclarations.h"
#include "UnitMatrixTypes.h"

#include <cctype>
#include <cstdlib>

namespace fx {

namespace {

bool isAssignmentAt(const std::string& text, size_t at) {
    if (text[at] != '=') return false;
    if (at + 1 < text.size() && text[at + 1] == '=') return false;
    if (at == 0) return true;
    const char before = text[at - 1];
    return std::string("=!<>+-*/%&|^").find(before) == std::string::npos;
}

// The start of the expression that ends at `stop`: after the assignment's
// `=` or the `return`, with nothing but a balanced expression between.
// `target` gets the position of what is assigned to (npos for a return).
bool expressionStart(const std::string& text, size_t stop, size_t& start, size_t& target, bool& isReturn) {
    int depth = 0;
    for (size_t at = stop; at-- > 0;) {
        const char c = text[at];
        if (c == ')' || c == ']')
            ++depth;
        else if (c == '(' || c == '[') {
            if (--depth < 0) return false;
        } else if (depth == 0 && (c == ';' || c == '{' || c == '}' || c == ',')) {
            return false;
        } else if (depth == 0 && isAssignmentAt(text, at)) {
            start = at + 1;
            size_t name = at;
            while (name > 0 && std::isspace(static_cast<unsigned char>(text[name - 1]))) --name;
            size_t nameStart = name;
            while (nameStart > 0 && isIdentChar(text[nameStart - 1])) --nameStart;
            if (nameStart == name) return false; // an element or member: not handled here
            target = nameStart;
            isReturn = false;
            return true;
        } else if (depth == 0 && isIdentChar(c) && (at == 0 || !isIdentChar(text[at - 1]))) {
            size_t end = at;
            while (end < text.size() && isIdentChar(text[end])) ++end;
            if (text.compare(at, end - at, "return") == 0) {
                start = end;
                target = std::string::npos;
                isReturn = true;
                return true;
            }
        }
    }
    return false;
}

// The word ending just before `at` (spaces skipped).
std::string wordBefore(const std::string& text, size_t at) {
    while (at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]))) --at;
    size_t start = at;
    while (start > 0 && isIdentChar(text[start - 1])) --start;
    return text.substr(start, at - start);
}

// The offset of the parameter list of the function whose body holds `at`
// (struct bodies hold no statements, so the outermost block is the
// function's); npos when there is none.
size_t enclosingParameterList(const std::string& text, size_t at) {
    int depth = 0;
    size_t body = std::string::npos;
    for (size_t i = at; i-- > 0;) {
        if (text[i] == '}') {
            ++depth;
        } else if (text[i] == '{') {
            // Each block holding `at`, out to the function's body.
            if (depth == 0)
                body = i;
            else
                --depth;
        }
    }
    if (body == std::string::npos) return std::string::npos;
    // Back over `: SEMANTIC` and the parameter list.
    size_t close = text.rfind(')', body);
    if (close == std::string::npos) return std::string::npos;
    int parens = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (text[i] == ')')
            ++parens;
        else if (text[i] == '(' && --parens == 0)
            return i;
    }
    return std::string::npos;
}

std::string enclosingFunction(const std::string& text, size_t at) {
    const size_t parameters = enclosingParameterList(text, at);
    return parameters == std::string::npos ? std::string() : wordBefore(text, parameters);
}

// Whether the function whose body holds `at` returns a one-component vector.
bool returnsOneComponent(const std::string& text, size_t at) {
    size_t name = enclosingParameterList(text, at);
    if (name == std::string::npos) return false;
    while (name > 0 && std::isspace(static_cast<unsigned char>(text[name - 1]))) --name;
    while (name > 0 && isIdentChar(text[name - 1])) --name;
    const std::string type = wordBefore(text, name);
    for (const char* one : {"float1", "half1", "fixed1", "double1"})
        if (type == one) return true;
    return false;
}

} // namespace

bool rewriteUnitConversion(const std::string& log, const std::string& textName, std::string& text) {
    if (rewriteUnitArguments(log, textName, text)) return true;
    if (log.find(glslang_wording::kCannotConvert) == std::string::npos &&
        log.find(glslang_wording::kCannotAssign) == std::string::npos &&
        log.find(glslang_wording::kNotReturnType) == std::string::npos)
        return false;
    size_t stop = 0;
    if (!parseStopOffset(log, textName, text, stop)) return false;
    size_t start = 0, target = 0;
    bool isReturn = false;
    if (!expressionStart(text, stop, start, target, isReturn)) return false;
    if (text.compare(start, stop - start, std::string(stop - start, ' ')) == 0) return false;
    const UnitMatrixDeclarations declarations(text);
    UnitShape shape;
    bool toUnit = false;
    bool toOneComponent = false;
    if (isReturn) {
        toUnit = declarations.functionReturn(enclosingFunction(text, start), shape);
        toOneComponent = !toUnit && returnsOneComponent(text, start);
    } else {
        // `T name = ...` names the type; a plain assignment, the declaration
        // the name is seen under there.
        const std::string declaredType = wordBefore(text, target);
        const std::string name = wordBefore(text, start - 1);
        toUnit = isUnitMatrixMarker(declaredType, shape.rows, shape.columns);
        if (toUnit) shape.constructor = unitMatrixConstructorOfMarker(declaredType);
        if (!toUnit) {
            int nameLine = 1;
            size_t lineStart = 0;
            for (size_t i = 0; i < target; ++i)
                if (text[i] == '\n') {
                    ++nameLine;
                    lineStart = i + 1;
                }
            toUnit = declarations.variableAt(name, nameLine, static_cast<int>(target - lineStart) + 1, shape);
        }
    }
    // Where glslang names the two types, one of them is a vector and the
    // other a matrix that may be padded; any other refusal stands as it is.
    const size_t from = log.find(glslang_wording::kCannotConvert);
    if (from != std::string::npos) {
        const size_t lineEnd = log.find('\n', from);
        const std::string types = log.substr(from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
        const size_t to = types.find(glslang_wording::kConversionTypes);
        if (to == std::string::npos) return false;
        const bool fromVector = types.substr(0, to).find(glslang_wording::kVectorType) != std::string::npos;
        const bool toVector = types.find(glslang_wording::kVectorType, to) != std::string::npos;
        const bool fromMatrix = types.substr(0, to).find(glslang_wording::kMatrixType) != std::string::npos;
        const bool toMatrix = types.find(glslang_wording::kMatrixType, to) != std::string::npos;
        if (toUnit ? !(fromVector && toMatrix) : !(fromMatrix && toVector)) return false;
        const size_t vector = types.find(glslang_wording::kVectorType, to);
        toOneComponent = vector != std::string::npos && vector >= 2 && types.compare(vector - 2, 2, " 1") == 0;
    }
    const std::string expression = text.substr(start, stop - start);
    // Converted once already, and refused still: the conversion is not one
    // of these. Our constructor's argument is in two brackets, which the
    // program's own would not need.
    const std::string constructor =
        shape.constructor.empty() ? unitMatrixConstructorName(shape.rows, shape.columns) : shape.constructor;
    const std::string conversion = toUnit           ? constructor + "(("
                                   : toOneComponent ? std::string("_fxToVector1(")
                                                    : std::string("_fxToVector(");
    const size_t first = expression.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || expression.compare(first, conversion.size(), conversion) == 0) return false;
    const std::string wrapped = " " + conversion + expression + (toUnit ? "))" : ")");
    text = text.substr(0, start) + wrapped + text.substr(stop);
    return true;
}

std::string unitConversionFunctions() {
    std::string text;
    // A row runs as glslang's first column, a column as the first column of
    // the transpose; 2x2 stands for both, and the tree pass picks by shape.
    // A one-component vector takes the first element, whatever the shape,
    // as HLSL truncates; the padding is never read.
    // glslang converts no matrix to another element type in a call: each
    // element type has its own. A vector or a scalar given to them is
    // itself: an argument holding such a matrix in an expression (`m + 1`)
    // is wrapped before glslang says what the expression gives.
    for (const std::string element : {"float", "int", "uint", "bool"}) {
        text += element + " _fxToVector1(" + element + " x) { return x; }\n";
        for (int n = 2; n <= 4; ++n)
            text += element + std::to_string(n) + " _fxToVector(" + element + std::to_string(n) + " v) { return v; }\n";
        for (const char* padded : {"2x2", "2x3", "2x4", "3x2", "4x2"})
            text += element + " _fxToVector1(" + element + padded + " m) { return m[0][0]; }\n";
        for (int n = 2; n <= 4; ++n) {
            const std::string vector = element + std::to_string(n);
            text += vector + " _fxToVector(" + element + "2x" + std::to_string(n) + " m) { return m[0]; }\n";
            if (n > 2)
                text += vector + " _fxToVector(" + element + std::to_string(n) + "x2 m) { return transpose(m)[0]; }\n";
        }
    }
    return text;
}

} // namespace fx
