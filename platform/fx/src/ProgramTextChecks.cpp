#include "ProgramTextChecks.h"

#include "ConstantExpression.h"
#include "DiagnosticCodes.h"
#include "Lexer.h"

#include <set>

namespace fx {

namespace {

bool isBitwiseOperator(const Token& token) {
    static const std::set<std::string> operators = {"&", "|", "^", "~", "<<", ">>", "&=", "|=", "^=", "<<=", ">>="};
    return token.kind == TokenKind::Punct && operators.count(token.text) != 0;
}

// Words after which a name and '[' index an array rather than declare one.
bool isStatementWord(const Token& token) {
    static const std::set<std::string> words = {"return", "else", "case", "do", "goto", "typedef"};
    return words.count(token.text) != 0;
}

// `_11_12` or `_m00_m01`: the elements a matrix swizzle names, as pairs of
// digits; empty when `name` is no matrix swizzle.
std::vector<std::string> matrixSwizzleElements(const std::string& name) {
    std::vector<std::string> elements;
    size_t at = 0;
    while (at < name.size()) {
        if (name[at] != '_') return {};
        const bool zeroBased = at + 1 < name.size() && name[at + 1] == 'm';
        const size_t digits = at + (zeroBased ? 2 : 1);
        if (digits + 2 > name.size()) return {};
        const char low = zeroBased ? '0' : '1';
        const char high = zeroBased ? '3' : '4';
        for (size_t k = digits; k < digits + 2; ++k)
            if (name[k] < low || name[k] > high) return {};
        elements.push_back(std::string(1, static_cast<char>(name[digits] - low)) +
                           static_cast<char>(name[digits + 1] - low));
        at = digits + 2;
    }
    return elements;
}

bool writesTarget(const Token& token) {
    static const std::set<std::string> operators = {"=", "+=", "-=", "*=", "/=", "%=", "++", "--"};
    return token.kind == TokenKind::Punct && operators.count(token.text) != 0;
}

class Checker {
public:
    Checker(const ParsedEffect& effect, std::vector<Diagnostic>& diagnostics)
        : effect_(effect), diagnostics_(diagnostics) {
        Lexer lexer(effect.hlsl);
        for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next())
            if (token.kind != TokenKind::Newline) tokens_.push_back(token);
    }

    bool run() {
        for (size_t i = 0; i < tokens_.size(); ++i) {
            if (isBitwiseOperator(tokens_[i])) bitwise(tokens_[i]);
            if (i >= 1 && i + 1 < tokens_.size() && declaresArray(i)) arraySizes(i + 1);
            if (i + 2 < tokens_.size() && tokens_[i].is(".") && writesTarget(tokens_[i + 2]))
                matrixSwizzleTarget(tokens_[i + 1]);
        }
        return clean_;
    }

private:
    // `type name [`: a name right after another name can only be declared.
    bool declaresArray(size_t name) const {
        const Token& type = tokens_[name - 1];
        return tokens_[name].kind == TokenKind::Identifier && type.kind == TokenKind::Identifier &&
               !isStatementWord(type) && tokens_[name + 1].is("[");
    }

    void bitwise(const Token& token) {
        report(MessageKind::NotInProfile, token,
               effect_.dialect == Dialect::D3D9 ? "Bitwise operations not supported on legacy targets."
                                                : "bitwise operator '" + token.text + "' is not supported in this profile");
    }

    // Each dimension that is a constant of numbers alone must be positive;
    // ones naming constants are glslang's to check.
    void arraySizes(size_t open) {
        while (open < tokens_.size() && tokens_[open].is("[")) {
            std::vector<Token> expression;
            size_t at = open + 1;
            int depth = 1;
            bool numeric = true;
            for (; at < tokens_.size(); ++at) {
                if (tokens_[at].is("[")) ++depth;
                if (tokens_[at].is("]") && --depth == 0) break;
                if (tokens_[at].kind == TokenKind::Identifier) numeric = false;
                expression.push_back(tokens_[at]);
            }
            if (at >= tokens_.size()) return;
            ConstantValue value;
            std::string error;
            size_t errorToken = 0;
            if (numeric && !expression.empty() && evaluateConstantExpression(expression, value, error, errorToken) &&
                value.asSigned() <= 0)
                report(MessageKind::SyntaxError, tokens_[open], "array size must be a positive integer constant");
            open = at + 1;
        }
    }

    // glslang splits a write through a matrix swizzle into one write per
    // element, so an element named twice is only seen here.
    void matrixSwizzleTarget(const Token& name) {
        const std::vector<std::string> elements = matrixSwizzleElements(name.text);
        std::set<std::string> seen;
        for (const std::string& element : elements)
            if (!seen.insert(element).second) {
                report(MessageKind::SyntaxError, name,
                       "l-value specifies a component more than once; a swizzle that is written must name each "
                       "component at most once");
                return;
            }
    }

    void report(MessageKind kind, const Token& token, const std::string& text) {
        const size_t origin = static_cast<size_t>(token.line - 1);
        const SourceLocation where =
            origin < effect_.lineOrigins.size() ? effect_.lineOrigins[origin] : SourceLocation{};
        diagnostics_.push_back(makeDiagnostic(kind, effect_.dialect, where.file, where.line, token.column, text));
        clean_ = false;
    }

    const ParsedEffect& effect_;
    std::vector<Diagnostic>& diagnostics_;
    std::vector<Token> tokens_;
    bool clean_ = true;
};

} // namespace

bool checkProgramText(const ParsedEffect& effect, std::vector<Diagnostic>& diagnostics) {
    return Checker(effect, diagnostics).run();
}

} // namespace fx
