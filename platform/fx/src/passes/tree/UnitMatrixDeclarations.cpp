#include "UnitMatrixDeclarations.h"

#include "Lexer.h"
#include "TextScan.h"
#include "UnitMatrixTypes.h"

#include <algorithm>

namespace fx {

namespace {

struct Word {
    std::string text;
    size_t position = 0;
    bool word = false; // an identifier or keyword
};

// The text's tokens as the lexer reads them (comments and line ends left
// out); a number with its suffix and exponent, or an operator of several
// characters, is one token.
std::vector<Word> tokenize(const std::string& text) {
    std::vector<Word> tokens;
    Lexer lexer(text);
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next())
        if (token.kind != TokenKind::Newline)
            tokens.push_back({token.text, token.offset, token.kind == TokenKind::Identifier});
    return tokens;
}

// Words after which the next word is used, not declared.
bool isStatementWord(const std::string& word) {
    static const char* const kWords[] = {"return", "else", "case", "do", "goto", "typedef", "struct"};
    for (const char* keyword : kWords)
        if (word == keyword) return true;
    return false;
}

// What may follow the name in a declaration of a variable or a function.
bool endsDeclaredName(const std::string& token) {
    return token == ";" || token == "," || token == "=" || token == "[" || token == ":" || token == ")" || token == "(";
}

// The unit shape of a declaration with type `type`; false for any other type.
bool shapeOfType(const std::string& type, UnitShape& shape) {
    if (!isUnitMatrixMarker(type, shape.rows, shape.columns)) return false;
    shape.constructor = unitMatrixConstructorOfMarker(type);
    return true;
}

} // namespace

UnitMatrixDeclarations::UnitMatrixDeclarations(const std::string& text) : text_(text), lines_(text) {

    const std::vector<Word> tokens = tokenize(text);
    // Where each block ends; a block opened right after a parenthesised
    // list (a function body) is also the scope of that list's parameters.
    struct Block {
        size_t begin;
        bool structure;
        std::vector<std::pair<std::string, Declaration>> declarations;
    };
    std::vector<Block> blocks;
    blocks.push_back({0, false, {}});
    // Parameters of the list just closed, waiting for the body's block.
    std::vector<std::pair<std::string, Declaration>> parameters;
    std::vector<std::pair<std::string, Declaration>> parenthesised;
    int parenDepth = 0;
    bool continuation = false; // `, name` may declare another of the last type
    std::string continuedType;
    auto finish = [&](std::vector<std::pair<std::string, Declaration>>& list, size_t end) {
        for (auto& [name, declaration] : list) {
            declaration.scopeEnd = end;
            variables_[name].push_back(declaration);
        }
        list.clear();
    };
    auto declare = [&](const std::string& name, const std::string& type, size_t position) {
        Declaration declaration;
        declaration.position = position;
        declaration.unit = shapeOfType(type, declaration.shape);
        if (blocks.back().structure && parenDepth == 0) {
            declaration.scopeEnd = text.size();
            members_[name].push_back(declaration);
        } else if (parenDepth > 0) {
            parenthesised.emplace_back(name, declaration);
        } else {
            blocks.back().declarations.emplace_back(name, declaration);
        }
    };
    for (size_t t = 0; t < tokens.size(); ++t) {
        const Word& token = tokens[t];
        const std::string next = t + 1 < tokens.size() ? tokens[t + 1].text : std::string();
        if (token.text == "{") {
            const bool structure = t >= 2 && tokens[t - 2].text == "struct";
            const bool structureAnonymous = t >= 1 && tokens[t - 1].text == "struct";
            blocks.push_back({token.position, structure || structureAnonymous, std::move(parameters)});
            parameters.clear();
            continuation = false;
            continue;
        }
        if (token.text == "}") {
            if (blocks.size() > 1) {
                finish(blocks.back().declarations, token.position);
                blocks.pop_back();
            }
            continuation = false;
            continue;
        }
        if (token.text == "(") {
            ++parenDepth;
            continue;
        }
        if (token.text == ")") {
            if (parenDepth > 0 && --parenDepth == 0) {
                // The list's declarations are the next block's when a body
                // follows (after a semantic), else they stay to the end of
                // the enclosing block (a for statement's; a prototype's are
                // never used).
                size_t after = t + 1;
                if (after < tokens.size() && tokens[after].text == ":") after += 2; // `: SEMANTIC`
                if (after < tokens.size() && tokens[after].text == "{") {
                    parameters = std::move(parenthesised);
                } else {
                    for (auto& entry : parenthesised) blocks.back().declarations.push_back(entry);
                }
                parenthesised.clear();
            }
            continue;
        }
        if (token.text == ";") {
            if (parenDepth == 0) continuation = false;
            continue;
        }
        if (!token.word) continue;
        const bool afterComma = t >= 1 && tokens[t - 1].text == ",";
        if (afterComma && continuation && parenDepth == 0 && endsDeclaredName(next)) {
            declare(token.text, continuedType, token.position);
            continue;
        }
        if (t == 0 || !tokens[t - 1].word || isStatementWord(tokens[t - 1].text) || !endsDeclaredName(next)) continue;
        const std::string& type = tokens[t - 1].text;
        if (next == "(" && parenDepth == 0) {
            // A function: its return type decides what calls of it give.
            Declaration declaration;
            declaration.position = token.position;
            declaration.scopeEnd = text.size();
            declaration.unit = shapeOfType(type, declaration.shape);
            functions_[token.text].push_back(declaration);
            continue;
        }
        declare(token.text, type, token.position);
        if (parenDepth == 0) {
            continuation = true;
            continuedType = type;
        }
    }
    while (!blocks.empty()) {
        finish(blocks.back().declarations, text.size());
        blocks.pop_back();
    }
    for (auto& [name, declaration] : parenthesised) {
        declaration.scopeEnd = text.size();
        variables_[name].push_back(declaration);
    }
    for (auto& entry : variables_)
        std::sort(entry.second.begin(), entry.second.end(),
                  [](const Declaration& a, const Declaration& b) { return a.position < b.position; });
}

size_t UnitMatrixDeclarations::offsetOf(int line, int column) const { return lines_.offsetOf(line, column); }

bool UnitMatrixDeclarations::variableAt(const std::string& name, int line, int column, UnitShape& shape) const {
    const size_t offset = offsetOf(line, column);
    auto found = variables_.find(name);
    if (offset == std::string::npos || found == variables_.end()) return false;
    // The latest declaration before the use whose scope still holds it:
    // an inner block's declarations come later in the text and end sooner.
    const std::vector<Declaration>& declarations = found->second;
    auto after = std::upper_bound(declarations.begin(), declarations.end(), offset,
                                  [](size_t at, const Declaration& declaration) { return at < declaration.position; });
    while (after != declarations.begin()) {
        const Declaration& declaration = *--after;
        if (offset >= declaration.scopeEnd) continue;
        if (!declaration.unit) return false;
        shape = declaration.shape;
        return true;
    }
    return false;
}

// All declarations agree on one unit shape.
bool UnitMatrixDeclarations::agreed(const std::map<std::string, std::vector<Declaration>>& declarations,
                                    const std::string& name, UnitShape& shape) {
    auto found = declarations.find(name);
    if (found == declarations.end() || found->second.empty()) return false;
    for (const Declaration& declaration : found->second)
        if (!declaration.unit || declaration.shape != found->second.front().shape) return false;
    shape = found->second.front().shape;
    return true;
}

bool UnitMatrixDeclarations::functionReturn(const std::string& name, UnitShape& shape) const {
    return agreed(functions_, name, shape);
}

bool UnitMatrixDeclarations::member(const std::string& name, UnitShape& shape) const {
    return agreed(members_, name, shape);
}

bool UnitMatrixDeclarations::typeAt(int line, int column, UnitShape& shape) const {
    size_t offset = offsetOf(line, column);
    if (offset == std::string::npos || offset >= text_.size()) return false;
    // A cast's node may stand at its opening parenthesis.
    while (offset < text_.size() && (text_[offset] == '(' || text_[offset] == ' ' || text_[offset] == '\t')) ++offset;
    size_t end = offset;
    while (end < text_.size() && isIdentChar(text_[end])) ++end;
    return shapeOfType(text_.substr(offset, end - offset), shape);
}

} // namespace fx
