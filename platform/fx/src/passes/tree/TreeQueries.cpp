/*
 * Answers questions the tree passes ask of glslang's intermediate tree: whether an expression may
 * be evaluated twice, which parameters of each defined function a call writes back, which
 * operators compare, what arithmetic a compound assignment applies, and which functions a call
 * graph reaches from an entry. The functions keep no shared state and may be called in any order.
 */
#include "TreeQueries.h"

#include <vector>

namespace fx {

using namespace glslang;

// Each prefix ends with its opening parenthesis, so a longer name such as "_fxKeeper(" does not
// match; a name shorter than the prefix compares unequal and gives false.
bool isPreambleIdentity(const std::string& mangledName) {
    return mangledName.compare(0, 10, "_fxFactor(") == 0 || mangledName.compare(0, 8, "_fxKeep(") == 0;
}

std::map<TString, std::vector<bool>> writtenParameters(TIntermNode* root) {
    std::map<TString, std::vector<bool>> functions;
    // Only the root's direct children are read, so only top-level function definitions count; a
    // null or non-aggregate root gives an empty map.
    TIntermAggregate* top = root ? root->getAsAggregate() : nullptr;
    if (top == nullptr) return functions;
    for (TIntermNode* child : top->getSequence()) {
        TIntermAggregate* function = child ? child->getAsAggregate() : nullptr;
        if (function == nullptr || function->getOp() != EOpFunction || function->getSequence().empty()) continue;
        // The first child of an EOpFunction node is its parameter list.
        TIntermAggregate* parameters = function->getSequence()[0]->getAsAggregate();
        std::vector<bool>& written = functions[function->getName()];
        // A second definition under the same mangled name replaces the first's flags instead of
        // appending to them.
        written.clear();
        if (parameters == nullptr) continue;
        for (TIntermNode* parameter : parameters->getSequence()) {
            TIntermTyped* typed = parameter ? parameter->getAsTyped() : nullptr;
            // A parameter that is not typed counts as not written but still takes its slot, so
            // index i stays parameter i.
            const TStorageQualifier storage = typed ? typed->getQualifier().storage : EvqTemporary;
            written.push_back(storage == EvqOut || storage == EvqInOut);
        }
    }
    return functions;
}

bool isPure(TIntermNode* node) {
    // Null counts as impure, so a missing operand makes its whole expression impure.
    if (node == nullptr) return false;
    if (node->getAsSymbolNode() || node->getAsConstantUnion()) return true;
    if (TIntermBinary* binary = node->getAsBinaryNode())
        return !binary->modifiesState() && isPure(binary->getLeft()) && isPure(binary->getRight());
    if (TIntermUnary* unary = node->getAsUnaryNode()) return !unary->modifiesState() && isPure(unary->getOperand());
    if (TIntermAggregate* aggregate = node->getAsAggregate()) {
        // Swizzle selectors and constructors; never a call, which may write,
        // but for the identities the preamble routes values through
        // (_fxFactor for mul(), _fxKeep for constant comparisons).
        if (aggregate->getOp() == EOpFunctionCall && !isPreambleIdentity(aggregate->getName().c_str())) return false;
        if (aggregate->modifiesState()) return false;
        for (TIntermNode* child : aggregate->getSequence())
            if (!isPure(child)) return false;
        return true;
    }
    // Any other node kind (a selection, loop or branch) counts as impure.
    return false;
}

bool isComparison(TOperator op) {
    switch (op) {
    case EOpEqual:
    case EOpNotEqual:
    case EOpVectorEqual:
    case EOpVectorNotEqual:
    case EOpLessThan:
    case EOpGreaterThan:
    case EOpLessThanEqual:
    case EOpGreaterThanEqual: return true;
    default: return false;
    }
}

TOperator arithmeticOf(TOperator op) {
    switch (op) {
    case EOpAddAssign: return EOpAdd;
    case EOpSubAssign: return EOpSub;
    // Never a product: mul() has no compound form.
    case EOpMulAssign:
    case EOpMatrixTimesMatrixAssign:
    case EOpMatrixTimesScalarAssign:
    case EOpVectorTimesScalarAssign: return EOpMul;
    case EOpDivAssign: return EOpDiv;
    case EOpModAssign: return EOpMod;
    default: return EOpNull;
    }
}

std::set<std::string> reachedFunctions(const std::map<std::string, std::set<std::string>>& callsByCaller,
                                       const std::string& entry) {
    std::set<std::string> reached = {entry};
    std::vector<std::string> pending = {entry};
    while (!pending.empty()) {
        const std::string function = pending.back();
        pending.pop_back();
        const auto calls = callsByCaller.find(function);
        if (calls == callsByCaller.end()) continue;
        for (const std::string& callee : calls->second)
            if (reached.insert(callee).second) pending.push_back(callee);
    }
    return reached;
}

} // namespace fx
