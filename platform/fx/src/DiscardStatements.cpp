#include "DiscardStatements.h"

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>

namespace fx {

namespace {

using namespace glslang;

class DiscardWrapper : public TIntermTraverser {
public:
    explicit DiscardWrapper(TIntermediate& intermediate)
        : TIntermTraverser(true, false, false), intermediate_(intermediate) {}

    bool visitAggregate(TVisit, TIntermAggregate* node) override {
        if (node->getOp() != EOpSequence) return true;
        TIntermSequence& sequence = node->getSequence();
        // The last statement of a block has nothing after it to lose.
        for (size_t i = 0; i + 1 < sequence.size(); ++i) {
            TIntermBranch* branch = sequence[i] ? sequence[i]->getAsBranchNode() : nullptr;
            if (branch == nullptr || branch->getFlowOp() != EOpKill) continue;
            const TSourceLoc& loc = branch->getLoc();
            TIntermNodePair code;
            code.node1 = branch;
            code.node2 = nullptr;
            sequence[i] = intermediate_.addSelection(intermediate_.addConstantUnion(true, loc), code, loc);
        }
        return true;
    }

private:
    TIntermediate& intermediate_;
};

} // namespace

void keepStatementsAfterDiscard(TIntermediate& intermediate) {
    TIntermNode* root = intermediate.getTreeRoot();
    if (root == nullptr) return;
    DiscardWrapper wrapper(intermediate);
    root->traverse(&wrapper);
}

} // namespace fx
