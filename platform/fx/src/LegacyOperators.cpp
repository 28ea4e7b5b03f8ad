#include "LegacyOperators.h"

#include "DiagnosticCodes.h"

#include <cstring>

namespace fx {

namespace {

// The longest operator spelled at `at`, when it is a bitwise one.
std::string bitwiseOperatorAt(const std::string& text, size_t at) {
    static const char* const kOperators[] = {"<<=", ">>=", "<<", ">>", "&=", "|=", "^=", "&", "|", "^", "~"};
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    // && and || are the logical operators; < and > alone compare.
    if ((c == '&' || c == '|') && next == c) return "";
    for (const char* op : kOperators) {
        const size_t length = std::strlen(op);
        if (text.compare(at, length, op) == 0) return op;
    }
    return "";
}

std::string message(Dialect dialect, const std::string& op) {
    if (dialect == Dialect::D3D9) return "Bitwise operations not supported on legacy targets.";
    return "bitwise operator '" + op + "' is not supported in this profile";
}

} // namespace

bool rejectBitwiseOperators(const ParsedEffect& effect, std::vector<Diagnostic>& diagnostics) {
    const std::string& text = effect.hlsl;
    bool clean = true;
    int line = 1;
    size_t lineStart = 0;
    bool atLineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
            atLineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') continue;
        const bool firstOnLine = atLineStart;
        atLineStart = false;
        if (firstOnLine && c == '#') { // a #pragma passed through
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
            continue;
        }
        if (c == '"') { // an annotation string glslang never sees
            while (i + 1 < text.size() && text[i + 1] != '"' && text[i + 1] != '\n') ++i;
            if (i + 1 < text.size() && text[i + 1] == '"') ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            ++i;
            continue;
        }
        const std::string op = bitwiseOperatorAt(text, i);
        if (op.empty()) {
            // Skip the rest of a logical operator so its second half is not read alone.
            if ((c == '&' || c == '|') && i + 1 < text.size() && text[i + 1] == c) ++i;
            continue;
        }
        const size_t origin = static_cast<size_t>(line - 1);
        const SourceLocation where = origin < effect.lineOrigins.size() ? effect.lineOrigins[origin] : SourceLocation{};
        diagnostics.push_back(makeDiagnostic(MessageKind::NotInProfile, effect.dialect, where.file, where.line,
                                             static_cast<int>(i - lineStart) + 1, message(effect.dialect, op)));
        clean = false;
        i += op.size() - 1;
    }
    return clean;
}

} // namespace fx
