#pragma once

// Messages of the program compilers (glslang, SPIRV-Cross, the GL driver)
// turned into Diagnostics in the dialect's idiom, pointing at the file and
// line the text came from rather than at a line of the combined text.

#include "ParsedEffect.h"

#include <string>
#include <vector>

namespace fx {

class MessageMapper {
public:
    // `fallbackLine` is the output line that messages without a line of their
    // own are charged to (the compile statement's).
    MessageMapper(Dialect dialect, const std::vector<SourceLocation>& lineOrigins, std::string sourceName,
                  int fallbackLine);
    // The compiled text, so that a message naming a token can point at its
    // column rather than at where the parser gave up.
    void setText(const std::string* text) { text_ = text; }

    // Parses a glslang info log ("ERROR: fx:12: 'x' : unknown variable").
    void addGlslangLog(const std::string& log, std::vector<Diagnostic>& diagnostics) const;
    // One message about the program as a whole, at the fallback line.
    void addError(const std::string& text, std::vector<Diagnostic>& diagnostics) const;
    // One message at an output line of the combined text.
    void addErrorAt(int outputLine, const std::string& text, std::vector<Diagnostic>& diagnostics) const;

    // The name glslang is given for the text; its messages start with it.
    static const char* textName() { return "fx"; }

private:
    Diagnostic at(int outputLine) const;
    int columnOf(const std::string& token, int outputLine) const;
    void translate(const std::string& token, const std::string& message, Diagnostic& diagnostic) const;

    Dialect dialect_;
    const std::vector<SourceLocation>& lineOrigins_;
    std::string sourceName_;
    int fallbackLine_;
    const std::string* text_ = nullptr;
};

// Appends `diagnostic` unless an identical one is already there: every
// program compiles the whole text, so one fault would be reported per program.
void appendUnique(std::vector<Diagnostic>& diagnostics, const Diagnostic& diagnostic);

} // namespace fx
