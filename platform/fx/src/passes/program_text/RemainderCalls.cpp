#include "RemainderCalls.h"

#include "OperandExtents.h"

namespace fx {

bool rewriteRemainders(std::string& text) {
    // Each rewrite moves the text after it and reads its operands again: a
    // text whose remainders would move more than this (16384 in 64 KiB)
    // keeps the corrections of the tree alone, which cover every remainder
    // computed when the program runs.
    constexpr size_t kMaxMoved = size_t(1) << 30;
    constexpr size_t kMaxText = 1 << 20;
    size_t count = 0;
    for (char c : text) count += c == '%' ? 1 : 0;
    if (count == 0 || text.size() > kMaxText || count > kMaxMoved / text.size()) return false;
    std::string out = text;
    bool any = false;
    // From the last to the first: a rewrite leaves the text before it as it was.
    for (size_t at = out.size(); at-- > 0;) {
        if (out[at] != '%' || (at + 1 < out.size() && out[at + 1] == '=')) continue;
        const size_t rightEnd = unaryOperandEnd(out, at + 1);
        const size_t leftStart = leftOperandStart(out, at);
        if (rightEnd == std::string::npos || leftStart == std::string::npos) return false;
        out.insert(rightEnd, ")");
        out[at] = ',';
        out.insert(leftStart, "_fxRem(");
        any = true;
        // Go on from where the `%` stood: remainders inside the left operand
        // are now inside the call.
        at = leftStart + std::string("_fxRem(").size() + (at - leftStart) + 1;
    }
    if (any) text = out;
    return any;
}

std::string remainderFunctions() {
    std::string text;
    // The body's `%` is a run-time one, which the tree corrections give
    // HLSL's meaning (the sign of x).
    // Mixed operands give a float, as the operator does.
    const char* const pairs[][2] = {{"int", "int"}, {"float", "float"}, {"float", "int"}, {"int", "float"}};
    for (const auto& pair : pairs) {
        const std::string left = pair[0];
        const std::string right = pair[1];
        const std::string result = left == "int" && right == "int" ? "int" : "float";
        text += result + " _fxRem(" + left + " a, " + right + " b) { return a % b; }\n";
        for (int n = 2; n <= 4; ++n) {
            const std::string size = std::to_string(n);
            const std::string vector = result + size;
            text += vector + " _fxRem(" + left + size + " a, " + right + size + " b) { return a % b; }\n";
            text += vector + " _fxRem(" + left + size + " a, " + right + " b) { return a % b; }\n";
            text += vector + " _fxRem(" + left + " a, " + right + size + " b) { return a % b; }\n";
        }
    }
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c) {
            const std::string m = "float" + std::to_string(r) + "x" + std::to_string(c);
            for (const std::string& right : {m, std::string("float")}) {
                text += m + " _fxRem(" + m + " a, " + right + " b) { " + m + " q; ";
                for (int i = 0; i < r; ++i) {
                    const std::string row = std::to_string(i);
                    text += "q[" + row + "] = a[" + row + "] % b" + (right == m ? "[" + row + "]" : "") + "; ";
                }
                text += "return q; }\n";
            }
            // glslang converts no matrix to another element type in a call:
            // int and uint matrices have forms of their own (NonFloatMatrices.h
            // gives their `%` the sign of x), and a float operand makes the
            // remainder a float one, as the operator does.
            for (const char* element : {"int", "uint"}) {
                const std::string whole = element + m.substr(5);
                text += whole + " _fxRem(" + whole + " a, " + whole + " b) { return a % b; }\n";
                text += whole + " _fxRem(" + whole + " a, " + element + " b) { return a % b; }\n";
                text += m + " _fxRem(" + whole + " a, float b) { return _fxRem((" + m + ")a, b); }\n";
            }
        }
    return text;
}

} // namespace fx
