#include "CompilerMessages.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace fx {

namespace {

std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Reads a run of digits at `pos`; -1 when there is none.
int readNumber(const std::string& text, size_t& pos) {
    size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == start || pos - start > 9) return -1;
    return std::atoi(text.substr(start, pos - start).c_str());
}

} // namespace

MessageMapper::MessageMapper(Dialect dialect, const std::vector<SourceLocation>& lineOrigins, std::string sourceName,
                             int fallbackLine)
    : dialect_(dialect), lineOrigins_(lineOrigins), sourceName_(std::move(sourceName)), fallbackLine_(fallbackLine) {}

Diagnostic MessageMapper::at(int outputLine) const {
    Diagnostic diagnostic;
    if (outputLine >= 1 && static_cast<size_t>(outputLine) <= lineOrigins_.size()) {
        diagnostic.file = lineOrigins_[static_cast<size_t>(outputLine) - 1].file;
        diagnostic.line = lineOrigins_[static_cast<size_t>(outputLine) - 1].line;
    } else {
        diagnostic.file = sourceName_;
        diagnostic.line = outputLine > 0 ? outputLine : 1;
    }
    diagnostic.column = 1;
    return diagnostic;
}

int MessageMapper::columnOf(const std::string& token, int outputLine) const {
    if (!text_ || token.empty() || outputLine < 1) return 0;
    size_t start = 0;
    for (int line = 1; line < outputLine; ++line) {
        start = text_->find('\n', start);
        if (start == std::string::npos) return 0;
        ++start;
    }
    size_t end = text_->find('\n', start);
    std::string text = text_->substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A whole word only: "x" must not be found inside "max".
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 1)) {
        bool before = at > 0 && isWordChar(text[at - 1]) && isWordChar(token.front());
        bool after = at + token.size() < text.size() && isWordChar(text[at + token.size()]) && isWordChar(token.back());
        if (!before && !after) return static_cast<int>(at) + 1;
    }
    return 0;
}

void MessageMapper::translate(const std::string& token, const std::string& message, Diagnostic& diagnostic) const {
    const bool d3d = dialect_ == Dialect::D3D9;
    auto quoted = [&](const std::string& name) { return d3d ? "'" + name + "'" : "\"" + name + "\""; };
    if (contains(message, "unknown variable") || contains(message, "undeclared identifier")) {
        diagnostic.code = d3d ? "X3004" : "C1008";
        diagnostic.text = (d3d ? "undeclared identifier " : "undefined variable ") + quoted(token);
    } else if (contains(message, "no matching overloaded function")) {
        diagnostic.code = d3d ? "X3013" : "C1115";
        diagnostic.text = d3d ? quoted(token) + ": no matching overloaded function found"
                              : "unable to find compatible overloaded function " + quoted(token);
    } else if (message == "Expected") {
        // glslang names what it wanted: a token (';') or a kind of construct.
        bool isWord = !token.empty() && token.find_first_not_of("abcdefghijklmnopqrstuvwxyz ") == std::string::npos;
        std::string wanted = isWord ? token : quoted(token);
        diagnostic.code = d3d ? "X3000" : "C0000";
        diagnostic.text = d3d ? "syntax error: expected " + wanted : "syntax error, expecting " + wanted;
    } else if (contains(message, "syntax error") || contains(message, "unexpected")) {
        diagnostic.code = d3d ? "X3000" : "C0000";
        diagnostic.text = d3d ? "syntax error: unexpected token " + quoted(token)
                              : "syntax error at token " + quoted(token);
    } else if (contains(message, "Recursion detected")) {
        diagnostic.code = d3d ? "X3500" : "C1011";
        diagnostic.text = "recursive function calls are not allowed";
    } else if (contains(message, "redefinition")) {
        diagnostic.code = d3d ? "X3003" : "C1013";
        diagnostic.text = "redefinition of " + quoted(token);
    } else if (contains(message, "cannot convert") || contains(message, "type mismatch")) {
        diagnostic.code = d3d ? "X3017" : "C1020";
        diagnostic.text = token.empty() ? message : quoted(token) + ": " + message;
    } else {
        diagnostic.code = d3d ? "X3000" : "C0000";
        diagnostic.text = token.empty() ? message : quoted(token) + ": " + message;
    }
}

void MessageMapper::addGlslangLog(const std::string& log, std::vector<Diagnostic>& diagnostics) const {
    std::istringstream lines(log);
    std::string line;
    bool haveLast = false; // whether the previous message was added here
    bool sawError = false;
    int lastOutputLine = 0;
    bool columnFromToken = false;
    size_t lastIndex = 0;
    const std::string located = std::string(textName()) + ":";
    const std::string parenthesised = std::string(textName()) + "(";
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.empty()) continue;
        // "fx(12): error at column 41, HLSL parsing failed." only adds a column.
        if (startsWith(line, parenthesised)) {
            size_t linePos = parenthesised.size();
            int columnLine = readNumber(line, linePos);
            size_t columnAt = line.find("column ");
            if (columnAt != std::string::npos && haveLast && columnLine == lastOutputLine && !columnFromToken) {
                size_t pos = columnAt + 7;
                int column = readNumber(line, pos);
                if (column > 0) diagnostics[lastIndex].column = column;
            }
            continue;
        }
        bool isError = startsWith(line, "ERROR: ");
        bool isWarning = startsWith(line, "WARNING: ");
        if (!isError && !isWarning) continue;
        // glslang stops at the first error; what it says after that is the
        // same fault seen again from further on.
        if (isError && sawError) continue;
        sawError = sawError || isError;
        std::string rest = line.substr(isError ? 7 : 9);
        if (contains(rest, "compilation errors") || contains(rest, "compilation warnings")) continue;

        int outputLine = fallbackLine_;
        if (startsWith(rest, located)) {
            size_t pos = located.size();
            int number = readNumber(rest, pos);
            if (number >= 0 && pos < rest.size() && rest[pos] == ':') {
                outputLine = number;
                rest = trim(rest.substr(pos + 1));
            }
        }
        // "Linking fragment stage: ..." says which program; the mapped
        // line (the compile statement) says that already.
        if (startsWith(rest, "Linking ")) {
            size_t colon = rest.find(": ");
            if (colon != std::string::npos) rest = trim(rest.substr(colon + 2));
        }
        std::string token, message = rest;
        // glslang writes "'token' : message".
        if (startsWith(rest, "'")) {
            size_t close = rest.find("' : ");
            if (close != std::string::npos) {
                token = rest.substr(1, close - 1);
                message = trim(rest.substr(close + 4));
            }
        }
        Diagnostic diagnostic = at(outputLine);
        diagnostic.isError = isError;
        translate(token, message, diagnostic);
        int tokenColumn = message == "Expected" ? 0 : columnOf(token, outputLine);
        columnFromToken = tokenColumn > 0;
        if (columnFromToken) diagnostic.column = tokenColumn;
        size_t before = diagnostics.size();
        appendUnique(diagnostics, diagnostic);
        haveLast = diagnostics.size() > before;
        lastOutputLine = outputLine;
        lastIndex = diagnostics.size() - 1;
    }
}

void MessageMapper::addError(const std::string& text, std::vector<Diagnostic>& diagnostics) const {
    addErrorAt(fallbackLine_, text, diagnostics);
}

void MessageMapper::addErrorAt(int outputLine, const std::string& text, std::vector<Diagnostic>& diagnostics) const {
    Diagnostic diagnostic = at(outputLine);
    diagnostic.code = dialect_ == Dialect::D3D9 ? "X3000" : "C0000";
    diagnostic.text = text;
    appendUnique(diagnostics, diagnostic);
}

void appendUnique(std::vector<Diagnostic>& diagnostics, const Diagnostic& diagnostic) {
    for (const Diagnostic& existing : diagnostics) {
        if (existing.file == diagnostic.file && existing.line == diagnostic.line &&
            existing.isError == diagnostic.isError && existing.code == diagnostic.code &&
            existing.text == diagnostic.text)
            return;
    }
    diagnostics.push_back(diagnostic);
}

} // namespace fx
