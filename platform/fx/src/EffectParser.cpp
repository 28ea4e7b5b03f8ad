#include "EffectParser.h"

#include "ConstantExpression.h"
#include "InitializerValues.h"
#include "Lexer.h"

#include <cctype>

namespace fx {

namespace {

constexpr size_t kMaxDiagnostics = 100;

// Cg's fixed-point types have the same size as float in the HLSL the back
// end compiles, and the same spelling length, so they are renamed in place.
bool isFixedTypeName(const std::string& name)
{
    if (name.compare(0, 5, "fixed") != 0) {
        return false;
    }
    std::string suffix = name.substr(5);
    auto dim = [](char c) { return c >= '1' && c <= '4'; };
    return suffix.empty() || (suffix.size() == 1 && dim(suffix[0])) ||
           (suffix.size() == 3 && dim(suffix[0]) && suffix[1] == 'x' && dim(suffix[2]));
}

bool equalNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; b[i] != 0; ++i) {
        if (i >= a.size() ||
            std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size();
}

const char kPackMatrixMarker[] = "#pack_matrix";
const char kPragmaMarker[] = "#pragma";

} // namespace

EffectParser::EffectParser(const PreprocessedSource& source, Dialect dialect, ParsedEffect& out,
                           std::vector<Diagnostic>& diagnostics)
    : source_(source), dialect_(dialect), out_(out), diagnostics_(diagnostics)
{
}

bool EffectParser::run()
{
    out_ = ParsedEffect();
    out_.dialect = dialect_;
    out_.hlsl = source_.text;
    out_.lineOrigins = source_.lineOrigins;

    // Tokens of the whole text; a #pragma line becomes one marker token.
    Lexer lexer(source_.text);
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next()) {
        if (token.kind == TokenKind::Newline) {
            continue;
        }
        if (token.atLineStart && token.is("#")) {
            std::vector<Token> line;
            Token next = lexer.next();
            for (; next.kind != TokenKind::Newline && next.kind != TokenKind::End; next = lexer.next()) {
                line.push_back(next);
            }
            Token marker = token;
            marker.kind = TokenKind::Other;
            marker.text = kPragmaMarker;
            marker.endOffset = line.empty() ? token.endOffset : line.back().endOffset;
            if (line.size() >= 2 && line[0].isIdent("pragma") && line[1].isIdent("pack_matrix")) {
                if (line.size() == 5 && line[2].is("(") && line[4].is(")") &&
                    (line[3].isIdent("row_major") || line[3].isIdent("column_major"))) {
                    marker.text = std::string(kPackMatrixMarker) + " " + line[3].text;
                } else {
                    diagnostics_.push_back(makeDiagnostic(MessageKind::SyntaxError, dialect_,
                                                          locate(token.line).file, locate(token.line).line,
                                                          token.column,
                                                          "malformed #pragma pack_matrix is ignored", false));
                }
            }
            tokens_.push_back(marker);
            if (next.kind == TokenKind::End) {
                break;
            }
            continue;
        }
        if (dialect_ == Dialect::Cg && token.kind == TokenKind::Identifier && isFixedTypeName(token.text)) {
            out_.hlsl.replace(token.offset, 5, "float");
        }
        tokens_.push_back(std::move(token));
    }
    end_.kind = TokenKind::End;
    end_.line = source_.lineOrigins.empty() ? 1 : static_cast<int>(source_.lineOrigins.size());
    end_.column = 1;
    end_.offset = end_.endOffset = source_.text.size();

    topLevel();
    checkEntryPoints();
    return !failed_;
}

// ---------------------------------------------------------------------------
// Token access

const Token& EffectParser::peek(size_t ahead) const
{
    return at_ + ahead < tokens_.size() ? tokens_[at_ + ahead] : end_;
}

bool EffectParser::accept(const char* punct)
{
    if (isPunct(punct)) {
        ++at_;
        return true;
    }
    return false;
}

bool EffectParser::expect(const char* punct)
{
    if (accept(punct)) {
        return true;
    }
    syntaxError(peek());
    return false;
}

bool EffectParser::expectIdentifier(std::string& name)
{
    if (peek().kind == TokenKind::Identifier) {
        name = peek().text;
        ++at_;
        return true;
    }
    syntaxError(peek());
    return false;
}

size_t EffectParser::skipBalanced()
{
    size_t open = at_;
    int depth = 0;
    while (!atEnd()) {
        const Token& token = peek();
        if (token.is("(") || token.is("[") || token.is("{")) {
            ++depth;
        } else if (token.is(")") || token.is("]") || token.is("}")) {
            --depth;
            if (depth == 0) {
                return at_++;
            }
        }
        ++at_;
    }
    const char* closer = tokens_[open].is("(") ? ")" : tokens_[open].is("[") ? "]" : "}";
    error(MessageKind::SyntaxError, end_, std::string("unexpected end of file, missing '") + closer + "'");
    return tokens_.empty() ? 0 : tokens_.size() - 1;
}

size_t EffectParser::findStatementEnd(size_t from) const
{
    int depth = 0;
    for (size_t i = from; i < tokens_.size(); ++i) {
        const Token& token = tokens_[i];
        if (token.is("(") || token.is("[") || token.is("{")) {
            ++depth;
        } else if (token.is(")") || token.is("]") || token.is("}")) {
            if (depth == 0) {
                return i;
            }
            --depth;
        } else if (depth == 0 && (token.is(";") || token.is(","))) {
            return i;
        }
    }
    return tokens_.size();
}

void EffectParser::recover()
{
    int depth = 0;
    while (!atEnd()) {
        const Token& token = peek();
        ++at_;
        if (token.is("(") || token.is("[") || token.is("{")) {
            ++depth;
        } else if (token.is(")") || token.is("]") || token.is("}")) {
            if (depth == 0) {
                return;
            }
            --depth;
            if (depth == 0 && token.is("}")) {
                accept(";");
                return;
            }
        } else if (depth == 0 && token.is(";")) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Messages and output

SourceLocation EffectParser::locate(int outputLine) const
{
    if (outputLine >= 1 && static_cast<size_t>(outputLine) <= source_.lineOrigins.size()) {
        return source_.lineOrigins[static_cast<size_t>(outputLine) - 1];
    }
    if (!source_.lineOrigins.empty()) {
        return source_.lineOrigins.back();
    }
    return SourceLocation{"", outputLine};
}

void EffectParser::error(MessageKind kind, const Token& at, const std::string& text)
{
    failed_ = true;
    if (diagnostics_.size() >= kMaxDiagnostics) {
        return;
    }
    SourceLocation where = locate(at.line);
    diagnostics_.push_back(makeDiagnostic(kind, dialect_, where.file, where.line, at.column, text));
}

void EffectParser::syntaxError(const Token& at)
{
    if (at.kind == TokenKind::End) {
        error(MessageKind::SyntaxError, at, "syntax error: unexpected end of file");
    } else {
        error(MessageKind::SyntaxError, at, "syntax error: unexpected token '" + at.text + "'");
    }
}

void EffectParser::blank(size_t fromOffset, size_t toOffset)
{
    for (size_t i = fromOffset; i < toOffset && i < out_.hlsl.size(); ++i) {
        if (out_.hlsl[i] != '\n') {
            out_.hlsl[i] = ' ';
        }
    }
}

void EffectParser::blankTokens(size_t first, size_t last)
{
    if (first >= tokens_.size() || last < first) {
        return;
    }
    if (last >= tokens_.size()) {
        last = tokens_.size() - 1;
    }
    blank(tokens_[first].offset, tokens_[last].endOffset);
}

std::string EffectParser::textOf(size_t first, size_t last) const
{
    if (first >= tokens_.size() || last < first) {
        return "";
    }
    if (last >= tokens_.size()) {
        last = tokens_.size() - 1;
    }
    return source_.text.substr(tokens_[first].offset, tokens_[last].endOffset - tokens_[first].offset);
}

// ---------------------------------------------------------------------------
// Declarations

bool EffectParser::isKeyword(const Token& token, const char* keyword) const
{
    // D3D9 effects read their keywords in any case (old files write
    // Technique and Pass); Cg's are exact.
    if (token.kind != TokenKind::Identifier) {
        return false;
    }
    return token.text == keyword || (dialect_ == Dialect::D3D9 && equalNoCase(token.text, keyword));
}

bool EffectParser::startsTechnique() const
{
    // `technique name {`, `technique name <`, `technique {`: not a
    // declaration of something that happens to be called Technique.
    size_t next = peek(1).kind == TokenKind::Identifier ? 2 : 1;
    return isPunct("{", next) || isPunct("<", next);
}

bool EffectParser::isPragma(const Token& token) const
{
    return token.kind == TokenKind::Other && !token.text.empty() && token.text[0] == '#';
}

void EffectParser::handlePragma()
{
    const std::string& text = peek().text;
    if (text.compare(0, sizeof(kPackMatrixMarker) - 1, kPackMatrixMarker) == 0) {
        rowMajorDefault_ = text.find("row_major") != std::string::npos;
    }
    ++at_;
}

void EffectParser::topLevel()
{
    while (!atEnd()) {
        const Token& token = peek();
        size_t before = at_;
        if (isPragma(token)) {
            handlePragma();
        } else if (token.is(";")) {
            ++at_;
        } else if (isKeyword(token, "technique") && startsTechnique()) {
            parseTechnique();
        } else if (token.isIdent("technique10") || token.isIdent("technique11")) {
            error(MessageKind::Unsupported, token,
                  "'" + token.text + "' is a Direct3D 10 effect construct; use 'technique'");
            ++at_;
            while (!atEnd() && !isPunct("{")) {
                ++at_;
            }
            if (!atEnd()) {
                skipBalanced();
            }
        } else if (token.isIdent("struct")) {
            parseStruct();
        } else if (token.isIdent("typedef")) {
            parseTypedef();
        } else if (token.isIdent("cbuffer") || token.isIdent("tbuffer")) {
            parseBuffer();
        } else if (token.is("[")) {
            skipBalanced(); // an attribute such as [numthreads(1,1,1)]
        } else {
            parseDeclaration();
        }
        if (at_ == before) {
            syntaxError(peek());
            ++at_;
        }
    }
}

void EffectParser::parseModifiers(Modifiers& modifiers)
{
    static const char* const kIgnored[] = {"uniform", "extern", "volatile", "inline", "precise", "groupshared",
                                           "nointerpolation", "linear", "centroid", "noperspective", "sample",
                                           "snorm", "unorm", "in", "out", "inout"};
    for (;;) {
        const Token& token = peek();
        if (token.kind != TokenKind::Identifier) {
            return;
        }
        if (token.text == "static") {
            modifiers.isStatic = true;
        } else if (token.text == "const") {
            modifiers.isConst = true;
        } else if (token.text == "row_major") {
            modifiers.rowMajor = true;
        } else if (token.text == "column_major") {
            modifiers.columnMajor = true;
        } else if (token.text == "shared") {
            // Shared across effects of a pool: meaningless to the HLSL compiler.
            blankTokens(at_, at_);
        } else {
            bool ignored = false;
            for (const char* name : kIgnored) {
                ignored = ignored || token.text == name;
            }
            if (!ignored) {
                return;
            }
        }
        ++at_;
    }
}

bool EffectParser::parseType(TypeSpec& type)
{
    const Token& token = peek();
    if (token.isIdent("struct")) {
        ++at_;
        std::string name;
        if (peek().kind == TokenKind::Identifier) {
            name = peek().text;
            ++at_;
        }
        type = TypeSpec();
        type.kind = TypeKind::Struct;
        type.base = BaseType::Struct;
        if (isPunct("{")) {
            skipBalanced();
            if (!name.empty()) {
                typeNames_[name] = type;
            }
        } else if (name.empty()) {
            syntaxError(peek());
            return false;
        }
        return true;
    }
    if (token.kind != TokenKind::Identifier) {
        return false;
    }
    auto named = typeNames_.find(token.text);
    if (named != typeNames_.end()) {
        type = named->second;
        ++at_;
        return true;
    }
    if (builtinTypeFromName(token.text, dialect_, type)) {
        bool generic = token.text == "vector" || token.text == "matrix";
        ++at_;
        if (generic && isPunct("<")) {
            // vector<float, 3>, matrix<float, 3, 4>
            ++at_;
            BaseType base;
            if (peek().kind != TokenKind::Identifier || !scalarTypeFromName(peek().text, dialect_, base)) {
                syntaxError(peek());
                return false;
            }
            ++at_;
            int dims[2] = {0, 0};
            int count = type.isMatrix ? 2 : 1;
            for (int i = 0; i < count; ++i) {
                if (!expect(",")) {
                    return false;
                }
                const Token& size = peek();
                if (size.kind != TokenKind::Number || size.text.size() != 1 || size.text[0] < '1' ||
                    size.text[0] > '4') {
                    error(MessageKind::SyntaxError, size, "dimension must be 1, 2, 3 or 4, not '" + size.text + "'");
                    return false;
                }
                dims[i] = size.text[0] - '0';
                ++at_;
            }
            if (!expect(">")) {
                return false;
            }
            type.base = base;
            if (type.isMatrix) {
                type.rows = dims[0];
                type.columns = dims[1];
            } else {
                type.columns = dims[0];
            }
        } else if (isPunct("<")) {
            // Template arguments of object types (Texture2D<float4>) do not
            // change what the effect sees.
            int depth = 0;
            while (!atEnd()) {
                if (isPunct("<")) {
                    ++depth;
                } else if (isPunct(">")) {
                    if (--depth == 0) {
                        ++at_;
                        break;
                    }
                } else if (isPunct(">>")) {
                    depth -= 2;
                    if (depth <= 0) {
                        ++at_;
                        break;
                    }
                }
                ++at_;
            }
        }
        return true;
    }
    // A type this parser does not know, e.g. RWTexture2D or an interface:
    // the HLSL compiler will judge it. Only `Name identifier` is taken as one.
    if (peek(1).kind == TokenKind::Identifier) {
        type = TypeSpec();
        ++at_;
        return true;
    }
    return false;
}

void EffectParser::parseStruct()
{
    size_t start = at_;
    TypeSpec type;
    if (!parseType(type)) {
        recover();
        return;
    }
    if (accept(";")) {
        return;
    }
    parseVariables(start, Modifiers(), type);
}

void EffectParser::parseTypedef()
{
    ++at_;
    Modifiers modifiers;
    parseModifiers(modifiers);
    TypeSpec type;
    if (!parseType(type)) {
        syntaxError(peek());
        recover();
        return;
    }
    for (;;) {
        std::string name;
        if (!expectIdentifier(name)) {
            recover();
            return;
        }
        int size = 0;
        if (isPunct("[") && !parseArrayDimensions(size)) {
            recover();
            return;
        }
        typeNames_[name] = type;
        if (accept(",")) {
            continue;
        }
        if (!expect(";")) {
            recover();
        }
        return;
    }
}

void EffectParser::parseBuffer()
{
    ++at_;
    std::string name;
    if (!expectIdentifier(name)) {
        recover();
        return;
    }
    while (accept(":")) {
        if (peek().kind == TokenKind::Identifier) {
            ++at_;
            if (isPunct("(")) {
                skipBalanced();
            }
        }
    }
    if (!expect("{")) {
        recover();
        return;
    }
    while (!atEnd() && !isPunct("}")) {
        size_t before = at_;
        if (isPragma(peek())) {
            handlePragma();
        } else {
            parseDeclaration();
        }
        if (at_ == before) {
            ++at_;
        }
    }
    expect("}");
    accept(";");
}

void EffectParser::parseDeclaration()
{
    size_t start = at_;
    Modifiers modifiers;
    parseModifiers(modifiers);
    TypeSpec type;
    if (!parseType(type)) {
        syntaxError(peek());
        recover();
        return;
    }
    if (peek().kind == TokenKind::Identifier && isPunct("(", 1)) {
        std::string name = peek().text;
        ++at_;
        parseFunction(name);
        return;
    }
    if (accept(";")) {
        return;
    }
    parseVariables(start, modifiers, type);
}

void EffectParser::parseFunction(const std::string& name)
{
    skipBalanced(); // the parameter list
    while (accept(":")) {
        if (peek().kind != TokenKind::Identifier) {
            syntaxError(peek());
            recover();
            return;
        }
        ++at_;
        if (isPunct("(")) {
            skipBalanced();
        }
    }
    if (isPunct("{")) {
        skipBalanced();
        functions_.insert(name);
        return;
    }
    if (!expect(";")) {
        recover();
    }
}

bool EffectParser::parseArrayDimensions(int& size)
{
    long long total = 1;
    while (isPunct("[")) {
        size_t open = at_;
        size_t close = skipBalanced();
        std::vector<Token> expression;
        bool known = true;
        for (size_t i = open + 1; i < close; ++i) {
            Token token = tokens_[i];
            if (token.kind == TokenKind::Identifier) {
                auto constant = integerConstants_.find(token.text);
                if (constant == integerConstants_.end()) {
                    known = false;
                    break;
                }
                token.kind = TokenKind::Number;
                token.text = std::to_string(constant->second);
            }
            expression.push_back(token);
        }
        ConstantValue value;
        std::string message;
        size_t errorToken = 0;
        if (!known || !evaluateConstantExpression(expression, value, message, errorToken) ||
            value.asSigned() <= 0 || value.asSigned() > (1 << 24)) {
            error(MessageKind::SyntaxError, tokens_[open], "array size must be a positive integer constant");
            return false;
        }
        total *= value.asSigned();
        if (total > (1 << 24)) {
            error(MessageKind::SyntaxError, tokens_[open], "array is too large");
            return false;
        }
    }
    size = static_cast<int>(total);
    return true;
}

void EffectParser::parseVariables(size_t start, const Modifiers& modifiers, const TypeSpec& type)
{
    for (;;) {
        const Token nameToken = peek();
        std::string name;
        if (!expectIdentifier(name)) {
            recover();
            break;
        }
        ParameterInfo parameter;
        parameter.name = name;
        if (isPunct("[") && !parseArrayDimensions(parameter.arraySize)) {
            recover();
            break;
        }
        // Semantics, register bindings and annotations, in any order.
        while (isPunct(":") || isPunct("<")) {
            if (isPunct("<")) {
                size_t open = at_;
                parseAnnotations(parameter.annotations);
                blankTokens(open, at_ - 1);
                continue;
            }
            ++at_;
            const Token& what = peek();
            if (what.kind != TokenKind::Identifier) {
                syntaxError(what);
                break;
            }
            ++at_;
            if ((what.text == "register" || what.text == "packoffset") && isPunct("(")) {
                skipBalanced();
            } else {
                parameter.semantic = what.text;
            }
        }
        std::vector<double> defaults;
        if (accept("=")) {
            size_t equals = at_ - 1;
            const Token& value = peek();
            if (isKeyword(value, "sampler_state")) {
                parseSamplerState();
                blankTokens(equals, at_ - 1);
            } else if (isKeyword(value, "compile") && type.kind == TypeKind::Shader) {
                parseGlobalProgram(name, type);
            } else {
                size_t end = findStatementEnd(at_);
                if (type.kind == TypeKind::Numeric) {
                    readConstantInitializer(tokens_, at_, end, dialect_, defaults);
                }
                at_ = end;
            }
        }

        if (!variables_.insert(name).second) {
            error(MessageKind::Redefinition, nameToken, "redefinition of '" + name + "'");
        }
        if (type.kind == TypeKind::Numeric && (modifiers.isConst || modifiers.isStatic) && defaults.size() == 1 &&
            parameter.arraySize == 0 && type.rows == 1 && type.columns == 1) {
            // Named integer constants may size the arrays that follow.
            integerConstants_[name] = static_cast<long long>(defaults[0]);
        }
        bool isParameter = !modifiers.isStatic && !modifiers.isConst && type.kind != TypeKind::Void &&
                           type.kind != TypeKind::Shader;
        if (isParameter) {
            parameter.type = type.base;
            parameter.rows = type.rows;
            parameter.columns = type.columns;
            if (type.isMatrix) {
                parameter.rowMajor = modifiers.rowMajor || (!modifiers.columnMajor && rowMajorDefault_);
            }
            size_t elements = static_cast<size_t>(type.rows * type.columns) *
                              static_cast<size_t>(parameter.arraySize > 0 ? parameter.arraySize : 1);
            if (defaults.size() == 1 && elements > 1 && parameter.arraySize == 0) {
                defaults.assign(elements, defaults[0]); // float4 c = 1; sets every component
            } else if (defaults.size() != elements) {
                defaults.clear();
            }
            out_.parameters.push_back(std::move(parameter));
            out_.parameterDefaults.push_back(std::move(defaults));
        }

        if (accept(",")) {
            continue;
        }
        if (!expect(";")) {
            recover();
        }
        break;
    }
    if (type.effectOnly) {
        blankTokens(start, at_ - 1);
    }
}

void EffectParser::parseSamplerState()
{
    ++at_; // sampler_state
    if (!expect("{")) {
        return;
    }
    while (!atEnd() && !isPunct("}")) {
        std::string name;
        if (!expectIdentifier(name)) {
            recover();
            continue;
        }
        if (isPunct("[")) {
            skipBalanced();
        }
        if (!expect("=")) {
            recover();
            continue;
        }
        size_t end = findStatementEnd(at_);
        at_ = end;
        if (!expect(";")) {
            recover();
        }
    }
    expect("}");
}

void EffectParser::parseGlobalProgram(const std::string& name, const TypeSpec& type)
{
    StateAssignment state;
    if (parseProgramValue(state, type.shaderStage) && state.program >= 0) {
        programVariables_[name] = state.program;
    }
}

} // namespace fx
