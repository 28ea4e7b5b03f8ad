#include "ImplicitTruncations.h"

#include "TextScan.h"
#include "UnitMatrixTypes.h"

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace fx {

namespace {

using namespace glslang;

bool fewerComponents(const TType& to, const TType& from) {
    if (to.isStruct() || from.isStruct() || to.isArray() || from.isArray()) return false;
    if (from.isScalarOrVec1()) return false;
    if (to.isScalarOrVec1()) return true;
    if (from.isVector() && to.isVector()) return to.getVectorSize() < from.getVectorSize();
    if (from.isMatrix() && to.isMatrix())
        return to.getMatrixCols() <= from.getMatrixCols() && to.getMatrixRows() <= from.getMatrixRows() &&
               (to.getMatrixCols() < from.getMatrixCols() || to.getMatrixRows() < from.getMatrixRows());
    return false;
}

// The type as the source spells it (`half` reads as float here).
std::string typeName(const TType& type) {
    std::string name;
    switch (type.getBasicType()) {
    case EbtInt: name = "int"; break;
    case EbtUint: name = "uint"; break;
    case EbtBool: name = "bool"; break;
    default: name = "float"; break;
    }
    if (type.isMatrix())
        return name + std::to_string(type.getMatrixRows()) + "x" + std::to_string(type.getMatrixCols());
    if (type.isVector()) return name + std::to_string(type.getVectorSize());
    return name;
}

// Line `line` (1-based) of `text`; empty when there is none.
std::string lineOf(const std::string& text, int line) {
    size_t start = 0;
    for (int at = 1; at < line; ++at) {
        start = text.find('\n', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    const size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Whether the value starting at `column` of `line` follows a cast
// (`(float3)v`, `(float2x2)(m + 1)`): glslang builds an explicit cast as it
// builds the implicit conversion, at the same place.
bool followsCast(const std::string& line, int column) {
    size_t at = column > 0 ? static_cast<size_t>(column - 1) : 0;
    if (at > line.size()) return false;
    while (at > 0 && (std::isspace(static_cast<unsigned char>(line[at - 1])) || line[at - 1] == '(')) --at;
    if (at == 0 || line[at - 1] != ')') return false;
    const size_t close = at - 1;
    const size_t open = line.rfind('(', close);
    if (open == std::string::npos) return false;
    const size_t first = line.find_first_not_of(" \t", open + 1);
    const size_t last = line.find_last_not_of(" \t", close - 1);
    if (first == std::string::npos || last == std::string::npos || first > last) return false;
    for (size_t i = first; i <= last; ++i)
        if (!isIdentChar(line[i])) return false;
    return !std::isdigit(static_cast<unsigned char>(line[first]));
}

// Whether the text declares or casts to a matrix of one row or one column,
// which glslang sees padded to a larger one.
bool namesUnitMatrices(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        if (!isIdentChar(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && isIdentChar(text[end])) ++end;
        int rows = 0, columns = 0;
        if (isUnitMatrixMarker(text.substr(at, end - at), rows, columns)) return true;
        at = end;
    }
    return false;
}

// A call of the functions the compiler puts in place of what the program
// wrote: their values are the compiler's, not the program's.
bool isCompilerCall(TIntermTyped* value) {
    TIntermAggregate* call = value->getAsAggregate();
    return call != nullptr && call->getOp() == EOpFunctionCall && call->getName().compare(0, 3, "_fx") == 0;
}

// A product of a vector and a matrix (glslang's, or the preamble's mul()
// of int and uint ones): with a matrix of one row or one column it is one
// value in HLSL, a vector of two (the padded size) here.
bool isVectorMatrixProduct(TIntermTyped* value) {
    if (!value->getType().isVector() || value->getVectorSize() != 2) return false;
    if (TIntermBinary* binary = value->getAsBinaryNode())
        return binary->getOp() == EOpMatrixTimesVector || binary->getOp() == EOpVectorTimesMatrix;
    TIntermAggregate* call = value->getAsAggregate();
    if (call == nullptr || call->getOp() != EOpFunctionCall || call->getName().compare(0, 4, "mul(") != 0) return false;
    for (TIntermNode* argument : call->getSequence())
        if (argument->getAsTyped() != nullptr && argument->getAsTyped()->getType().isMatrix()) return true;
    return false;
}

class Truncations : public TIntermTraverser {
public:
    Truncations(const std::string& text, const std::string& textName, bool cgWords)
        : text_(text), textName_(textName), cgWords_(cgWords), paddedMatrices_(namesUnitMatrices(text)) {}

    bool visitAggregate(TVisit, TIntermAggregate* node) override {
        if (!node->isConstructor() || node->getSequence().size() != 1) return true;
        TIntermTyped* value = node->getSequence()[0] ? node->getSequence()[0]->getAsTyped() : nullptr;
        if (value == nullptr || !fewerComponents(node->getType(), value->getType()) || isCompilerCall(value))
            return true;
        // A matrix of one row or one column runs padded: what looks like a
        // smaller matrix, a vector or a scalar taken from a larger matrix may
        // be none, so matrices are not judged in such a program.
        if (paddedMatrices_ && (value->getType().isMatrix() || isVectorMatrixProduct(value))) return true;
        const TSourceLoc& at = node->getLoc();
        const TSourceLoc& valueAt = value->getLoc();
        if (at.line != valueAt.line || at.column != valueAt.column || at.name == nullptr ||
            *at.name != textName_.c_str() || at.line <= 0)
            return true;
        for (const TreeFault& place : places)
            if (place.line == at.line) return true;
        // glslang places a swizzle or an index at its operator; the message
        // points at the start of the value (`g_testVector` of
        // `g_testVector.yzw`) when that stands on the same line.
        int column = at.column;
        for (TIntermTyped* left = value; left != nullptr;) {
            if (left->getLoc().line == at.line && left->getLoc().column > 0)
                column = std::min(column, left->getLoc().column);
            TIntermBinary* binary = left->getAsBinaryNode();
            left = binary ? binary->getLeft() : nullptr;
        }
        if (followsCast(lineOf(text_, at.line), column)) return true;
        places.push_back({at.line,
                          cgWords_ ? "implicit cast from \"" + typeName(value->getType()) + "\" to \"" +
                                         typeName(node->getType()) + "\""
                                   : "implicit truncation of vector type",
                          column});
        return true;
    }

    std::vector<TreeFault> places;

private:
    const std::string& text_;
    const std::string& textName_;
    bool cgWords_;
    bool paddedMatrices_;
};

} // namespace

std::vector<TreeFault> findImplicitTruncations(TIntermediate& intermediate, const std::string& text,
                                               const std::string& textName, bool cgWords) {
    TIntermNode* root = intermediate.getTreeRoot();
    if (root == nullptr) return {};
    Truncations finder(text, textName, cgWords);
    root->traverse(&finder);
    for (TreeFault& place : finder.places) {
        place.warning = true;
        place.d3dCode = "X3206";
        place.cgCode = "C7011";
    }
    return finder.places;
}

} // namespace fx
