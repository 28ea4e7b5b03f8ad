#include "VerdictRecording.h"

#include "TreeQueries.h"
#include "VerdictTexts.h"

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>

#include <map>
#include <set>
#include <vector>

namespace fx {

const char* const kVerdictRecordName = "_fxVerdictRecord";

namespace {

using namespace glslang;

// Beyond this many words a condition records only which return ended the
// function: the array is zeroed for every invocation.
constexpr int kMaxRecordWords = 1024;

// Ids of our own symbols, far above any glslang hands out.
constexpr long long kFirstSymbolId = 1LL << 60;

bool isPrintable(const TType& type) {
    if (type.isArray() || type.isStruct() || type.isReference()) return false;
    switch (type.getBasicType()) {
    case EbtFloat:
    case EbtInt:
    case EbtUint:
    case EbtBool: break;
    default: return false;
    }
    if (type.isMatrix()) return type.getMatrixCols() <= 4 && type.getMatrixRows() <= 4;
    return type.getVectorSize() >= 1 && type.getVectorSize() <= 4;
}

bool isScalarBool(const TType& type) { return type.getBasicType() == EbtBool && type.isScalar() && !type.isArray(); }

// The names of the variables that stand for the program's float literals
// (they are read as the literals they hold).
using LiteralNames = std::set<std::string>;

// A value the program wrote as constants: literals, constants, and
// operators, constructors and library calls of them.
bool isConstant(TIntermTyped* node, const LiteralNames& literals) {
    if (node == nullptr) return false;
    if (node->getAsConstantUnion() != nullptr || node->getType().getQualifier().storage == EvqConst) return true;
    if (TIntermSymbol* symbol = node->getAsSymbolNode()) return literals.count(symbol->getName().c_str()) != 0;
    if (TIntermUnary* unary = node->getAsUnaryNode()) return isConstant(unary->getOperand(), literals);
    if (TIntermBinary* binary = node->getAsBinaryNode())
        return isConstant(binary->getLeft(), literals) && isConstant(binary->getRight(), literals);
    if (TIntermAggregate* aggregate = node->getAsAggregate()) {
        // _fxKeep() hands back its constant argument (ConstantComparisons.h).
        const bool kept = aggregate->getOp() == EOpFunctionCall && aggregate->getName().compare(0, 8, "_fxKeep(") == 0;
        if ((aggregate->getOp() == EOpFunctionCall && !kept) || aggregate->getSequence().empty()) return false;
        for (TIntermNode* child : aggregate->getSequence())
            if (!isConstant(child ? child->getAsTyped() : nullptr, literals)) return false;
        return true;
    }
    return false;
}

RecordedScalar scalarOf(TBasicType type) {
    switch (type) {
    case EbtInt: return RecordedScalar::Int;
    case EbtUint: return RecordedScalar::UInt;
    case EbtBool: return RecordedScalar::Bool;
    default: return RecordedScalar::Float;
    }
}

// A call of one of the program's functions or of a library function.
bool isCall(TOperator op) {
    if (op == EOpFunctionCall) return true;
    if (op == EOpNull || op == EOpSequence || op == EOpComma || op == EOpFunction || op == EOpParameters) return false;
    return !(op > EOpConstructGuardStart && op < EOpConstructGuardEnd);
}

int elementCount(const TType& type) {
    return type.isMatrix() ? type.getMatrixCols() * type.getMatrixRows() : type.getVectorSize();
}

// Local variables, parameters and static globals a condition names.
class NamedVariables : public TIntermTraverser {
public:
    explicit NamedVariables(const LiteralNames& literals) : literals_(literals) {}

    void visitSymbol(TIntermSymbol* symbol) override {
        const TStorageQualifier storage = symbol->getType().getQualifier().storage;
        const bool variable = storage == EvqTemporary || storage == EvqGlobal || storage == EvqIn ||
                              storage == EvqOut || storage == EvqInOut || storage == EvqConstReadOnly;
        if (!variable || symbol->getId() >= kFirstSymbolId || !isPrintable(symbol->getType())) return;
        const std::string name = symbol->getName().c_str();
        if (name.empty() || name.compare(0, 3, "_fx") == 0 || literals_.count(name) != 0 || !seen_.insert(name).second)
            return;
        found.push_back(symbol);
    }
    std::vector<TIntermSymbol*> found;

private:
    const LiteralNames& literals_;
    std::set<std::string> seen_;
};

class Recorder {
public:
    Recorder(TIntermediate& intermediate, const std::string& text, const std::vector<SourceLocation>& origins,
             const LiteralNames& literals)
        : intermediate_(intermediate), text_(text), origins_(origins), literals_(literals) {}

    void instrument(TIntermAggregate& function, VerdictLayout& layout) {
        layout_ = &layout;
        for (TIntermNode* child : function.getSequence()) {
            TIntermAggregate* part = child ? child->getAsAggregate() : nullptr;
            if (part && part->getOp() != EOpParameters) walk(part, nullptr, false);
        }
        layout.words = nextWord_;
        TType arrayType(EbtUint, EvqGlobal);
        TArraySizes* sizes = new TArraySizes;
        sizes->addInnerSize(nextWord_);
        arrayType.transferArraySizes(sizes);
        for (TIntermSymbol* symbol : recordUses_) symbol->setType(arrayType);
    }

private:
    // The statements of the function: every return, and the innermost `if`
    // each stands under.
    void walk(TIntermNode* node, TIntermSelection* selection, bool inTrueBranch) {
        if (node == nullptr) return;
        if (TIntermBranch* branch = node->getAsBranchNode()) {
            if (branch->getFlowOp() == EOpReturn && branch->getExpression()) record(*branch, selection, inTrueBranch);
            return;
        }
        if (TIntermSelection* inner = node->getAsSelectionNode()) {
            if (inner->getBasicType() != EbtVoid) return; // a ?: expression holds no return
            walk(inner->getTrueBlock(), inner, true);
            walk(inner->getFalseBlock(), inner, false);
            return;
        }
        if (TIntermLoop* loop = node->getAsLoopNode()) {
            walk(loop->getBody(), selection, inTrueBranch);
            return;
        }
        if (TIntermSwitch* choice = node->getAsSwitchNode()) {
            walk(choice->getBody(), selection, inTrueBranch);
            return;
        }
        if (TIntermAggregate* block = node->getAsAggregate()) {
            if (block->getOp() != EOpSequence && block->getOp() != EOpNull) return;
            for (TIntermNode* child : block->getSequence()) walk(child, selection, inTrueBranch);
        }
    }

    void record(TIntermBranch& branch, TIntermSelection* selection, bool inTrueBranch) {
        TIntermTyped* value = branch.getExpression();
        if (!isScalarBool(value->getType())) return;
        const TSourceLoc loc = branch.getLoc();
        RecordedReturn entry;
        placeOf(loc.line, entry);
        const int number = static_cast<int>(layout_->returns.size()) + 1;

        if (!isConstant(value, literals_)) {
            // `return <condition>;`: the condition is what was false.
            std::string text;
            if (returnTextAt(text_, loc.line, loc.column, text)) value = instrumentCondition(value, text, false, entry);
        } else if (selection != nullptr) {
            auto known = conditions_.find(selection);
            if (known == conditions_.end()) {
                Condition condition;
                std::string text;
                if (conditionTextAt(text_, selection->getLoc().line, selection->getLoc().column, "if", text)) {
                    RecordedReturn probe;
                    selection->setCondition(instrumentCondition(selection->getCondition(), text, true, probe));
                    condition.operands = probe.operands;
                    condition.valueWhenTrue = probe.chainValue;
                }
                known = conditions_.emplace(selection, condition).first;
            }
            entry.operands = known->second.operands;
            entry.chainValue = inTrueBranch ? known->second.valueWhenTrue : !known->second.valueWhenTrue;
        }

        // (r = value, record[0] = number, record[1] = r, r)
        TIntermSymbol* result = temporary(value->getType());
        std::vector<TIntermTyped*> steps;
        steps.push_back(assign(result, value));
        steps.push_back(store(kVerdictReturnWord, constant(static_cast<unsigned>(number), loc)));
        steps.push_back(store(kVerdictValueWord, asWord(use(result), loc)));
        steps.push_back(use(result));
        branch.setExpression(sequence(steps, loc));
        layout_->returns.push_back(entry);
    }

    struct Condition {
        std::vector<RecordedOperand> operands;
        bool valueWhenTrue = true; // the chain's value when the whole condition holds
    };

    // `condition` recording its operands into `entry`, the chain's value
    // that goes with `held` (the condition's value that led to the return)
    // in entry.chainValue. Unchanged when its text does not match the tree.
    TIntermTyped* instrumentCondition(TIntermTyped* condition, const std::string& text, bool held,
                                      RecordedReturn& entry) {
        // Negations: the tree's and the text's must agree.
        TIntermUnary* lastNot = nullptr;
        TIntermTyped* chain = condition;
        int treeNegations = 0;
        while (TIntermUnary* unary = chain->getAsUnaryNode()) {
            if (unary->getOp() != EOpLogicalNot) break;
            lastNot = unary;
            chain = unary->getOperand();
            ++treeNegations;
        }
        int textNegations = 0;
        const std::string chainText = withoutNegations(text, textNegations);
        if (treeNegations != textNegations || !isScalarBool(chain->getType())) return condition;

        TOperator op = EOpNull;
        if (TIntermBinary* binary = chain->getAsBinaryNode())
            if (binary->getOp() == EOpLogicalAnd || binary->getOp() == EOpLogicalOr) op = binary->getOp();
        std::vector<std::string> texts = op == EOpNull ? std::vector<std::string>{chainText}
                                                       : chainOperands(chainText, op == EOpLogicalAnd ? "&&" : "||");
        std::vector<TIntermTyped*> leaves;
        collectLeaves(chain, op, leaves);
        if (texts.size() != leaves.size()) return condition;
        if (nextWord_ + static_cast<int>(leaves.size()) * 2 > kMaxRecordWords) return condition;

        std::vector<RecordedOperand> operands(leaves.size());
        size_t index = 0;
        TIntermTyped* rebuilt = rebuild(chain, op, texts, operands, index);
        // Every operand starts the evaluation unrecorded: in a loop, one left
        // out by && or || must not show a value of an earlier trip.
        const TSourceLoc loc = chain->getLoc();
        std::vector<TIntermTyped*> steps;
        for (const RecordedOperand& operand : operands) steps.push_back(store(operand.word, constant(0u, loc)));
        steps.push_back(rebuilt);
        TIntermTyped* instrumented = sequence(steps, loc);

        entry.operands = operands;
        entry.chainValue = (treeNegations % 2 == 0) == held;
        if (lastNot == nullptr) return instrumented;
        lastNot->setOperand(instrumented);
        return condition;
    }

    static void collectLeaves(TIntermTyped* node, TOperator op, std::vector<TIntermTyped*>& leaves) {
        TIntermBinary* binary = node->getAsBinaryNode();
        if (op != EOpNull && binary != nullptr && binary->getOp() == op) {
            collectLeaves(binary->getLeft(), op, leaves);
            collectLeaves(binary->getRight(), op, leaves);
            return;
        }
        leaves.push_back(node);
    }

    TIntermTyped* rebuild(TIntermTyped* node, TOperator op, const std::vector<std::string>& texts,
                          std::vector<RecordedOperand>& operands, size_t& index) {
        TIntermBinary* binary = node->getAsBinaryNode();
        if (op != EOpNull && binary != nullptr && binary->getOp() == op) {
            binary->setLeft(rebuild(binary->getLeft(), op, texts, operands, index));
            binary->setRight(rebuild(binary->getRight(), op, texts, operands, index));
            return binary;
        }
        RecordedOperand& operand = operands[index];
        operand.text = texts[index];
        ++index;
        return instrumentOperand(node, operand);
    }

    // (o = operand with its parts recorded, variables recorded,
    //  record[word] = o + 1, o)
    TIntermTyped* instrumentOperand(TIntermTyped* operand, RecordedOperand& entry) {
        const TSourceLoc loc = operand->getLoc();
        entry.word = nextWord_++;
        int negations = 0;
        const std::string coreText = withoutNegations(entry.text, negations);
        TIntermTyped* core = operand;
        TIntermUnary* lastNot = nullptr;
        int treeNegations = 0;
        while (TIntermUnary* unary = core->getAsUnaryNode()) {
            if (unary->getOp() != EOpLogicalNot) break;
            lastNot = unary;
            core = unary->getOperand();
            ++treeNegations;
        }
        if (treeNegations == negations) {
            TIntermTyped* recorded = recordParts(core, coreText, entry);
            if (lastNot)
                lastNot->setOperand(recorded);
            else
                operand = recorded;
        }

        std::vector<TIntermTyped*> steps;
        TIntermSymbol* value = temporary(operand->getType());
        steps.push_back(assign(value, operand));
        if (treeNegations == negations && !(core->getAsSymbolNode() && negations == 0)) {
            std::set<std::string> shown;
            for (const RecordedValue& detail : entry.details) shown.insert(detail.text);
            // The operand as it now computes its parts: what its sides and
            // arguments were computed from is in there too.
            NamedVariables variables(literals_);
            operand->traverse(&variables);
            for (TIntermSymbol* symbol : variables.found) {
                const std::string name = symbol->getName().c_str();
                if (shown.count(name) || !fits(symbol->getType())) continue;
                TIntermSymbol* copy = intermediate_.addSymbol(*symbol);
                copy->setLoc(loc);
                entry.details.push_back(recordValue(copy, name, steps));
            }
        }
        TIntermTyped* truth = intermediate_.addBinaryMath(EOpAdd, asWord(use(value), loc), constant(1u, loc), loc);
        steps.push_back(store(entry.word, truth));
        steps.push_back(use(value));
        return sequence(steps, loc);
    }

    // `core` with its comparison sides or call arguments held in
    // temporaries that are recorded.
    TIntermTyped* recordParts(TIntermTyped* core, const std::string& text, RecordedOperand& entry) {
        const TSourceLoc loc = core->getLoc();
        std::vector<TIntermTyped*> steps;
        if (core->getAsBinaryNode()) {
            if (!heldSides(core, text, entry, steps)) return core;
        } else if (TIntermAggregate* call = core->getAsAggregate()) {
            std::vector<std::string> texts;
            TIntermSequence& arguments = call->getSequence();
            if (!isCall(call->getOp()) || !callArguments(text, texts) || texts.size() != arguments.size()) return core;
            const TQualifierList& qualifiers = call->getQualifierList();
            for (size_t i = 0; i < arguments.size(); ++i) {
                TIntermTyped* argument = arguments[i]->getAsTyped();
                const bool writes = i < qualifiers.size() && (qualifiers[i] == EvqOut || qualifiers[i] == EvqInOut);
                if (argument == nullptr || writes) continue;
                // all(a == b), any(v < 0): the compared values say more
                // than the vector of bools.
                if (heldSides(argument, texts[i], entry, steps)) continue;
                arguments[i] = held(argument, texts[i], entry, steps);
            }
        } else if (TIntermUnary* unary = core->getAsUnaryNode()) {
            std::vector<std::string> texts;
            if (unary->getOp() == EOpLogicalNot || !callArguments(text, texts) || texts.size() != 1) return core;
            unary->setOperand(held(unary->getOperand(), texts[0], entry, steps));
        } else {
            return core;
        }
        if (steps.empty()) return core;
        steps.push_back(core);
        return sequence(steps, loc);
    }

    // The sides of the comparison `node` held and recorded (see held);
    // false when it is no comparison whose text shows its sides.
    bool heldSides(TIntermTyped* node, const std::string& text, RecordedOperand& entry,
                   std::vector<TIntermTyped*>& steps) {
        TIntermBinary* binary = node->getAsBinaryNode();
        std::string left;
        std::string right;
        if (binary == nullptr || !isComparison(binary->getOp()) || !comparisonSides(text, left, right)) return false;
        binary->setLeft(held(binary->getLeft(), left, entry, steps));
        binary->setRight(held(binary->getRight(), right, entry, steps));
        return true;
    }

    // `part` computed into a temporary and recorded there, the temporary
    // taking its place; a constant or a value with no printed form stays.
    TIntermTyped* held(TIntermTyped* part, const std::string& text, RecordedOperand& entry,
                       std::vector<TIntermTyped*>& steps) {
        if (isConstant(part, literals_) || !isPrintable(part->getType()) || !fits(part->getType())) return part;
        TIntermSymbol* value = temporary(part->getType());
        steps.push_back(assign(value, part));
        entry.details.push_back(recordValue(use(value), text, steps));
        return use(value);
    }

    bool fits(const TType& type) const { return nextWord_ + elementCount(type) <= kMaxRecordWords; }

    // Stores each element of `value` (read more than once: a symbol) into
    // fresh words, row by row.
    RecordedValue recordValue(TIntermTyped* value, const std::string& text, std::vector<TIntermTyped*>& steps) {
        const TType& type = value->getType();
        const TSourceLoc loc = value->getLoc();
        RecordedValue recorded;
        recorded.text = text;
        recorded.scalar = scalarOf(type.getBasicType());
        recorded.word = nextWord_;
        if (type.isMatrix()) {
            // The tree keeps each row of the source's matrix as a column.
            recorded.rows = type.getMatrixCols();
            recorded.columns = type.getMatrixRows();
            for (int row = 0; row < recorded.rows; ++row)
                for (int column = 0; column < recorded.columns; ++column) {
                    TIntermTyped* rowVector = element(again(value), row, TType(type, 0));
                    TIntermTyped* scalar = element(rowVector, column, TType(rowVector->getType(), 0));
                    steps.push_back(store(nextWord_++, asWord(scalar, loc)));
                }
        } else if (type.isVector()) {
            recorded.columns = type.getVectorSize();
            recorded.isVector = true;
            for (int i = 0; i < recorded.columns; ++i)
                steps.push_back(store(nextWord_++, asWord(element(again(value), i, TType(type, 0)), loc)));
        } else {
            steps.push_back(store(nextWord_++, asWord(again(value), loc)));
        }
        return recorded;
    }

    TIntermTyped* again(TIntermTyped* symbol) {
        TIntermSymbol* node = symbol->getAsSymbolNode();
        return node ? use(node) : symbol;
    }

    TIntermTyped* element(TIntermTyped* base, int index, const TType& type) {
        TIntermBinary* node = new TIntermBinary(EOpIndexDirect);
        node->setLeft(base);
        node->setRight(intermediate_.addConstantUnion(index, base->getLoc()));
        TType elementType;
        elementType.shallowCopy(type);
        elementType.getQualifier().makeTemporary();
        node->setType(elementType);
        node->setLoc(base->getLoc());
        return node;
    }

    // The bits of a scalar as one word.
    TIntermTyped* asWord(TIntermTyped* scalar, const TSourceLoc& loc) {
        TOperator op = EOpNull;
        switch (scalar->getBasicType()) {
        case EbtFloat: op = EOpFloatBitsToUint; break;
        case EbtInt: op = EOpConvIntToUint; break;
        case EbtBool: op = EOpConvBoolToUint; break;
        default: return scalar;
        }
        TIntermUnary* node = new TIntermUnary(op);
        node->setOperand(scalar);
        node->setType(TType(EbtUint, EvqTemporary));
        node->setLoc(loc);
        return node;
    }

    TIntermTyped* store(int word, TIntermTyped* value) {
        const TSourceLoc loc = value->getLoc();
        TIntermSymbol* array = new TIntermSymbol(kFirstSymbolId, kVerdictRecordName, TType(EbtUint, EvqGlobal));
        array->setLoc(loc);
        recordUses_.push_back(array);
        TIntermBinary* target = new TIntermBinary(EOpIndexDirect);
        target->setLeft(array);
        target->setRight(intermediate_.addConstantUnion(word, loc));
        target->setType(TType(EbtUint, EvqGlobal));
        target->setLoc(loc);
        TIntermBinary* assignment = new TIntermBinary(EOpAssign);
        assignment->setLeft(target);
        assignment->setRight(value);
        assignment->setType(TType(EbtUint, EvqTemporary));
        assignment->setLoc(loc);
        return assignment;
    }

    TIntermConstantUnion* constant(unsigned value, const TSourceLoc& loc) {
        return intermediate_.addConstantUnion(value, loc);
    }

    TIntermSymbol* temporary(const TType& type) {
        TType local;
        local.shallowCopy(type);
        local.getQualifier().clear();
        local.getQualifier().makeTemporary();
        const std::string name = "_fxVerdict" + std::to_string(nextSymbol_);
        return new TIntermSymbol(kFirstSymbolId + nextSymbol_++, name.c_str(), local);
    }

    TIntermSymbol* use(TIntermSymbol* symbol) {
        TIntermSymbol* node = new TIntermSymbol(symbol->getId(), symbol->getName(), symbol->getType());
        node->setLoc(symbol->getLoc());
        return node;
    }
    TIntermTyped* use(TIntermTyped* node) { return again(node); }

    TIntermTyped* assign(TIntermSymbol* target, TIntermTyped* value) {
        target->setLoc(value->getLoc());
        TIntermBinary* node = new TIntermBinary(EOpAssign);
        node->setLeft(target);
        node->setRight(value);
        node->setType(target->getType());
        node->setLoc(value->getLoc());
        return node;
    }

    static TIntermTyped* sequence(const std::vector<TIntermTyped*>& steps, const TSourceLoc& loc) {
        if (steps.size() == 1) return steps.front();
        TIntermAggregate* node = new TIntermAggregate(EOpComma);
        for (TIntermTyped* step : steps) node->getSequence().push_back(step);
        TType type;
        type.shallowCopy(steps.back()->getType());
        type.getQualifier().makeTemporary();
        node->setType(type);
        node->setLoc(loc);
        return node;
    }

    void placeOf(int textLine, RecordedReturn& entry) const {
        entry.statement = trimmedLine(text_, textLine);
        if (textLine >= 1 && static_cast<size_t>(textLine) <= origins_.size()) {
            entry.file = origins_[static_cast<size_t>(textLine) - 1].file;
            entry.line = origins_[static_cast<size_t>(textLine) - 1].line;
        }
    }

    TIntermediate& intermediate_;
    const std::string& text_;
    const std::vector<SourceLocation>& origins_;
    const LiteralNames& literals_;
    VerdictLayout* layout_ = nullptr;
    int nextWord_ = kVerdictFirstFreeWord;
    long long nextSymbol_ = 1;
    std::vector<TIntermSymbol*> recordUses_;
    std::map<TIntermSelection*, Condition> conditions_;
};

TIntermAggregate* findFunction(TIntermNode* root, const std::string& function) {
    TIntermAggregate* top = root ? root->getAsAggregate() : nullptr;
    if (top == nullptr) return nullptr;
    const std::string wanted = function + "(";
    for (TIntermNode* node : top->getSequence()) {
        TIntermAggregate* candidate = node ? node->getAsAggregate() : nullptr;
        if (candidate && candidate->getOp() == EOpFunction && wanted == candidate->getName().c_str() &&
            isScalarBool(candidate->getType()))
            return candidate;
    }
    return nullptr;
}

} // namespace

VerdictLayout recordVerdicts(TIntermediate& intermediate, const std::string& function, const std::string& text,
                             const std::vector<SourceLocation>& origins, const std::set<std::string>& literals) {
    VerdictLayout layout;
    TIntermAggregate* body = findFunction(intermediate.getTreeRoot(), function);
    if (body == nullptr) return layout;
    layout.function = function;
    Recorder recorder(intermediate, text, origins, literals);
    recorder.instrument(*body, layout);
    return layout;
}

} // namespace fx
