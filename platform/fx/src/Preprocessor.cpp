#include "PreprocessorImpl.h"

#include "ConstantExpression.h"

#include <climits>

namespace fx {

namespace {

bool isConditionalDirective(const std::string& name)
{
    return name == "if" || name == "ifdef" || name == "ifndef" || name == "elif" || name == "else" ||
           name == "endif";
}

std::string spell(const std::vector<Token>& tokens, size_t from = 0)
{
    std::string text;
    for (size_t i = from; i < tokens.size(); ++i) {
        if (i > from && tokens[i].leadingSpace) {
            text += ' ';
        }
        text += tokens[i].text;
    }
    return text;
}

std::string unquote(const std::string& literal)
{
    if (literal.size() >= 2 && literal.front() == '"' && literal.back() == '"') {
        return literal.substr(1, literal.size() - 2);
    }
    return literal;
}

// NAME or NAME(params): what a predefined macro's name may look like.
bool validPredefinedName(const std::string& name)
{
    size_t i = 0;
    if (name.empty() || !isIdentStart(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    while (i < name.size() && isIdentChar(static_cast<unsigned char>(name[i]))) {
        ++i;
    }
    if (i == name.size()) {
        return true;
    }
    if (name[i] != '(' || name.back() != ')') {
        return false;
    }
    for (size_t j = i + 1; j + 1 < name.size(); ++j) {
        if (name[j] == '(' || name[j] == ')') {
            return false;
        }
    }
    return true;
}

} // namespace

Preprocessor::Preprocessor(const CompileOptions& options, PreprocessedSource& out,
                           std::vector<Diagnostic>& diagnostics)
    : options_(options), out_(out), diagnostics_(diagnostics), writer_(out)
{
}

bool Preprocessor::run(const std::string& source)
{
    out_.text.clear();
    out_.lineOrigins.clear();
    for (const MacroDefinition& definition : options_.macros) {
        predefine(definition);
    }
    auto top = std::make_unique<Frame>(source);
    top->displayName = options_.sourceName;
    top->presumedName = options_.sourceName;
    frames_.push_back(std::move(top));

    while (!frames_.empty() && !fatal_) {
        Token token;
        if (!nextToken(token)) {
            endFrame();
            continue;
        }
        if (isExpandable(token)) {
            std::vector<Token> result;
            if (expandInto(token, result)) {
                pending_.insert(pending_.begin(), result.begin(), result.end());
                continue;
            }
        }
        if (token.unterminated) {
            report(MessageKind::PreprocessorError, token,
                   token.text == "/*" ? "unterminated comment"
                                      : std::string("missing terminating ") + token.text.front() + " character");
        }
        writer_.emit(token, frame().presumedName);
        if (writer_.size() > PreprocessorLimits::kMaxOutputBytes) {
            fatal(MessageKind::LimitExceeded, token, "preprocessed text exceeds " +
                                                         std::to_string(PreprocessorLimits::kMaxOutputBytes >> 20) +
                                                         " MiB");
        }
    }
    writer_.finish();
    return !failed_;
}

// ---------------------------------------------------------------------------
// Token sources

Token Preprocessor::lexRaw()
{
    Token token = frame().lexer.next();
    long long line = static_cast<long long>(token.line) + frame().lineDelta;
    token.line = static_cast<int>(line < 1 ? 1 : line > INT_MAX ? INT_MAX : line);
    return token;
}

bool Preprocessor::skipping() const
{
    return !conditionals_.empty() && !conditionals_.back().active;
}

bool Preprocessor::nextFileToken(Token& token)
{
    bool newLine = false;
    for (;;) {
        if (fatal_ || frames_.empty()) {
            return false;
        }
        token = lexRaw();
        if (token.kind == TokenKind::End) {
            return false;
        }
        if (token.kind == TokenKind::Newline) {
            newLine = true;
            continue;
        }
        if (token.atLineStart && token.is("#")) {
            directive(token);
            newLine = true;
            continue;
        }
        if (skipping()) {
            frame().lexer.skipRestOfLine();
            continue;
        }
        if (newLine) {
            token.leadingSpace = true;
        }
        return true;
    }
}

bool Preprocessor::nextToken(Token& token)
{
    if (!pending_.empty()) {
        token = std::move(pending_.front());
        pending_.pop_front();
        return true;
    }
    if (isolated_) {
        return false;
    }
    return nextFileToken(token);
}

bool Preprocessor::nextIsOpenParen()
{
    if (!pending_.empty()) {
        return pending_.front().is("(");
    }
    if (isolated_ || frames_.empty()) {
        return false;
    }
    // Look past line ends in the file, then put everything back.
    Lexer::Position saved = frame().lexer.position();
    bool open = false;
    for (;;) {
        Token token = frame().lexer.next();
        if (token.kind == TokenKind::Newline) {
            continue;
        }
        open = token.is("(");
        break;
    }
    frame().lexer.restore(saved);
    return open;
}

std::vector<Token> Preprocessor::readDirectiveLine()
{
    std::vector<Token> line;
    for (;;) {
        Token token = lexRaw();
        if (token.kind == TokenKind::Newline || token.kind == TokenKind::End) {
            return line;
        }
        line.push_back(std::move(token));
    }
}

void Preprocessor::endFrame()
{
    Frame& ending = frame();
    while (conditionals_.size() > ending.conditionalBase) {
        const Conditional& open = conditionals_.back();
        reportAt(MessageKind::PreprocessorError, open.file, open.line, 1, "#if without #endif");
        conditionals_.pop_back();
    }
    frames_.pop_back();
}

// ---------------------------------------------------------------------------
// Directives

void Preprocessor::directive(const Token& hash)
{
    Token name = lexRaw();
    if (name.kind == TokenKind::Newline || name.kind == TokenKind::End) {
        return; // the null directive
    }
    if (name.kind != TokenKind::Identifier) {
        if (!skipping()) {
            report(MessageKind::PreprocessorError, name, "invalid preprocessor directive '#" + name.text + "'");
        }
        frame().lexer.skipRestOfLine();
        return;
    }
    if (skipping() && !isConditionalDirective(name.text)) {
        frame().lexer.skipRestOfLine();
        return;
    }
    if (name.text == "include") {
        doInclude(hash);
        return;
    }
    std::vector<Token> line = readDirectiveLine();
    if (name.text == "define") {
        doDefine(name, line);
    } else if (name.text == "undef") {
        doUndef(name, line);
    } else if (name.text == "if" || name.text == "ifdef" || name.text == "ifndef") {
        doIf(hash, line, name.text);
    } else if (name.text == "elif") {
        doElif(hash, line);
    } else if (name.text == "else") {
        doElse(hash, line);
    } else if (name.text == "endif") {
        doEndif(hash, line);
    } else if (name.text == "line") {
        doLine(hash, line);
    } else if (name.text == "error") {
        doError(hash, line);
    } else if (name.text == "pragma") {
        doPragma(hash, line);
    } else {
        report(MessageKind::PreprocessorError, name, "invalid preprocessor directive '#" + name.text + "'");
    }
}

void Preprocessor::warnExtraTokens(const std::vector<Token>& line, size_t from, const std::string& directiveName)
{
    if (line.size() > from) {
        report(MessageKind::ExtraTokens, line[from], "extra tokens at end of #" + directiveName + " directive",
               false);
    }
}

void Preprocessor::doInclude(const Token& at)
{
    Lexer& lexer = frame().lexer;
    Lexer::Position start = lexer.position();
    Token first = lexRaw();
    std::string name;
    bool system = false;
    std::vector<Token> rest;
    if (first.is("<")) {
        if (!lexer.readAngledName(name)) {
            report(MessageKind::PreprocessorError, first, "missing '>' in #include <FILENAME>");
            readDirectiveLine();
            return;
        }
        system = true;
        rest = readDirectiveLine();
        warnExtraTokens(rest, 0, "include");
    } else {
        lexer.restore(start);
        std::vector<Token> line = readDirectiveLine();
        if (!line.empty() && line[0].kind != TokenKind::String) {
            line = expandList(line);
        }
        if (line.empty()) {
            report(MessageKind::PreprocessorError, at, "#include expects \"FILENAME\" or <FILENAME>");
            return;
        }
        if (line[0].kind == TokenKind::String && !line[0].unterminated) {
            name = unquote(line[0].text);
            warnExtraTokens(line, 1, "include");
        } else if (line[0].is("<")) {
            size_t i = 1;
            for (; i < line.size() && !line[i].is(">"); ++i) {
                if (i > 1 && line[i].leadingSpace) {
                    name += ' ';
                }
                name += line[i].text;
            }
            if (i == line.size()) {
                report(MessageKind::PreprocessorError, line[0], "missing '>' in #include <FILENAME>");
                return;
            }
            system = true;
            warnExtraTokens(line, i + 1, "include");
        } else {
            report(MessageKind::PreprocessorError, line[0], "#include expects \"FILENAME\" or <FILENAME>");
            return;
        }
    }
    if (collecting_ > 0) {
        report(MessageKind::PreprocessorError, at, "#include is not allowed inside macro arguments");
        return;
    }
    if (frames_.size() >= PreprocessorLimits::kMaxIncludeDepth) {
        fatal(MessageKind::LimitExceeded, at,
              "#include nested too deeply (more than " + std::to_string(PreprocessorLimits::kMaxIncludeDepth) +
                  " levels) including '" + name + "'; is a file including itself?");
        return;
    }
    std::string contents;
    std::string displayName;
    if (options_.includes == nullptr ||
        !options_.includes->open(name, system, frame().displayName, contents, displayName)) {
        report(MessageKind::IncludeNotFound, at, "failed to open source file: '" + name + "'");
        return;
    }
    if (onceFiles_.count(displayName) != 0) {
        return;
    }
    ++includes_;
    includedBytes_ += contents.size();
    if (includes_ > PreprocessorLimits::kMaxIncludes || includedBytes_ > PreprocessorLimits::kMaxIncludedBytes) {
        fatal(MessageKind::LimitExceeded, at, "too much included text (more than " +
                                                  std::to_string(PreprocessorLimits::kMaxIncludes) + " files or " +
                                                  std::to_string(PreprocessorLimits::kMaxIncludedBytes >> 20) +
                                                  " MiB)");
        return;
    }
    auto included = std::make_unique<Frame>(std::move(contents));
    included->displayName = displayName;
    included->presumedName = displayName;
    included->conditionalBase = conditionals_.size();
    frames_.push_back(std::move(included));
}

void Preprocessor::defineMacro(const Token& at, Macro macro)
{
    if (macro.name == "__LINE__" || macro.name == "__FILE__") {
        report(MessageKind::PreprocessorError, at, "'" + macro.name + "' cannot be redefined");
        return;
    }
    auto existing = macros_.find(macro.name);
    if (existing != macros_.end()) {
        if (sameDefinition(*existing->second, macro)) {
            return;
        }
        report(MessageKind::MacroRedefinition, at, "macro redefinition: '" + macro.name + "'", false);
    }
    store(std::move(macro));
}

void Preprocessor::store(Macro macro)
{
    macro.id = macroIds_.emplace(macro.name, static_cast<int>(macroIds_.size())).first->second;
    std::string name = macro.name;
    macros_[name] = std::make_shared<const Macro>(std::move(macro));
}

void Preprocessor::doDefine(const Token& at, const std::vector<Token>& line)
{
    Macro macro;
    std::string error;
    size_t errorToken = 0;
    if (!parseMacroDefinition(line, macro, error, errorToken)) {
        report(MessageKind::PreprocessorError, errorToken < line.size() ? line[errorToken] : at, error);
        return;
    }
    defineMacro(line[0], std::move(macro));
}

void Preprocessor::doUndef(const Token& at, const std::vector<Token>& line)
{
    if (line.empty() || line[0].kind != TokenKind::Identifier) {
        report(MessageKind::PreprocessorError, line.empty() ? at : line[0], "#undef expects a macro name");
        return;
    }
    if (line[0].text == "defined") {
        report(MessageKind::PreprocessorError, line[0], "'defined' cannot be used as a macro name");
        return;
    }
    macros_.erase(line[0].text);
    warnExtraTokens(line, 1, "undef");
}

bool Preprocessor::evaluateCondition(const Token& at, const std::vector<Token>& line)
{
    // `defined` is resolved before expansion so that its operand stays a name,
    // and once more afterwards for a `defined` that a macro produced.
    auto resolveDefined = [this](const std::vector<Token>& in, std::vector<Token>& out) {
        for (size_t i = 0; i < in.size(); ++i) {
            if (!in[i].isIdent("defined")) {
                out.push_back(in[i]);
                continue;
            }
            size_t j = i + 1;
            bool parenthesized = j < in.size() && in[j].is("(");
            if (parenthesized) {
                ++j;
            }
            if (j >= in.size() || in[j].kind != TokenKind::Identifier) {
                report(MessageKind::PreprocessorError, j < in.size() ? in[j] : in[i],
                       "'defined' expects a macro name");
                return false;
            }
            const std::string& name = in[j].text;
            bool isDefined = macros_.count(name) != 0 || name == "__LINE__" || name == "__FILE__";
            if (parenthesized) {
                ++j;
                if (j >= in.size() || !in[j].is(")")) {
                    report(MessageKind::PreprocessorError, j < in.size() ? in[j] : in[i],
                           "missing ')' after 'defined'");
                    return false;
                }
            }
            Token value = in[i];
            value.kind = TokenKind::Number;
            value.text = isDefined ? "1" : "0";
            out.push_back(value);
            i = j;
        }
        return true;
    };
    std::vector<Token> resolved;
    if (!resolveDefined(line, resolved)) {
        return false;
    }
    std::vector<Token> expanded = expandList(resolved);
    std::vector<Token> final;
    if (!resolveDefined(expanded, final)) {
        return false;
    }
    ConstantValue value;
    std::string error;
    size_t errorToken = 0;
    if (!evaluateConstantExpression(final, value, error, errorToken)) {
        const Token& where = errorToken < final.size() ? final[errorToken] : final.empty() ? at : final.back();
        report(MessageKind::PreprocessorError, where, error);
        return false;
    }
    return value.isTrue();
}

void Preprocessor::doIf(const Token& at, const std::vector<Token>& line, const std::string& kind)
{
    Conditional conditional;
    conditional.parentActive = !skipping();
    conditional.file = frame().presumedName;
    conditional.line = at.line;
    bool result = false;
    if (conditional.parentActive) {
        if (kind == "if") {
            result = evaluateCondition(at, line);
        } else if (line.empty() || line[0].kind != TokenKind::Identifier) {
            report(MessageKind::PreprocessorError, line.empty() ? at : line[0],
                   "#" + kind + " expects a macro name");
        } else {
            bool isDefined =
                macros_.count(line[0].text) != 0 || line[0].text == "__LINE__" || line[0].text == "__FILE__";
            result = kind == "ifdef" ? isDefined : !isDefined;
            warnExtraTokens(line, 1, kind);
        }
    }
    conditional.active = conditional.parentActive && result;
    conditional.taken = !conditional.parentActive || result;
    conditionals_.push_back(conditional);
}

void Preprocessor::doElif(const Token& at, const std::vector<Token>& line)
{
    if (conditionals_.size() <= frame().conditionalBase) {
        report(MessageKind::PreprocessorError, at, "#elif without #if");
        return;
    }
    Conditional& conditional = conditionals_.back();
    if (conditional.sawElse) {
        report(MessageKind::PreprocessorError, at, "#elif after #else");
        conditional.active = false;
        return;
    }
    if (conditional.taken) {
        conditional.active = false;
        return;
    }
    bool result = evaluateCondition(at, line);
    // evaluateCondition may have reported; the group stays consistent either way.
    Conditional& current = conditionals_.back();
    current.active = result;
    current.taken = result;
}

void Preprocessor::doElse(const Token& at, const std::vector<Token>& line)
{
    if (conditionals_.size() <= frame().conditionalBase) {
        report(MessageKind::PreprocessorError, at, "#else without #if");
        return;
    }
    Conditional& conditional = conditionals_.back();
    if (conditional.sawElse) {
        report(MessageKind::PreprocessorError, at, "#else after #else");
        conditional.active = false;
        return;
    }
    conditional.sawElse = true;
    conditional.active = conditional.parentActive && !conditional.taken;
    conditional.taken = true;
    if (conditional.parentActive) {
        warnExtraTokens(line, 0, "else");
    }
}

void Preprocessor::doEndif(const Token& at, const std::vector<Token>& line)
{
    if (conditionals_.size() <= frame().conditionalBase) {
        report(MessageKind::PreprocessorError, at, "#endif without #if");
        return;
    }
    bool parentActive = conditionals_.back().parentActive;
    conditionals_.pop_back();
    if (parentActive) {
        warnExtraTokens(line, 0, "endif");
    }
}

void Preprocessor::doLine(const Token& at, const std::vector<Token>& line)
{
    std::vector<Token> tokens = line;
    if (tokens.empty() || tokens[0].kind != TokenKind::Number) {
        tokens = expandList(tokens);
    }
    if (tokens.empty() || tokens[0].kind != TokenKind::Number ||
        tokens[0].text.find_first_not_of("0123456789") != std::string::npos) {
        report(MessageKind::PreprocessorError, tokens.empty() ? at : tokens[0],
               "#line expects a line number");
        return;
    }
    const std::string& digits = tokens[0].text;
    size_t firstNonZero = digits.find_first_not_of('0');
    long long number = 0;
    if (firstNonZero != std::string::npos) {
        if (digits.size() - firstNonZero > 10) {
            number = LLONG_MAX;
        } else {
            number = std::stoll(digits.substr(firstNonZero));
        }
    }
    if (number < 1 || number > INT_MAX) {
        report(MessageKind::PreprocessorError, tokens[0], "line number out of range in #line directive");
        return;
    }
    size_t next = 1;
    if (tokens.size() > 1) {
        if (tokens[1].kind != TokenKind::String || tokens[1].unterminated) {
            report(MessageKind::PreprocessorError, tokens[1], "#line expects a file name in quotes");
            return;
        }
        frame().presumedName = unquote(tokens[1].text);
        next = 2;
    }
    warnExtraTokens(tokens, next, "line");
    // The line after the directive gets the number given.
    frame().lineDelta = number - frame().lexer.position().line;
}

void Preprocessor::doError(const Token& at, const std::vector<Token>& line)
{
    std::string text = spell(line);
    report(MessageKind::ErrorDirective, at, text.empty() ? "#error" : "#error: " + text);
}

void Preprocessor::doPragma(const Token& at, const std::vector<Token>& line)
{
    if (line.size() == 1 && line[0].isIdent("once")) {
        onceFiles_.insert(frame().displayName);
        return;
    }
    // Pragmas reach the compiler unchanged and unexpanded; the effect parser
    // reads #pragma pack_matrix from there.
    writer_.emitLine("#pragma " + spell(line), frame().presumedName, at.line);
}

void Preprocessor::predefine(const MacroDefinition& definition)
{
    if (!validPredefinedName(definition.name)) {
        reportAt(MessageKind::PreprocessorError, "", 0, 0, "invalid macro name '" + definition.name + "'");
        return;
    }
    std::string text = definition.name;
    if (definition.hasValue) {
        text += ' ';
        for (char c : definition.value) {
            text += (c == '\n' || c == '\r') ? ' ' : c;
        }
    }
    Lexer lexer(text);
    std::vector<Token> line;
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next()) {
        line.push_back(token);
    }
    Macro macro;
    std::string error;
    size_t errorToken = 0;
    if (!parseMacroDefinition(line, macro, error, errorToken)) {
        reportAt(MessageKind::PreprocessorError, "", 0, 0, "in the definition of '" + definition.name + "': " + error);
        return;
    }
    if (macro.name == "__LINE__" || macro.name == "__FILE__") {
        reportAt(MessageKind::PreprocessorError, "", 0, 0, "'" + macro.name + "' cannot be redefined");
        return;
    }
    store(std::move(macro));
}

// ---------------------------------------------------------------------------
// Messages

void Preprocessor::reportAt(MessageKind kind, const std::string& file, int line, int column,
                            const std::string& text, bool isError)
{
    if (isError) {
        failed_ = true;
    }
    if (diagnostics_.size() < PreprocessorLimits::kMaxDiagnostics) {
        diagnostics_.push_back(makeDiagnostic(kind, options_.dialect, file, line, column, text, isError));
    }
}

void Preprocessor::report(MessageKind kind, const Token& at, const std::string& text, bool isError)
{
    reportAt(kind, frames_.empty() ? options_.sourceName : frame().presumedName, at.line, at.column, text,
             isError);
}

void Preprocessor::fatal(MessageKind kind, const Token& at, const std::string& text)
{
    if (!fatal_) {
        report(kind, at, text);
    }
    fatal_ = true;
    failed_ = true;
}

bool preprocess(const std::string& source, const CompileOptions& options, PreprocessedSource& out,
                std::vector<Diagnostic>& diagnostics)
{
    Preprocessor preprocessor(options, out, diagnostics);
    return preprocessor.run(source);
}

} // namespace fx
