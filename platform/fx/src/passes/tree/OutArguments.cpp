#include "OutArguments.h"

#include "TreeQueries.h"

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>

#include <algorithm>
#include <map>

namespace fx {

namespace {

using namespace glslang;

// Whether `value` is a value the program wrote rather than a place: a
// constant, a call or constructor, or an operator's result. A variable seen
// through an index, member, swizzle or a conversion glslang put around it is
// a place.
bool isValueOnly(TIntermTyped* value) {
    while (value != nullptr) {
        if (value->getAsSymbolNode() != nullptr) return false;
        if (value->getAsConstantUnion() != nullptr || value->getAsAggregate() != nullptr) return true;
        if (TIntermUnary* unary = value->getAsUnaryNode()) {
            const TOperator op = unary->getOp();
            if (op < EOpConvInt8ToBool || op > EOpConvUvec2ToAccStruct) return true;
            value = unary->getOperand();
            continue;
        }
        TIntermBinary* binary = value->getAsBinaryNode();
        if (binary == nullptr) return false;
        switch (binary->getOp()) {
        case EOpIndexDirect:
        case EOpIndexIndirect:
        case EOpIndexDirectStruct:
        case EOpVectorSwizzle:
        case EOpMatrixSwizzle: value = binary->getLeft(); continue;
        default: return true;
        }
    }
    return false;
}

class OutArguments : public TIntermTraverser {
public:
    OutArguments(const std::string& textName, bool cgWords) : textName_(textName), cgWords_(cgWords) {}

    // Every function's written parameters, before any call is looked at.
    void learnFunctions(TIntermNode* root) { writtenParameters_ = writtenParameters(root); }

    bool visitAggregate(TVisit, TIntermAggregate* node) override {
        if (node->getOp() != EOpFunctionCall) return true;
        auto callee = writtenParameters_.find(node->getName());
        if (callee == writtenParameters_.end()) return true;
        const TIntermSequence& arguments = node->getSequence();
        for (size_t i = 0; i < arguments.size() && i < callee->second.size(); ++i) {
            TIntermTyped* argument = arguments[i] ? arguments[i]->getAsTyped() : nullptr;
            if (callee->second[i] && argument != nullptr && isValueOnly(argument)) report(node, argument);
        }
        return true;
    }

    std::vector<TreeFault> faults;

private:
    void report(TIntermAggregate* call, TIntermTyped* argument) {
        const TSourceLoc& loc = call->getLoc();
        if (loc.name == nullptr || *loc.name != textName_.c_str() || loc.line <= 0) return;
        for (const TreeFault& fault : faults)
            if (fault.line == loc.line) return;
        // glslang places an operator at its sign; the message points at the
        // start of the argument when it stands on the call's line.
        int column = loc.column;
        bool onLine = false;
        for (TIntermTyped* left = argument; left != nullptr;) {
            if (left->getLoc().line == loc.line && left->getLoc().column > 0) {
                column = onLine ? std::min(column, left->getLoc().column) : left->getLoc().column;
                onLine = true;
            }
            TIntermBinary* binary = left->getAsBinaryNode();
            left = binary ? binary->getLeft() : nullptr;
        }
        std::string name = call->getName().c_str();
        name = name.substr(0, name.find('('));
        faults.push_back({loc.line,
                          cgWords_ ? "argument of \"" + name + "\" for an out parameter is not an l-value"
                                   : "'" + name + "': out parameters require l-value arguments",
                          column});
    }

    const std::string& textName_;
    bool cgWords_;
    std::map<TString, std::vector<bool>> writtenParameters_;
};

} // namespace

std::vector<TreeFault> findValuesPassedToOutParameters(TIntermediate& intermediate, const std::string& textName,
                                                       bool cgWords) {
    TIntermNode* root = intermediate.getTreeRoot();
    if (root == nullptr) return {};
    OutArguments finder(textName, cgWords);
    finder.learnFunctions(root);
    root->traverse(&finder);
    return finder.faults;
}

} // namespace fx
