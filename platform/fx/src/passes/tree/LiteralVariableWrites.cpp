#include "LiteralVariableWrites.h"

#include "TreeQueries.h"

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>

#include <map>
#include <vector>

namespace fx {

namespace {

using namespace glslang;

bool isAssignment(TOperator op) {
    switch (op) {
    case EOpAssign:
    case EOpAddAssign:
    case EOpSubAssign:
    case EOpMulAssign:
    case EOpVectorTimesMatrixAssign:
    case EOpVectorTimesScalarAssign:
    case EOpMatrixTimesScalarAssign:
    case EOpMatrixTimesMatrixAssign:
    case EOpDivAssign:
    case EOpModAssign:
    case EOpAndAssign:
    case EOpInclusiveOrAssign:
    case EOpExclusiveOrAssign:
    case EOpLeftShiftAssign:
    case EOpRightShiftAssign: return true;
    default: return false;
    }
}

bool isStep(TOperator op) {
    return op == EOpPostIncrement || op == EOpPostDecrement || op == EOpPreIncrement || op == EOpPreDecrement;
}

class Stores : public TIntermTraverser {
public:
    explicit Stores(const std::set<std::string>& names) : names_(names) {}

    void learnFunctions(TIntermNode* root) { writtenParameters_ = writtenParameters(root); }

    bool visitBinary(TVisit, TIntermBinary* node) override {
        if (isAssignment(node->getOp())) note(node->getLeft());
        return !found;
    }

    bool visitUnary(TVisit, TIntermUnary* node) override {
        if (isStep(node->getOp())) note(node->getOperand());
        return !found;
    }

    bool visitAggregate(TVisit, TIntermAggregate* node) override {
        const TIntermSequence& arguments = node->getSequence();
        if ((node->getOp() == EOpModf || node->getOp() == EOpFrexp) && arguments.size() > 1)
            note(arguments[1]->getAsTyped());
        if (node->getOp() == EOpFunctionCall) {
            auto callee = writtenParameters_.find(node->getName());
            if (callee != writtenParameters_.end())
                for (size_t i = 0; i < arguments.size() && i < callee->second.size(); ++i)
                    if (callee->second[i] && arguments[i] != nullptr) note(arguments[i]->getAsTyped());
        }
        return !found;
    }

    bool found = false;

private:
    // The variable an lvalue expression stores to, through its indices,
    // members and swizzles.
    void note(TIntermTyped* place) {
        while (place != nullptr) {
            if (TIntermSymbol* symbol = place->getAsSymbolNode()) {
                found = found || names_.count(symbol->getName().c_str()) != 0;
                return;
            }
            TIntermBinary* binary = place->getAsBinaryNode();
            if (binary == nullptr) {
                TIntermUnary* unary = place->getAsUnaryNode();
                place = unary ? unary->getOperand() : nullptr;
                continue;
            }
            place = binary->getLeft();
        }
    }

    const std::set<std::string>& names_;
    std::map<TString, std::vector<bool>> writtenParameters_;
};

} // namespace

bool storesToAnyOf(TIntermediate& intermediate, const std::set<std::string>& names) {
    TIntermNode* root = intermediate.getTreeRoot();
    if (root == nullptr || names.empty()) return false;
    Stores stores(names);
    stores.learnFunctions(root);
    // Function bodies only: the variables' own initialisers are stores too.
    if (TIntermAggregate* top = root->getAsAggregate())
        for (TIntermNode* child : top->getSequence()) {
            TIntermAggregate* function = child ? child->getAsAggregate() : nullptr;
            if (function != nullptr && function->getOp() == EOpFunction) function->traverse(&stores);
        }
    return stores.found;
}

} // namespace fx
