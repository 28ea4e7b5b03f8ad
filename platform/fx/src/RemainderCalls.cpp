#include "RemainderCalls.h"

#include "OperandExtents.h"

namespace fx {

bool rewriteRemainders(std::string& text) {
    std::string out = text;
    bool any = false;
    // From the last to the first: a rewrite leaves the text before it as it was.
    for (size_t at = out.size(); at-- > 0;) {
        if (out[at] != '%' || (at + 1 < out.size() && out[at + 1] == '=')) continue;
        const size_t rightEnd = unaryOperandEnd(out, at + 1);
        const size_t leftStart = leftOperandStart(out, at);
        if (rightEnd == std::string::npos || leftStart == std::string::npos) return false;
        out = out.substr(0, leftStart) + "_fxRem(" + out.substr(leftStart, at - leftStart) + "," +
              out.substr(at + 1, rightEnd - at - 1) + ")" + out.substr(rightEnd);
        any = true;
        at = leftStart + 1;
    }
    if (any) text = out;
    return any;
}

std::string remainderFunctions() {
    std::string text;
    // The body's `%` is a run-time one, which the tree corrections give
    // HLSL's meaning (the sign of x).
    for (const char* name : {"int", "float"}) {
        const std::string base = name;
        text += base + " _fxRem(" + base + " a, " + base + " b) { return a % b; }\n";
        for (int n = 2; n <= 4; ++n) {
            const std::string v = base + std::to_string(n);
            text += v + " _fxRem(" + v + " a, " + v + " b) { return a % b; }\n";
            text += v + " _fxRem(" + v + " a, " + base + " b) { return a % b; }\n";
            text += v + " _fxRem(" + base + " a, " + v + " b) { return a % b; }\n";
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
        }
    return text;
}

} // namespace fx
