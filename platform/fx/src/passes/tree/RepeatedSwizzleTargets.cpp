#include "RepeatedSwizzleTargets.h"

#include "TreeQueries.h"

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>

#include <map>
#include <vector>

namespace fx {

namespace {

using namespace glslang;

// A swizzle names a component twice: a vector swizzle lists component
// indices, a matrix swizzle pairs of row and column.
bool repeatsComponent(TIntermBinary* swizzle) {
    TIntermAggregate* selectors = swizzle->getRight() ? swizzle->getRight()->getAsAggregate() : nullptr;
    if (selectors == nullptr) return false;
    const size_t width = swizzle->getOp() == EOpMatrixSwizzle ? 2 : 1;
    std::vector<std::vector<int>> seen;
    const TIntermSequence& sequence = selectors->getSequence();
    for (size_t i = 0; i + width <= sequence.size(); i += width) {
        std::vector<int> component;
        for (size_t k = 0; k < width; ++k) {
            TIntermConstantUnion* index = sequence[i + k] ? sequence[i + k]->getAsConstantUnion() : nullptr;
            if (index == nullptr) return false;
            component.push_back(index->getConstArray()[0].getIConst());
        }
        for (const std::vector<int>& earlier : seen)
            if (earlier == component) return true;
        seen.push_back(component);
    }
    return false;
}

// The target written through: a swizzle anywhere on the way from the
// written expression down to its variable (`v.xx`, `s.v.xx`, `a[i].xx`).
bool targetRepeatsComponent(TIntermTyped* target) {
    while (TIntermBinary* binary = target ? target->getAsBinaryNode() : nullptr) {
        if ((binary->getOp() == EOpVectorSwizzle || binary->getOp() == EOpMatrixSwizzle) && repeatsComponent(binary))
            return true;
        if (binary->getOp() != EOpVectorSwizzle && binary->getOp() != EOpMatrixSwizzle &&
            binary->getOp() != EOpIndexDirect && binary->getOp() != EOpIndexIndirect &&
            binary->getOp() != EOpIndexDirectStruct)
            return false;
        target = binary->getLeft();
    }
    return false;
}

class RepeatedTargets : public TIntermTraverser {
public:
    explicit RepeatedTargets(const std::string& textName) : TIntermTraverser(true, false, false), textName_(textName) {}

    bool visitBinary(TVisit, TIntermBinary* node) override {
        if (node->getOp() >= EOpAssign && node->getOp() <= EOpRightShiftAssign &&
            targetRepeatsComponent(node->getLeft()))
            report(node->getLoc(), node->getLeft());
        return true;
    }
    // A call writes its out and inout arguments.
    bool visitAggregate(TVisit, TIntermAggregate* node) override {
        if (node->getOp() != EOpFunctionCall) return true;
        auto callee = writtenParameters_.find(node->getName());
        if (callee == writtenParameters_.end()) return true;
        const TIntermSequence& arguments = node->getSequence();
        for (size_t i = 0; i < arguments.size() && i < callee->second.size(); ++i)
            if (callee->second[i] && arguments[i] && targetRepeatsComponent(arguments[i]->getAsTyped()))
                report(node->getLoc(), arguments[i]->getAsTyped());
        return true;
    }

    // Functions are defined before the calls are checked (see findRepeatedTargets).
    void learnFunctions(TIntermNode* root) { writtenParameters_ = writtenParameters(root); }

    bool visitUnary(TVisit, TIntermUnary* node) override {
        const TOperator op = node->getOp();
        if ((op == EOpPostIncrement || op == EOpPostDecrement || op == EOpPreIncrement || op == EOpPreDecrement) &&
            targetRepeatsComponent(node->getOperand()))
            report(node->getLoc(), node->getOperand());
        return true;
    }

    std::vector<TreeFault> faults;

private:
    // At the line of the write, and at the column of the variable written
    // through when it stands on that line.
    void report(const TSourceLoc& loc, TIntermTyped* target) {
        const int line = loc.name != nullptr && *loc.name == textName_.c_str() ? loc.line : 0;
        for (const TreeFault& fault : faults)
            if (fault.line == line) return;
        while (TIntermBinary* binary = target ? target->getAsBinaryNode() : nullptr) target = binary->getLeft();
        const int column = target && target->getLoc().line == line ? target->getLoc().column : 0;
        faults.push_back({line,
                          "l-value specifies a component more than once; a swizzle that is written must name "
                          "each component at most once",
                          column});
    }

    const std::string& textName_;
    std::map<TString, std::vector<bool>> writtenParameters_;
};

} // namespace

std::vector<TreeFault> findRepeatedTargets(TIntermediate& intermediate, const std::string& textName) {
    TIntermNode* root = intermediate.getTreeRoot();
    if (root == nullptr) return {};
    RepeatedTargets finder(textName);
    finder.learnFunctions(root);
    root->traverse(&finder);
    return finder.faults;
}

} // namespace fx
