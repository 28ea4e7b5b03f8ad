#pragma once

// Where the program text declares a matrix of one row or one column, with
// the scope each declaration is seen in. glslang's tree knows only the
// padded type such a matrix runs as (UnitMatrixTypes.h), so the declared
// shape of a variable is found here from the text glslang parsed, at the
// position of a use the tree records: the innermost declaration of that name
// visible there decides, so a name shadowed in an inner block, or a
// parameter named like a global, gets its own shape.

#include "SourceLines.h"

#include <map>
#include <string>
#include <vector>

namespace fx {

// A declared shape of one row or one column: rows x columns as written.
struct UnitShape {
    UnitShape(int rowCount = 0, int columnCount = 0) : rows(rowCount), columns(columnCount) {}
    int rows;
    int columns;
    // The constructor function of the declared type (`_fl1x3__`, `_i1x3_`),
    // where the text names it; not part of the shape.
    std::string constructor;
    bool operator==(const UnitShape& other) const { return rows == other.rows && columns == other.columns; }
    bool operator!=(const UnitShape& other) const { return !(*this == other); }
};

class UnitMatrixDeclarations {
public:
    // `text` is the program as glslang parsed it, the padded types spelled
    // by their marker names (padUnitMatrixTypes).
    explicit UnitMatrixDeclarations(const std::string& text);

    // The shape of the variable `name` seen at `line` and `column` (both
    // from 1, as glslang counts them); false when the declaration visible
    // there has another type or none is found.
    bool variableAt(const std::string& name, int line, int column, UnitShape& shape) const;

    // The shape a function of that name returns, when every declaration of
    // it returns the same one.
    bool functionReturn(const std::string& name, UnitShape& shape) const;

    // The shape of a struct member of that name, when every member so named
    // has the same one.
    bool member(const std::string& name, UnitShape& shape) const;

    // The shape of the marker type name written at `line` and `column` (a
    // cast `(float1x3)v`).
    bool typeAt(int line, int column, UnitShape& shape) const;

    struct Declaration {
        size_t position = 0; // of the name
        size_t scopeEnd = 0; // where it stops being visible
        bool unit = false;
        UnitShape shape;
    };

private:
    size_t offsetOf(int line, int column) const;
    static bool agreed(const std::map<std::string, std::vector<Declaration>>& declarations, const std::string& name,
                       UnitShape& shape);

    std::string text_;
    LineIndex lines_;
    std::map<std::string, std::vector<Declaration>> variables_;
    std::map<std::string, std::vector<Declaration>> functions_;
    std::map<std::string, std::vector<Declaration>> members_;
};

} // namespace fx
