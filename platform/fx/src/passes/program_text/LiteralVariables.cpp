#include "LiteralVariables.h"

#include "Lexer.h"

#include <cctype>
#include <map>
#include <set>

namespace fx {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Digits with a point or an exponent, and no suffix but f: a literal of
// type float. Hex numbers, integers and literals of other types are not.
bool isFloatLiteral(const std::string& text) {
    size_t end = text.size();
    if (end > 0 && (text[end - 1] == 'f' || text[end - 1] == 'F')) --end;
    size_t at = 0;
    bool digits = false;
    while (at < end && isDigit(text[at])) ++at, digits = true;
    const bool point = at < end && text[at] == '.';
    if (point)
        for (++at; at < end && isDigit(text[at]); ++at) digits = true;
    if (!digits) return false;
    const bool exponent = at < end && (text[at] == 'e' || text[at] == 'E');
    if (exponent) {
        ++at;
        if (at < end && (text[at] == '+' || text[at] == '-')) ++at;
        const size_t first = at;
        while (at < end && isDigit(text[at])) ++at;
        if (at == first) return false;
    }
    return at == end && (point || exponent);
}

// Tokens after which a literal would be stored to or taken apart: such text
// is refused as written, never turned into something that compiles.
bool storesOrSelects(const Token& token) {
    static const char* const kSpellings[] = {
        "=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^=", "++", "--", ".", "["};
    for (const char* spelling : kSpellings)
        if (token.is(spelling)) return true;
    return false;
}

bool isQualifier(const std::string& word) {
    return word == "static" || word == "const" || word == "uniform" || word == "volatile" || word == "extern" ||
           word == "row_major" || word == "column_major" || word == "precise" || word == "shared";
}

// `word` is `scalar` or its vector or matrix form (`int`, `int3`, `int2x3`).
bool isShapeOf(const std::string& word, const std::string& scalar) {
    if (word.compare(0, scalar.size(), scalar) != 0) return false;
    const std::string shape = word.substr(scalar.size());
    return shape.empty() || (shape.size() == 1 && isDigit(shape[0])) ||
           (shape.size() == 3 && isDigit(shape[0]) && shape[1] == 'x' && isDigit(shape[2]));
}

// int, uint2, bool3x3, dword...: a type whose constants may size arrays.
bool isIntegerType(const std::string& word) {
    for (const char* scalar : {"int", "uint", "bool", "dword", "min16int", "min12int", "min16uint"})
        if (isShapeOf(word, scalar)) return true;
    return false;
}

// A scalar, vector or matrix type's name, whose "call" is a constructor.
bool isNumericTypeName(const std::string& word) {
    if (word == "vector" || word == "matrix" || isIntegerType(word)) return true;
    for (const char* scalar : {"float", "half", "double", "fixed"})
        if (isShapeOf(word, scalar)) return true;
    return false;
}

// What the first words of a statement declare.
struct Declaration {
    bool isStatic = false;
    bool isConst = false;
    bool isParameter = false; // `uniform` or `extern`: its value is set from outside
    bool integerType = false;
};

Declaration declarationOf(const std::vector<Token>& statement) {
    Declaration declaration;
    for (const Token& token : statement) {
        if (token.kind != TokenKind::Identifier) break;
        if (!isQualifier(token.text)) {
            declaration.integerType = isIntegerType(token.text);
            break;
        }
        declaration.isStatic = declaration.isStatic || token.text == "static";
        declaration.isConst = declaration.isConst || token.text == "const";
        declaration.isParameter = declaration.isParameter || token.text == "uniform" || token.text == "extern";
    }
    return declaration;
}

bool endsOperand(const Token& token) {
    return token.kind == TokenKind::Number || token.kind == TokenKind::Identifier || token.is(")") || token.is("]");
}

// Whether an initialiser computes: a binary arithmetic operator, or a call
// that is not a constructor. A list of numbers is rounded once whichever way
// it is read.
bool computes(const std::vector<Token>& tokens, size_t from) {
    for (size_t i = from; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        const bool arithmetic = token.is("+") || token.is("-") || token.is("*") || token.is("/") || token.is("%");
        if (arithmetic && i > from && endsOperand(tokens[i - 1])) return true;
        if (token.kind == TokenKind::Identifier && i + 1 < tokens.size() && tokens[i + 1].is("(") &&
            !isNumericTypeName(token.text))
            return true;
    }
    return false;
}

// Names no text uses, each exactly as long as the literal it replaces:
// `_` and a letter, then letters and digits. The second letter is never one
// the preamble's own names begin with (`_fx`, `_fl`, `_h1x`, `_m00`...).
class NameSource {
public:
    explicit NameSource(const std::string& text) {
        Lexer lexer(text);
        for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next())
            if (token.kind == TokenKind::Identifier) used_.insert(token.text);
    }

    // Empty when every name of that length is taken.
    std::string next(size_t length) {
        static const std::string kSecond = "abcdegijklnopqrstuvwxyzABCDEGIJKLNOPQRSTUVWXYZ";
        static const std::string kRest = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (length < 2) return {};
        for (unsigned long long& counter = counters_[length];; ++counter) {
            unsigned long long rest = counter;
            std::string name = "_";
            name += kSecond[rest % kSecond.size()];
            rest /= kSecond.size();
            while (name.size() < length) {
                name += kRest[rest % kRest.size()];
                rest /= kRest.size();
            }
            if (rest != 0) return {};
            if (used_.insert(name).second) {
                ++counter;
                return name;
            }
        }
    }

private:
    std::set<std::string> used_;
    std::map<size_t, unsigned long long> counters_;
};

enum class Block { Function, Initializer, Other };

class LiteralScan {
public:
    explicit LiteralScan(const std::string& text) : text_(text), names_(text) {}

    // The literals to read from variables, by offset.
    std::map<size_t, std::string> run() {
        Lexer lexer(text_);
        Token previous;
        for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next()) {
            if (token.kind == TokenKind::Newline) continue;
            take(previous, token, lexer);
            previous = token;
        }
        return std::move(replaced_);
    }

    std::vector<LiteralVariable> variables;

private:
    bool inFunction() const { return functionBlocks_ > 0; }

    void take(const Token& previous, const Token& token, Lexer& lexer) {
        if (token.is("{")) {
            open();
            return;
        }
        if (token.is("}")) {
            close();
            return;
        }
        if (inFunction()) {
            if (token.is(";")) {
                statement_.clear();
                return;
            }
            if (token.kind == TokenKind::Number && isFloatLiteral(token.text) && !refusesVariable(previous, lexer)) {
                const Declaration declaration = declarationOf(statement_);
                if (!(declaration.isConst && declaration.integerType)) replace(token);
            }
            statement_.push_back(token);
            return;
        }
        // At global level, or in a global's initialiser list.
        if (token.is(";") && blocks_.empty()) {
            endGlobalStatement();
            return;
        }
        if (token.is("(")) ++parentheses_;
        if (token.is(")") && parentheses_ > 0) --parentheses_;
        if (token.is("=") && parentheses_ == 0 && blocks_.empty() && initializer_ == 0)
            initializer_ = statement_.size() + 1;
        if (token.kind == TokenKind::Number && isFloatLiteral(token.text) && !refusesVariable(previous, lexer))
            globalLiterals_.push_back(token);
        statement_.push_back(token);
    }

    // A literal followed by what would store to it or select from it.
    static bool refusesVariable(const Token& previous, Lexer& lexer) {
        if (previous.is("++") || previous.is("--")) return true;
        const Lexer::Position at = lexer.position();
        Token next = lexer.next();
        while (next.kind == TokenKind::Newline) next = lexer.next();
        lexer.restore(at);
        return storesOrSelects(next);
    }

    void open() {
        Block block = Block::Other;
        if (inFunction()) {
            block = Block::Function;
        } else if (!blocks_.empty()) {
            block = blocks_.back();
        } else if (initializer_ > 0) {
            block = Block::Initializer;
        } else {
            const bool typeBlock = !statement_.empty() && statement_.front().kind == TokenKind::Identifier &&
                                   (statement_.front().text == "struct" || statement_.front().text == "cbuffer" ||
                                    statement_.front().text == "tbuffer" || statement_.front().text == "interface" ||
                                    statement_.front().text == "class");
            bool parameters = false;
            for (const Token& token : statement_) parameters = parameters || token.is("(");
            if (!typeBlock && parameters) block = Block::Function;
        }
        blocks_.push_back(block);
        if (block == Block::Function) {
            ++functionBlocks_;
            statement_.clear();
            globalLiterals_.clear();
        }
    }

    void close() {
        if (blocks_.empty()) return;
        const Block block = blocks_.back();
        blocks_.pop_back();
        if (block == Block::Function) {
            --functionBlocks_;
            statement_.clear();
            if (!inFunction()) resetGlobalStatement();
        } else if (block != Block::Initializer && blocks_.empty()) {
            resetGlobalStatement();
        }
    }

    // A `static` global whose initialiser computes has its literals read
    // from variables; other globals keep theirs.
    void endGlobalStatement() {
        const Declaration declaration = declarationOf(statement_);
        if (declaration.isStatic && !declaration.isParameter && !declaration.integerType && initializer_ > 0 &&
            computes(statement_, initializer_))
            for (const Token& literal : globalLiterals_)
                if (literal.offset > statement_[initializer_ - 1].offset) replace(literal);
        resetGlobalStatement();
    }

    void resetGlobalStatement() {
        statement_.clear();
        globalLiterals_.clear();
        parentheses_ = 0;
        initializer_ = 0;
    }

    void replace(const Token& literal) {
        auto known = nameOf_.find(literal.text);
        if (known == nameOf_.end()) {
            const std::string name = names_.next(literal.text.size());
            if (name.empty()) return;
            known = nameOf_.emplace(literal.text, name).first;
            variables.push_back({name, literal.text});
        }
        replaced_[literal.offset] = known->second;
    }

    const std::string& text_;
    NameSource names_;
    std::map<std::string, std::string> nameOf_;
    std::map<size_t, std::string> replaced_;
    std::vector<Block> blocks_;
    int functionBlocks_ = 0;
    std::vector<Token> statement_;      // since the last statement's end
    std::vector<Token> globalLiterals_; // the float literals of the global statement so far
    int parentheses_ = 0;
    size_t initializer_ = 0; // one past the global statement's `=`, 0 before it
};

} // namespace

bool readLiteralsFromVariables(std::string& text, std::vector<LiteralVariable>& variables) {
    LiteralScan scan(text);
    const std::map<size_t, std::string> replaced = scan.run();
    for (const auto& [offset, name] : replaced) text.replace(offset, name.size(), name);
    variables = std::move(scan.variables);
    return !replaced.empty();
}

std::string literalVariableDeclarations(const std::vector<LiteralVariable>& variables, const std::string& text) {
    if (variables.empty()) return {};
    std::set<std::string> named;
    Lexer lexer(text);
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next())
        if (token.kind == TokenKind::Identifier) named.insert(token.text);
    std::string declarations;
    for (const LiteralVariable& variable : variables)
        if (named.count(variable.name) != 0)
            declarations += "static float " + variable.name + " = " + variable.literal + ";\n";
    return declarations;
}

} // namespace fx
