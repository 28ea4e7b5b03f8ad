#include "UnitMatrixPadding.h"

#include "SourceLines.h"
#include "TreeQueries.h"
#include "UnitMatrixDeclarations.h"
#include "UnitMatrixTypes.h"

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>

#include <initializer_list>
#include <map>
#include <set>
#include <utility>

namespace fx {

namespace {

using namespace glslang;

int padded(int size) { return size == 1 ? 2 : size; }

// glslang keeps a logical row of a matrix as a column of its type.
bool fitsPadded(const TType& type, const UnitShape& shape) {
    return type.isMatrix() && type.getMatrixCols() == padded(shape.rows) &&
           type.getMatrixRows() == padded(shape.columns);
}

// The logical shape of a matrix type as it runs (padding included).
UnitShape logicalShape(const TType& type) {
    UnitShape shape;
    shape.rows = type.getMatrixCols();
    shape.columns = type.getMatrixRows();
    return shape;
}

bool isUnit(const UnitShape& shape) { return shape.rows == 1 || shape.columns == 1; }

// The operation a compound assignment applies.
bool operationOf(TOperator compound, TOperator& operation) {
    switch (compound) {
    case EOpAddAssign: operation = EOpAdd; return true;
    case EOpSubAssign: operation = EOpSub; return true;
    // `*=` of two matrices multiplies element by element in HLSL and Cg.
    case EOpMulAssign:
    case EOpMatrixTimesMatrixAssign: operation = EOpMul; return true;
    case EOpMatrixTimesScalarAssign: operation = EOpMatrixTimesScalar; return true;
    case EOpDivAssign: operation = EOpDiv; return true;
    case EOpModAssign: operation = EOpMod; return true;
    default: return false;
    }
}

bool isIncrement(TOperator op) {
    return op == EOpPostIncrement || op == EOpPostDecrement || op == EOpPreIncrement || op == EOpPreDecrement;
}

class PaddingKeeper : public TIntermTraverser {
public:
    PaddingKeeper(TIntermediate& intermediate, const std::string& text, const std::string& textName)
        : TIntermTraverser(true, false, true), intermediate_(intermediate), text_(text), textName_(textName),
          declarations_(text), lines_(text) {}

    // Children are handled when their parent is left, so each sees its
    // operands' shapes already worked out.
    bool visitBinary(TVisit visit, TIntermBinary* node) override {
        if (visit != EvPostVisit) return true;
        node->setLeft(handle(node->getLeft()));
        node->setRight(handle(node->getRight()));
        checkUse(node, node->getLeft());
        checkUse(node, node->getRight());
        return true;
    }
    bool visitUnary(TVisit visit, TIntermUnary* node) override {
        if (visit != EvPostVisit) return true;
        node->setOperand(handle(node->getOperand()));
        checkUse(node, node->getOperand());
        return true;
    }
    bool visitAggregate(TVisit visit, TIntermAggregate* node) override {
        if (node->getOp() == EOpFunction) {
            // What the function's returns must give.
            returnShape_ = UnitShape{};
            std::string name = node->getName().c_str();
            if (visit == EvPreVisit) declarations_.functionReturn(name.substr(0, name.find('(')), returnShape_);
            return true;
        }
        if (visit != EvPostVisit) return true;
        const bool statements = node->getOp() == EOpSequence;
        for (TIntermNode*& child : node->getSequence())
            if (TIntermLoop* loop = child ? child->getAsLoopNode() : nullptr) child = handleLoop(loop);
        for (TIntermNode*& child : node->getSequence())
            if (TIntermTyped* typed = child ? child->getAsTyped() : nullptr) {
                child = handle(typed, statements);
                if (!statements) checkUse(node, child->getAsTyped());
            }
        return true;
    }
    bool visitSelection(TVisit visit, TIntermSelection* node) override {
        if (visit != EvPostVisit) return true;
        node->setCondition(handle(node->getCondition()));
        checkUse(node, node->getCondition());
        if (TIntermTyped* block = node->getTrueBlock() ? node->getTrueBlock()->getAsTyped() : nullptr)
            node->setTrueBlock(handle(block, node->getBasicType() == EbtVoid));
        if (TIntermTyped* block = node->getFalseBlock() ? node->getFalseBlock()->getAsTyped() : nullptr)
            node->setFalseBlock(handle(block, node->getBasicType() == EbtVoid));
        return true;
    }
    bool visitBranch(TVisit visit, TIntermBranch* node) override {
        if (visit != EvPostVisit || node->getExpression() == nullptr) return true;
        TIntermTyped* value = handle(node->getExpression());
        if (node->getFlowOp() == EOpReturn && isUnit(returnShape_)) value = zeroedUnlessOfShape(value, returnShape_);
        node->setExpression(value);
        checkUse(node, value);
        return true;
    }

    std::vector<TreeFault> faults;

private:
    // A loop's test and step are its own children, which it has no setters
    // for: a loop whose test or step is rewritten is built again.
    TIntermNode* handleLoop(TIntermLoop* loop) {
        TIntermTyped* test = loop->getTest() ? handle(loop->getTest()) : nullptr;
        TIntermTyped* terminal = loop->getTerminal() ? handle(loop->getTerminal(), true) : nullptr;
        checkUse(loop, test);
        if (test == loop->getTest() && terminal == loop->getTerminal()) return loop;
        TIntermLoop* rebuilt = new TIntermLoop(loop->getBody(), test, terminal, loop->testFirst());
        rebuilt->setLoc(loop->getLoc());
        if (loop->getUnroll()) rebuilt->setUnroll();
        if (loop->getDontUnroll()) rebuilt->setDontUnroll();
        rebuilt->setLoopDependency(loop->getLoopDependency());
        rebuilt->setMinIterations(loop->getMinIterations());
        rebuilt->setMaxIterations(loop->getMaxIterations());
        rebuilt->setIterationMultiple(loop->getIterationMultiple());
        rebuilt->setPeelCount(loop->getPeelCount());
        rebuilt->setPartialCount(loop->getPartialCount());
        return rebuilt;
    }

    // `node` with its padding kept zero and its shape recorded; `statement`
    // when its value is not used.
    TIntermTyped* handle(TIntermTyped* node, bool statement = false) {
        if (node == nullptr) return node;
        UnitShape shape;
        const bool unit = shapeOf(node, shape);
        if (TIntermBinary* binary = node->getAsBinaryNode())
            if (isComparison(binary->getOp()) && comparedShape(binary, shape)) comparisons_.insert(binary);
        TIntermTyped* result = rewrite(node, unit, shape, statement);
        if (unit && result != nullptr && fitsPadded(result->getType(), shape)) shapes_[result] = shape;
        if (result != nullptr && givesOneValue(result)) singleValues_.insert(result);
        return result;
    }

    TIntermTyped* rewrite(TIntermTyped* node, bool unit, const UnitShape& shape, bool statement) {
        UnitShape operandShape;
        if (TIntermUnary* unary = node->getAsUnaryNode()) {
            if (unary->getOp() == EOpDeterminant && known(unary->getOperand(), operandShape))
                return determinant(unary, operandShape);
            if (isIncrement(unary->getOp()) && known(unary->getOperand(), operandShape))
                return increment(unary, operandShape, statement);
        }
        if (TIntermAggregate* call = node->getAsAggregate())
            if (call->getOp() == EOpFunctionCall && unit &&
                isUnitMatrixConstructor(call->getName().c_str(), operandShape.rows, operandShape.columns))
                return constructed(call, shape);
        if (TIntermAggregate* call = node->getAsAggregate())
            if (call->getOp() == EOpFunctionCall &&
                std::string(call->getName().c_str()).rfind("_fxToVector(", 0) == 0 && call->getSequence().size() == 1 &&
                call->getSequence()[0]->getAsTyped())
                return toVector(call, call->getSequence()[0]->getAsTyped());
        if (TIntermAggregate* call = node->getAsAggregate())
            if (TIntermTyped* reduced = reducedComparison(call)) return reduced;
        if (TIntermAggregate* constructor = node->getAsAggregate())
            if (TIntermTyped* vector = comparisonAsVector(constructor)) return vector;
        if (TIntermAggregate* constructor = node->getAsAggregate())
            if (TIntermTyped* matrix = comparisonAsMatrix(constructor)) return matrix;
        if (TIntermAggregate* call = node->getAsAggregate())
            if (call->getOp() == EOpFunctionCall && std::string(call->getName().c_str()).rfind("_fxAll(", 0) == 0 &&
                call->getSequence().size() == 1 && call->getSequence()[0]->getAsTyped() &&
                known(call->getSequence()[0]->getAsTyped(), operandShape))
                return allOf(call->getSequence()[0]->getAsTyped(), operandShape, call->getLoc());
        if (TIntermBinary* binary = node->getAsBinaryNode()) {
            if (binary->getOp() == EOpAssign && known(binary->getLeft(), operandShape)) {
                binary->setRight(zeroedUnlessOfShape(binary->getRight(), operandShape));
                return binary;
            }
            TOperator operation;
            if (operationOf(binary->getOp(), operation) && known(binary->getLeft(), operandShape))
                return compoundAssignment(binary, operation, operandShape);
        }
        if (unit && !node->getType().isArray() && makesNewValue(node)) return zeroed(node, shape);
        return node;
    }

    // ---- comparisons ----

    // The shape of a comparison's matrix operand when it is one of these: the
    // padding of both sides would be compared too, and all() or any() of the
    // result would see it.
    bool comparedShape(TIntermBinary* comparison, UnitShape& shape) {
        for (TIntermTyped* operand : {comparison->getLeft(), comparison->getRight()})
            if (operand != nullptr && operand->getType().isMatrix() && known(operand, shape)) return true;
        return false;
    }

    // The elements a value of `shape` has, as a vector (a scalar as the
    // vector of it).
    TIntermTyped* elementsOf(TIntermTyped* value, const UnitShape& shape, const TSourceLoc& loc) {
        const int size = shape.rows == 1 ? shape.columns : shape.rows;
        if (!value->getType().isMatrix()) {
            if (!value->getType().isScalar()) return nullptr;
            return size == 1 ? value : construct(TType(value->getBasicType(), EvqTemporary, size), {value}, loc);
        }
        if (!fitsPadded(value->getType(), shape)) return nullptr;
        if (size == 1) return element(value, 0, 0, loc);
        return shape.rows == 1 ? line(value, 0, loc) : line(transposed(value, loc), 0, loc);
    }

    // A constructor of one value repeated: how glslang spreads a
    // comparison's single value into the matrix overload it picked.
    static bool spreadsOneValue(TIntermAggregate* constructor) {
        const TIntermSequence& parts = constructor->getSequence();
        if (parts.empty()) return false;
        for (TIntermNode* part : parts)
            if (part != parts[0]) return false;
        return true;
    }

    // The comparison of these matrices that `value` holds, through what
    // glslang puts around it: a conversion of its value, or a constructor
    // spreading it over the matrix or vector that is wanted.
    TIntermBinary* comparisonIn(TIntermNode* value, UnitShape& shape) {
        for (int wrappers = 0; value != nullptr && wrappers < 2; ++wrappers) {
            if (TIntermUnary* conversion = value->getAsUnaryNode())
                value = conversion->getOperand();
            else if (TIntermAggregate* constructor = value->getAsAggregate();
                     constructor != nullptr && constructor->isConstructor() && spreadsOneValue(constructor))
                value = constructor->getSequence()[0];
            else
                break;
        }
        TIntermBinary* comparison = value ? value->getAsBinaryNode() : nullptr;
        if (comparison == nullptr || !isComparison(comparison->getOp()) || !comparedShape(comparison, shape))
            return nullptr;
        return comparison;
    }

    // The comparison of the elements the shape has, as a vector of bool (a
    // bool for one element); null when an operand does not fit.
    TIntermBinary* elementwiseComparison(TIntermBinary* comparison, const UnitShape& shape, const TSourceLoc& loc) {
        TIntermTyped* left = elementsOf(comparison->getLeft(), shape, loc);
        TIntermTyped* right = elementsOf(comparison->getRight(), shape, loc);
        if (left == nullptr || right == nullptr) return nullptr;
        // Sides of different element types (an int matrix and a float) are
        // compared as floats, as the language converts them.
        if (left->getBasicType() != right->getBasicType()) {
            if (left->getBasicType() != EbtFloat) left = intermediate_.addConversion(EbtFloat, left);
            if (right->getBasicType() != EbtFloat) right = intermediate_.addConversion(EbtFloat, right);
            if (left == nullptr || right == nullptr) return nullptr;
        }
        const int size = shape.rows == 1 ? shape.columns : shape.rows;
        TOperator op = comparison->getOp();
        if (size > 1 && op == EOpEqual) op = EOpVectorEqual;
        if (size > 1 && op == EOpNotEqual) op = EOpVectorNotEqual;
        if (size == 1 && op == EOpVectorEqual) op = EOpEqual;
        if (size == 1 && op == EOpVectorNotEqual) op = EOpNotEqual;
        TIntermBinary* elementwise = new TIntermBinary(op);
        elementwise->setLeft(left);
        elementwise->setRight(right);
        elementwise->setType(TType(EbtBool, EvqTemporary, size));
        elementwise->setLoc(comparison->getLoc());
        reducedComparisons_.insert(comparison);
        return elementwise;
    }

    // all() or any() of a comparison of these matrices: the comparison of
    // the elements they have, as vectors, reduced.
    TIntermTyped* reducedComparison(TIntermAggregate* call) {
        if (call->getOp() != EOpFunctionCall || call->getSequence().size() != 1) return nullptr;
        const std::string name = call->getName().c_str();
        const bool all = name.rfind("_fxAll(", 0) == 0;
        if (!all && name.rfind("_fxAny(", 0) != 0) return nullptr;
        UnitShape shape;
        TIntermBinary* comparison = comparisonIn(call->getSequence()[0], shape);
        if (comparison == nullptr) return nullptr;
        const TSourceLoc& loc = call->getLoc();
        TIntermBinary* elementwise = elementwiseComparison(comparison, shape, loc);
        if (elementwise == nullptr) return nullptr;
        if (elementwise->getType().isScalar()) return elementwise;
        return intermediate_.addBuiltInFunctionCall(loc, all ? EOpAll : EOpAny, true, elementwise,
                                                    TType(EbtBool, EvqTemporary));
    }

    // A comparison of these matrices kept as a vector of bool of as many
    // elements (`bool3 c = m1x3 < 2;`), as HLSL converts the bool matrix of
    // one row or column it gives: the comparison of the elements, as vectors.
    TIntermTyped* comparisonAsVector(TIntermAggregate* constructor) {
        const TType& type = constructor->getType();
        if (!constructor->isConstructor() || type.getBasicType() != EbtBool || !type.isVector() ||
            !spreadsOneValue(constructor))
            return nullptr;
        UnitShape shape;
        TIntermBinary* comparison = comparisonIn(constructor->getSequence()[0], shape);
        if (comparison == nullptr || (shape.rows == 1 ? shape.columns : shape.rows) != type.getVectorSize())
            return nullptr;
        return elementwiseComparison(comparison, shape, constructor->getLoc());
    }

    // A comparison of these matrices kept as the bool matrix of their shape
    // (`bool1x3 f = m1x3 == 2;`): the comparison of the elements, its
    // padding false.
    TIntermTyped* comparisonAsMatrix(TIntermAggregate* constructor) {
        const TType& type = constructor->getType();
        if (!constructor->isConstructor() || type.getBasicType() != EbtBool || !type.isMatrix() || type.isArray() ||
            !spreadsOneValue(constructor))
            return nullptr;
        UnitShape shape;
        TIntermBinary* comparison = comparisonIn(constructor->getSequence()[0], shape);
        if (comparison == nullptr || !fitsPadded(type, shape)) return nullptr;
        const TSourceLoc& loc = constructor->getLoc();
        TIntermBinary* elements = elementwiseComparison(comparison, shape, loc);
        if (elements == nullptr) return nullptr;
        const int size = shape.rows == 1 ? shape.columns : shape.rows;
        TIntermTyped* line =
            size == 1 ? construct(TType(EbtBool, EvqTemporary, 2), {elements, scalarConstant(EbtBool, 0, loc)}, loc)
                      : elements;
        const int lineSize = size == 1 ? 2 : size;
        TIntermTyped* asRows =
            construct(matrixType(EbtBool, 2, lineSize), {line, zeroVector(EbtBool, lineSize, loc)}, loc);
        TIntermTyped* result = shape.rows == 1 ? asRows : transposed(asRows, loc);
        shapes_[result] = shape;
        return result;
    }

public:
    // A comparison of these matrices anywhere but in all() or any() would
    // give a bool matrix whose padding reads as elements.
    void checkComparisons() {
        for (TIntermBinary* comparison : comparisons_)
            if (reducedComparisons_.count(comparison) == 0)
                fault(comparison->getLoc(),
                      "a comparison of matrices of one row or one column is supported as the "
                      "argument of all() or any(); compare their elements otherwise");
    }

private:
    // ---- shapes ----

    bool known(TIntermTyped* node, UnitShape& shape) {
        auto found = shapes_.find(node);
        if (found != shapes_.end()) {
            shape = found->second;
            return true;
        }
        return false;
    }

    // The declared shape of the value `node` gives, from its operands'.
    bool shapeOf(TIntermTyped* node, UnitShape& shape) {
        if (!node->getType().isMatrix()) return false;
        bool found = false;
        if (TIntermSymbol* symbol = node->getAsSymbolNode())
            found = symbolShape(symbol, shape);
        else if (TIntermBinary* binary = node->getAsBinaryNode())
            found = binaryShape(binary, shape);
        else if (TIntermUnary* unary = node->getAsUnaryNode())
            found = unaryShape(unary, shape);
        else if (TIntermAggregate* aggregate = node->getAsAggregate())
            found = aggregateShape(aggregate, shape);
        else if (TIntermSelection* selection = node->getAsSelectionNode())
            found = selection->getTrueBlock() && selection->getTrueBlock()->getAsTyped() &&
                    known(selection->getTrueBlock()->getAsTyped(), shape);
        return found && fitsPadded(node->getType(), shape);
    }

    bool symbolShape(TIntermSymbol* symbol, UnitShape& shape) {
        auto cached = symbolShapes_.find(symbol->getId());
        if (cached != symbolShapes_.end()) {
            shape = cached->second;
            return isUnit(shape);
        }
        const TSourceLoc& loc = symbol->getLoc();
        if (!inText(loc)) return false;
        UnitShape declared;
        declarations_.variableAt(symbol->getName().c_str(), loc.line, loc.column, declared);
        symbolShapes_[symbol->getId()] = declared;
        shape = declared;
        return isUnit(shape);
    }

    // The shape of an operand whose type is the result's (an element-wise
    // operation keeps it).
    bool operandShape(TIntermTyped* result, std::initializer_list<TIntermTyped*> operands, UnitShape& shape) {
        for (TIntermTyped* operand : operands)
            if (operand != nullptr && operand->getType().isMatrix() &&
                operand->getMatrixCols() == result->getMatrixCols() &&
                operand->getMatrixRows() == result->getMatrixRows() && known(operand, shape))
                return true;
        return false;
    }

    bool binaryShape(TIntermBinary* node, UnitShape& shape) {
        TIntermTyped* left = node->getLeft();
        TIntermTyped* right = node->getRight();
        switch (node->getOp()) {
        case EOpIndexDirect:
        case EOpIndexIndirect:
            // An element of an array of them.
            return left->getType().isArray() && known(left, shape);
        case EOpIndexDirectStruct: return memberShape(node, shape);
        case EOpComma: return known(right, shape);
        case EOpMatrixTimesMatrix:
            if (characterAt(node->getLoc()) == '*') return operandShape(node, {left, right}, shape);
            return productShape(node, shape);
        case EOpAdd:
        case EOpSub:
        case EOpMul:
        case EOpDiv:
        case EOpMod:
        case EOpMatrixTimesScalar: return operandShape(node, {left, right}, shape);
        default:
            if (node->getOp() >= EOpAssign && node->getOp() <= EOpRightShiftAssign) return known(left, shape);
            return false;
        }
    }

    // mul(x, y) of two matrices: the rows of x by the columns of y.
    // glslang keeps a logical row as a column of its type, so it builds the
    // product with x on the right.
    bool productShape(TIntermBinary* node, UnitShape& shape) {
        UnitShape y = logicalShape(node->getLeft()->getType());
        UnitShape x = logicalShape(node->getRight()->getType());
        const bool yUnit = known(node->getLeft(), y);
        const bool xUnit = known(node->getRight(), x);
        if (!xUnit && !yUnit) return false;
        shape = UnitShape();
        shape.rows = x.rows;
        shape.columns = y.columns;
        return x.columns == y.rows && isUnit(shape);
    }

    // mul(x, y) as a call: the rows of x by the columns of y.
    bool callProductShape(TIntermAggregate* call, UnitShape& shape) {
        TIntermTyped* x = call->getSequence()[0]->getAsTyped();
        TIntermTyped* y = call->getSequence()[1]->getAsTyped();
        if (x == nullptr || y == nullptr || !x->getType().isMatrix() || !y->getType().isMatrix()) return false;
        UnitShape xShape = logicalShape(x->getType());
        UnitShape yShape = logicalShape(y->getType());
        const bool xUnit = known(x, xShape);
        const bool yUnit = known(y, yShape);
        if (!xUnit && !yUnit) return false;
        shape = UnitShape(xShape.rows, yShape.columns);
        return xShape.columns == yShape.rows && isUnit(shape);
    }

    bool memberShape(TIntermBinary* node, UnitShape& shape) {
        const TTypeList* members = node->getLeft()->getType().getStruct();
        TIntermConstantUnion* index = node->getRight()->getAsConstantUnion();
        if (members == nullptr || index == nullptr) return false;
        const int member = index->getConstArray()[0].getIConst();
        if (member < 0 || static_cast<size_t>(member) >= members->size()) return false;
        const std::string name = (*members)[static_cast<size_t>(member)].type->getFieldName().c_str();
        // The globals of a program are members of glslang's uniform block,
        // seen where they are used.
        const TSourceLoc& loc = node->getLoc();
        if (node->getLeft()->getBasicType() == EbtBlock && inText(loc))
            return declarations_.variableAt(name, loc.line, loc.column, shape);
        return declarations_.member(name, shape);
    }

    bool unaryShape(TIntermUnary* node, UnitShape& shape) {
        if (node->getOp() == EOpTranspose) {
            if (!known(node->getOperand(), shape)) return false;
            std::swap(shape.rows, shape.columns);
            return true;
        }
        return operandShape(node, {node->getOperand()}, shape);
    }

    bool aggregateShape(TIntermAggregate* node, UnitShape& shape) {
        if (node->getOp() == EOpFunctionCall) {
            const std::string name = node->getName().c_str();
            if (isUnitMatrixConstructor(name, shape.rows, shape.columns)) return true;
            // The library's mul() of int and uint matrices is a function of
            // the preamble.
            if (name.rfind("mul(", 0) == 0 && node->getSequence().size() == 2 && callProductShape(node, shape))
                return true;
            if (name.rfind("_fx", 0) != 0) return declarations_.functionReturn(name.substr(0, name.find('(')), shape);
        } else if (node->isConstructor()) {
            // A cast or a constructor names the type it makes.
            const TSourceLoc& loc = node->getLoc();
            if (inText(loc) && declarations_.typeAt(loc.line, loc.column, shape)) return true;
        }
        // Our library functions and the built-ins work element by element.
        for (TIntermNode* child : node->getSequence())
            if (TIntermTyped* typed = child ? child->getAsTyped() : nullptr)
                if (operandShape(node, {typed}, shape)) return true;
        return false;
    }

    // ---- rewrites ----

    // Whether `node` computes a value whose padding may not be zero: not a
    // variable, an element of one, a call (whose returns are kept zero) or
    // a constructor of ours.
    static bool makesNewValue(TIntermTyped* node) {
        if (node->getAsSymbolNode() || node->getAsConstantUnion() || node->getAsSelectionNode()) return false;
        if (TIntermBinary* binary = node->getAsBinaryNode()) {
            const TOperator op = binary->getOp();
            return op != EOpIndexDirect && op != EOpIndexIndirect && op != EOpIndexDirectStruct && op != EOpComma &&
                   !(op >= EOpAssign && op <= EOpRightShiftAssign);
        }
        if (TIntermAggregate* aggregate = node->getAsAggregate()) {
            if (aggregate->getOp() != EOpFunctionCall) return true;
            int rows = 0, columns = 0;
            const std::string name = aggregate->getName().c_str();
            return name.rfind("_fx", 0) == 0 && !isUnitMatrixConstructor(name, rows, columns);
        }
        return node->getAsUnaryNode() != nullptr;
    }

    TIntermTyped* zeroedUnlessOfShape(TIntermTyped* value, const UnitShape& shape) {
        UnitShape valueShape;
        // An array's elements were each made so already.
        if (value == nullptr || value->getType().isArray() || !fitsPadded(value->getType(), shape)) return value;
        if (known(value, valueShape) && valueShape == shape) return value;
        return zeroed(value, shape);
    }

    TType matrixType(TBasicType basic, int columns, int rows) const {
        return TType(basic, EvqTemporary, 0, columns, rows);
    }

    // `value` as a constant of the element type: int, uint and bool matrices
    // are padded as float ones are, until NonFloatMatrices lowers them.
    static TConstUnion constantOf(TBasicType basic, int value) {
        TConstUnion constant;
        switch (basic) {
        case EbtInt: constant.setIConst(value); break;
        case EbtUint: constant.setUConst(static_cast<unsigned>(value)); break;
        case EbtBool: constant.setBConst(value != 0); break;
        default: constant.setDConst(value); break;
        }
        return constant;
    }

    TIntermTyped* scalarConstant(TBasicType basic, int value, const TSourceLoc& loc) {
        TConstUnionArray constant(1);
        constant[0] = constantOf(basic, value);
        return intermediate_.addConstantUnion(constant, TType(basic, EvqConst), loc);
    }

    TIntermTyped* zeroVector(TBasicType basic, int size, const TSourceLoc& loc) {
        TConstUnionArray zeros(size);
        for (int i = 0; i < size; ++i) zeros[i] = constantOf(basic, 0);
        return intermediate_.addConstantUnion(zeros, TType(basic, EvqConst, size), loc);
    }

    // Column `index` of glslang's matrix (a logical row).
    TIntermTyped* line(TIntermTyped* matrix, int index, const TSourceLoc& loc) {
        TIntermTyped* result =
            intermediate_.addIndex(EOpIndexDirect, matrix, intermediate_.addConstantUnion(index, loc), loc);
        result->setType(TType(matrix->getBasicType(), EvqTemporary, matrix->getMatrixRows()));
        return result;
    }

    TIntermTyped* element(TIntermTyped* matrix, int row, int column, const TSourceLoc& loc) {
        TIntermTyped* result = intermediate_.addIndex(EOpIndexDirect, line(matrix, row, loc),
                                                      intermediate_.addConstantUnion(column, loc), loc);
        result->setType(TType(matrix->getBasicType(), EvqTemporary));
        return result;
    }

    TIntermTyped* construct(const TType& type, std::initializer_list<TIntermTyped*> parts, const TSourceLoc& loc) {
        TIntermAggregate* result = new TIntermAggregate(intermediate_.mapTypeToConstructorOp(type));
        for (TIntermTyped* part : parts) result->getSequence().push_back(part);
        result->setType(type);
        result->setLoc(loc);
        return result;
    }

    TIntermTyped* transposed(TIntermTyped* matrix, const TSourceLoc& loc) {
        TType type = matrixType(matrix->getBasicType(), matrix->getMatrixRows(), matrix->getMatrixCols());
        return intermediate_.addBuiltInFunctionCall(loc, EOpTranspose, true, matrix, type);
    }

    // `value` with its padding set to zero, `value` evaluated once: a row
    // is glslang's first column, a column the first column of the
    // transpose.
    TIntermTyped* zeroed(TIntermTyped* value, const UnitShape& shape) {
        const TSourceLoc& loc = value->getLoc();
        const TBasicType basic = value->getBasicType();
        TType type = matrixType(basic, value->getMatrixCols(), value->getMatrixRows());
        if (shape.rows == 1 && shape.columns == 1) {
            TIntermTyped* first = construct(TType(basic, EvqTemporary, 2),
                                            {element(value, 0, 0, loc), scalarConstant(basic, 0, loc)}, loc);
            return construct(type, {first, zeroVector(basic, 2, loc)}, loc);
        }
        if (shape.rows == 1) return construct(type, {line(value, 0, loc), zeroVector(basic, shape.columns, loc)}, loc);
        TIntermTyped* column = line(transposed(value, loc), 0, loc);
        TIntermTyped* asRow =
            construct(matrixType(basic, 2, shape.rows), {column, zeroVector(basic, shape.rows, loc)}, loc);
        return transposed(asRow, loc);
    }

    // A constructor of ours as the padded matrix's constructor, its
    // arguments read once each: nothing to call, so it also serves where
    // glslang cannot call a function (a global's initialiser).
    TIntermTyped* constructed(TIntermAggregate* call, const UnitShape& shape) {
        const TSourceLoc& loc = call->getLoc();
        const TBasicType basic = call->getBasicType();
        std::vector<TIntermTyped*> arguments;
        for (TIntermNode* argument : call->getSequence()) {
            if (argument == nullptr || argument->getAsTyped() == nullptr) return call;
            arguments.push_back(argument->getAsTyped());
        }
        if (arguments.size() == 1 && arguments[0]->isMatrix())
            return arguments[0]->getBasicType() == basic ? zeroedUnlessOfShape(arguments[0], shape) : call;
        const int size = shape.rows * shape.columns;
        // The elements, from one vector or one by one.
        std::vector<TIntermTyped*> elements;
        if (arguments.size() == 1 && arguments[0]->isVector()) {
            if (shape.rows == 1) {
                TType type = matrixType(basic, 2, size);
                return construct(type, {arguments[0], zeroVector(basic, size, loc)}, loc);
            }
            if (!isPure(arguments[0])) return call;
            for (int i = 0; i < size; ++i) {
                TIntermTyped* element =
                    intermediate_.addIndex(EOpIndexDirect, arguments[0], intermediate_.addConstantUnion(i, loc), loc);
                element->setType(TType(basic, EvqTemporary));
                elements.push_back(element);
            }
        } else {
            elements = arguments;
        }
        if (static_cast<int>(elements.size()) != size) return call;
        TType type = matrixType(basic, padded(shape.rows), padded(shape.columns));
        TIntermAggregate* result = new TIntermAggregate(intermediate_.mapTypeToConstructorOp(type));
        if (shape.rows == 1 && shape.columns > 1) {
            // The row's elements, then the padding row's zeros.
            for (TIntermTyped* element : elements) result->getSequence().push_back(element);
            for (int i = 0; i < size; ++i) result->getSequence().push_back(scalarConstant(basic, 0, loc));
        } else {
            // Each logical row is a column of glslang's: the element and a zero.
            for (TIntermTyped* element : elements)
                result->getSequence().push_back(
                    construct(TType(basic, EvqTemporary, 2), {element, scalarConstant(basic, 0, loc)}, loc));
            if (size == 1) result->getSequence().push_back(zeroVector(basic, 2, loc));
        }
        result->setType(type);
        result->setLoc(loc);
        return result;
    }

    // A matrix of one row or one column converted to a vector (the text was
    // rewritten where glslang refused the conversion): its elements. Any
    // other matrix does not convert.
    TIntermTyped* toVector(TIntermAggregate* call, TIntermTyped* matrix) {
        UnitShape shape;
        const TSourceLoc& loc = call->getLoc();
        // A vector is itself.
        if (!matrix->getType().isMatrix()) return call;
        if (known(matrix, shape) && shape.rows == 1 && shape.columns == 1) {
            fault(loc, "cannot implicitly convert from '" + std::string(TType::getBasicString(matrix->getBasicType())) +
                           "1x1' to a vector of more than one element; use its "
                           "element (m._m00)");
            return call;
        }
        if (!known(matrix, shape)) {
            const TType& type = matrix->getType();
            fault(loc, "cannot implicitly convert from '" + std::string(TType::getBasicString(type.getBasicType())) +
                           std::to_string(type.getMatrixCols()) + "x" + std::to_string(type.getMatrixRows()) +
                           "' to a vector; only a matrix of one row or one column converts to one of as many "
                           "elements");
            return call;
        }
        return shape.rows == 1 ? line(matrix, 0, loc) : line(transposed(matrix, loc), 0, loc);
    }

    // mul() of a vector and a matrix of one row or one column whose result
    // HLSL makes one value (float1): glslang's is a vector of two, the
    // second element the padding's. Taken as a scalar it is right.
    bool givesOneValue(TIntermTyped* node) {
        if (!node->isVector() || node->getVectorSize() != 2) return false;
        UnitShape shape;
        // The preamble's mul() of int and uint ones is a call.
        if (TIntermAggregate* call = node->getAsAggregate())
            if (call->getOp() == EOpFunctionCall && std::string(call->getName().c_str()).rfind("mul(", 0) == 0 &&
                call->getSequence().size() == 2) {
                TIntermTyped* x = call->getSequence()[0]->getAsTyped();
                TIntermTyped* y = call->getSequence()[1]->getAsTyped();
                if (x == nullptr || y == nullptr) return false;
                if (x->isVector() && y->isMatrix()) return known(y, shape) && shape.columns == 1;
                if (x->isMatrix() && y->isVector()) return known(x, shape) && shape.rows == 1;
                return false;
            }
        TIntermBinary* product = node->getAsBinaryNode();
        if (product == nullptr) return false;
        if (product->getOp() == EOpMatrixTimesVector) return known(product->getLeft(), shape) && shape.columns == 1;
        if (product->getOp() == EOpVectorTimesMatrix) return known(product->getRight(), shape) && shape.rows == 1;
        return false;
    }

    // Such a value may only be taken as a scalar: a conversion to one, its
    // first element. Anything else would see the padding as a second
    // element.
    void checkUse(TIntermNode* parent, TIntermTyped* child) {
        if (child == nullptr || singleValues_.count(child) == 0) return;
        if (TIntermOperator* op = parent->getAsOperator()) {
            const TType& type = op->getType();
            // Arithmetic with scalars keeps it one value (glslang's padding
            // element goes along); with a vector of two it would not.
            if (keepsOneValue(op, child)) {
                singleValues_.insert(op->getAsTyped());
                return;
            }
            const bool oneValue = !type.isMatrix() && !type.isArray() && !type.isStruct() &&
                                  (!type.isVector() || type.getVectorSize() == 1);
            if (op->isConstructor() && oneValue) return;
            if (TIntermBinary* binary = parent->getAsBinaryNode()) {
                TIntermConstantUnion* index = binary->getRight()->getAsConstantUnion();
                if (binary->getOp() == EOpIndexDirect && index && index->getConstArray()[0].getIConst() == 0) return;
                TIntermAggregate* selectors = binary->getRight()->getAsAggregate();
                if (binary->getOp() == EOpVectorSwizzle && selectors && oneValue &&
                    selectors->getSequence().size() == 1)
                    if (TIntermConstantUnion* first = selectors->getSequence()[0]->getAsConstantUnion())
                        if (first->getConstArray()[0].getIConst() == 0) return;
            }
        }
        fault(child->getLoc(),
              "the mul() of a vector and a matrix of one row or one column is a single value here; "
              "take it as a scalar ('float r = mul(...);') or its .x");
    }

    bool keepsOneValue(TIntermOperator* op, TIntermTyped* child) {
        if (!op->getType().isVector() || op->getType().getVectorSize() != 2) return false;
        switch (op->getOp()) {
        case EOpAdd:
        case EOpSub:
        case EOpMul:
        case EOpDiv:
        case EOpVectorTimesScalar: {
            TIntermBinary* binary = op->getAsBinaryNode();
            if (binary == nullptr) return false;
            TIntermTyped* other = binary->getLeft() == child ? binary->getRight() : binary->getLeft();
            return !other->isVector() || singleValues_.count(other) != 0;
        }
        case EOpNegative: return true;
        default: return false;
        }
    }

    // The determinant of a one-by-one matrix is its element; the padding,
    // zero, would make it zero.
    TIntermTyped* determinant(TIntermUnary* node, const UnitShape& shape) {
        if (shape.rows != 1 || shape.columns != 1) {
            fault(node->getLoc(), "'determinant': the matrix must be square");
            return node;
        }
        return element(node->getOperand(), 0, 0, node->getLoc());
    }

    // all() of one: each element the type has is not zero.
    TIntermTyped* allOf(TIntermTyped* matrix, const UnitShape& shape, const TSourceLoc& loc) {
        const TBasicType basic = matrix->getBasicType();
        if (shape.rows == 1 && shape.columns == 1)
            return intermediate_.addBinaryMath(EOpNotEqual, element(matrix, 0, 0, loc), scalarConstant(basic, 0, loc),
                                               loc);
        const int size = shape.rows == 1 ? shape.columns : shape.rows;
        TIntermTyped* elements = shape.rows == 1 ? line(matrix, 0, loc) : line(transposed(matrix, loc), 0, loc);
        TIntermAggregate* notZero = new TIntermAggregate(EOpVectorNotEqual);
        notZero->getSequence().push_back(elements);
        notZero->getSequence().push_back(zeroVector(basic, size, loc));
        notZero->setType(TType(EbtBool, EvqTemporary, size));
        notZero->setLoc(loc);
        return intermediate_.addBuiltInFunctionCall(loc, EOpAll, true, notZero, TType(EbtBool, EvqTemporary));
    }

    // `m += k` as `m = zeroed(m + k)`.
    TIntermTyped* compoundAssignment(TIntermBinary* node, TOperator operation, const UnitShape& shape) {
        TIntermTyped* target = node->getLeft();
        if (!isPure(target)) {
            fault(node->getLoc(),
                  "a compound assignment to a matrix of one row or one column needs a target "
                  "without side effects; assign the result of the operation instead");
            return node;
        }
        TIntermBinary* value = new TIntermBinary(operation);
        value->setLeft(target);
        value->setRight(node->getRight());
        value->setType(matrixType(target->getBasicType(), target->getMatrixCols(), target->getMatrixRows()));
        value->setLoc(node->getLoc());
        TIntermTyped* assign = intermediate_.addAssign(EOpAssign, target, zeroed(value, shape), node->getLoc());
        return assign ? assign : node;
    }

    // `++m` as `m = zeroed(m + 1)`; `m++` so only where its value is not
    // used (the old value would have to be kept aside).
    TIntermTyped* increment(TIntermUnary* node, const UnitShape& shape, bool statement) {
        const TOperator op = node->getOp();
        const bool post = op == EOpPostIncrement || op == EOpPostDecrement;
        TIntermTyped* target = node->getOperand();
        if ((post && !statement) || !isPure(target)) {
            fault(node->getLoc(),
                  "the value of '++' or '--' of a matrix of one row or one column is not "
                  "supported; write the assignment 'm += 1' instead");
            return node;
        }
        TIntermBinary* value = new TIntermBinary(op == EOpPostIncrement || op == EOpPreIncrement ? EOpAdd : EOpSub);
        value->setLeft(target);
        value->setRight(scalarConstant(target->getBasicType(), 1, node->getLoc()));
        value->setType(matrixType(target->getBasicType(), target->getMatrixCols(), target->getMatrixRows()));
        value->setLoc(node->getLoc());
        TIntermTyped* assign = intermediate_.addAssign(EOpAssign, target, zeroed(value, shape), node->getLoc());
        return assign ? assign : node;
    }

    // ---- text ----

    bool inText(const TSourceLoc& loc) const { return loc.name != nullptr && *loc.name == textName_.c_str(); }

    char characterAt(const TSourceLoc& loc) const {
        if (!inText(loc)) return 0;
        const size_t offset = lines_.offsetOf(loc.line, loc.column);
        return offset < text_.size() ? text_[offset] : 0;
    }

    void fault(const TSourceLoc& loc, const std::string& text) {
        const int line = inText(loc) ? loc.line : 0;
        for (const TreeFault& earlier : faults)
            if (earlier.line == line) return;
        faults.push_back({line, text});
    }

    TIntermediate& intermediate_;
    const std::string& text_;
    const std::string& textName_;
    UnitMatrixDeclarations declarations_;
    const LineIndex lines_;
    std::map<const TIntermTyped*, UnitShape> shapes_;
    std::map<long long, UnitShape> symbolShapes_;
    std::set<const TIntermTyped*> singleValues_;
    std::set<TIntermBinary*> comparisons_;
    std::set<TIntermBinary*> reducedComparisons_;
    UnitShape returnShape_;
};

} // namespace

std::vector<TreeFault> keepUnitMatrixPadding(TIntermediate& intermediate, const std::string& text,
                                             const std::string& textName) {
    TIntermNode* root = intermediate.getTreeRoot();
    if (root == nullptr) return {};
    PaddingKeeper keeper(intermediate, text, textName);
    root->traverse(&keeper);
    keeper.checkComparisons();
    return keeper.faults;
}

} // namespace fx
