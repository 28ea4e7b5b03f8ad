#include "LanguagePreamble.h"

#include "GlslangWording.h"
#include "OneComponentProducts.h"
#include "PassList.h"
#include "RectangleLookups.h"
#include "UserOverloads.h"

#include <functional>
#include <utility>
#include <vector>

namespace fx {

namespace {

// Float types the library functions take: scalar, vectors and matrices
// (glslang has no float1xN or floatNx1, and float1 is float to it).
struct Shape {
    std::string name;
    int rows; // matrices only; 0 for scalars and vectors
};

std::vector<Shape> floatVectorShapes() { return {{"float", 0}, {"float2", 0}, {"float3", 0}, {"float4", 0}}; }

std::vector<Shape> floatMatrixShapes() {
    std::vector<Shape> shapes;
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c) shapes.push_back({"float" + std::to_string(r) + "x" + std::to_string(c), r});
    return shapes;
}

// A matrix form that applies the vector form to each row.
std::string rowWise(const Shape& m, const std::string& result, const std::string& name, const std::string& params,
                    const std::function<std::string(const std::string&)>& rowCall) {
    std::string text = result + " " + name + "(" + params + ") { " + result + " r; ";
    for (int i = 0; i < m.rows; ++i) text += "r[" + std::to_string(i) + "] = " + rowCall(std::to_string(i)) + "; ";
    return text + "return r; }\n";
}

// HLSL's fmod keeps the sign of x: x - y * trunc(x / y). glslang gives GLSL's
// mod, which floors, and folds constants the same way.
std::string fmodFunctions() {
    std::string text;
    for (const Shape& s : floatVectorShapes())
        text += s.name + " _fxFmod(" + s.name + " x, " + s.name + " y) { return x - y * trunc(x / y); }\n";
    for (const Shape& m : floatMatrixShapes())
        text += rowWise(m, m.name, "_fxFmod", m.name + " x, " + m.name + " y",
                        [](const std::string& i) { return "_fxFmod(x[" + i + "], y[" + i + "])"; });
    return text;
}

// any/all test each component against zero, whatever its type. glslang folds
// constant arguments as if they were bool (a float 1.0 reads as false) and
// emits GLSL that does not compile for scalars and matrices.
std::string anyAllFunctions() {
    std::string text;
    const char* const names[] = {"_fxAny", "_fxAll"};
    const char* const reductions[] = {"any", "all"};
    const char* const joins[] = {" || ", " && "};
    for (int f = 0; f < 2; ++f) {
        const std::string name = names[f];
        const std::string reduce = reductions[f];
        text += "bool " + name + "(bool x) { return x; }\n";
        text += "bool " + name + "(int x) { return x != 0; }\n";
        text += "bool " + name + "(float x) { return x != 0; }\n";
        for (int n = 2; n <= 4; ++n) {
            const std::string size = std::to_string(n);
            text += "bool " + name + "(bool" + size + " x) { return " + reduce + "(x); }\n";
            text += "bool " + name + "(int" + size + " x) { return " + reduce + "(x != 0); }\n";
            text += "bool " + name + "(float" + size + " x) { return " + reduce + "(x != 0); }\n";
        }
        for (const Shape& m : floatMatrixShapes()) {
            text += "bool " + name + "(" + m.name + " x) { return ";
            for (int i = 0; i < m.rows; ++i)
                text += (i ? joins[f] : "") + std::string(reduce) + "(x[" + std::to_string(i) + "] != 0)";
            text += "; }\n";
        }
        // A comparison of two matrices has, to glslang's overload
        // resolution, a type of its own that converts to any matrix; one bool
        // matrix form takes it (NonFloatMatrices.h gives it its meaning).
        // glslang converts no matrix to another element type in a call, so
        // int and uint matrices have their own forms; more bool ones would
        // make that call ambiguous.
        text += "bool " + name + "(bool4x4 x) { return " + name + "((float4x4)x); }\n";
        for (const char* element : {"int", "uint"})
            for (const Shape& m : floatMatrixShapes())
                text += "bool " + name + "(" + element + m.name.substr(5) + " x) { return " + name + "((" + m.name +
                        ")x); }\n";
    }
    return text;
}

// lit() as each dialect's library defines it. HLSL: specular is 0 when
// n.l < 0 or n.h < 0, else pow(n.h, m). Cg: pow(max(n.h, 0), m) when n.l > 0,
// else 0. glslang multiplies n.h by m.
std::string litFunction(Dialect dialect) {
    if (dialect == Dialect::Cg)
        return "float4 _fxLit(float l, float h, float m) {\n"
               "  float s = (l > 0) ? pow(max(h, 0.0), m) : 0.0;\n"
               "  return float4(1.0, max(l, 0.0), s, 1.0); }\n";
    return "float4 _fxLit(float l, float h, float m) {\n"
           "  float s = (l < 0 || h < 0) ? 0.0 : pow(h, m);\n"
           "  return float4(1.0, max(l, 0.0), s, 1.0); }\n";
}

// ldexp(x, e) is x * 2^e for any float e; frexp(x, out e) splits x into a
// mantissa of magnitude [0.5, 1) with x's sign and a whole exponent (both 0
// for 0). glslang emits GLSL's versions, whose exponent is an int.
std::string ldexpFrexpFunctions() {
    std::string text;
    for (const Shape& s : floatVectorShapes()) {
        text += s.name + " _fxLdexp(" + s.name + " x, " + s.name + " e) { return x * exp2(e); }\n";
        // A power of two from log2 can be one off where log2 rounds; the two
        // corrections put the mantissa back into [0.5, 1).
        text += s.name + " _fxFrexp(" + s.name + " x, out " + s.name + " e) {\n" + "  " + s.name + " a = abs(x);\n" +
                "  " + s.name + " k = (a == 0) ? 0 : floor(log2(a)) + 1;\n" + "  " + s.name +
                " m = (a == 0) ? 0 : a * exp2(-k);\n" + "  k += (m >= 1) ? 1 : 0; m = (m >= 1) ? m * 0.5 : m;\n" +
                "  k -= (m < 0.5 && a != 0) ? 1 : 0; m = (m < 0.5 && a != 0) ? m * 2 : m;\n" +
                "  e = k; return sign(x) * m; }\n";
    }
    for (const Shape& m : floatMatrixShapes()) {
        text += rowWise(m, m.name, "_fxLdexp", m.name + " x, " + m.name + " e",
                        [](const std::string& i) { return "_fxLdexp(x[" + i + "], e[" + i + "])"; });
        text += rowWise(m, m.name, "_fxFrexp", m.name + " x, out " + m.name + " e",
                        [](const std::string& i) { return "_fxFrexp(x[" + i + "], e[" + i + "])"; });
    }
    return text;
}

// modf(x, out ip) splits x into its whole part, written to ip, and the
// fraction it returns, both with x's sign. The library's whole part may go to
// a variable of another type, converted as an assignment would: glslang only
// knows float arguments and names its own parameter when it refuses them.
std::string modfFunctions() {
    std::string text;
    for (const Shape& s : floatVectorShapes()) {
        const std::string size = s.name.substr(5);
        text += s.name + " _fxModf(" + s.name + " x, out " + s.name + " ip) { return modf(x, ip); }\n";
        for (const char* whole : {"int", "uint", "bool"}) {
            const std::string type = whole + size;
            text += s.name + " _fxModf(" + s.name + " x, out " + type + " ip) { " + s.name + " w; " + s.name +
                    " f = modf(x, w); ip = (" + type + ")w; return f; }\n";
        }
    }
    return text;
}

// asin and acos through atan2: llvmpipe's own are off by up to 1e-3, which
// a test comparing with a tolerance of single precision would take for a
// wrong result. (1 - x)(1 + x) keeps the precision of 1 - x^2 near |x| = 1.
std::string inverseSineCosine() {
    std::string text;
    for (const Shape& s : floatVectorShapes()) {
        text += s.name + " _fxAsin(" + s.name + " x) { return atan2(x, sqrt((1 - x) * (1 + x))); }\n";
        text += s.name + " _fxAcos(" + s.name + " x) { return atan2(sqrt((1 - x) * (1 + x)), x); }\n";
    }
    for (const Shape& m : floatMatrixShapes()) {
        text +=
            rowWise(m, m.name, "_fxAsin", m.name + " x", [](const std::string& i) { return "_fxAsin(x[" + i + "])"; });
        text +=
            rowWise(m, m.name, "_fxAcos", m.name + " x", [](const std::string& i) { return "_fxAcos(x[" + i + "])"; });
    }
    return text;
}

// round() at a halfway point: HLSL rounds to the nearest even integer; Cg's
// ARB profiles, which have no rounding instruction, round halves up, as
// floor(x + 0.5). glslang folds constants away from zero and leaves the rest
// to GLSL's round, whose halfway result is the driver's choice, so a test
// could see two answers for one expression. x - floor(x) is exact wherever
// the fraction can be one half, so the comparison with 0.5 is too.
std::string roundFunctions(Dialect dialect) {
    std::string text;
    for (const Shape& s : floatVectorShapes()) {
        if (dialect == Dialect::Cg) {
            text += s.name + " _fxRound(" + s.name + " x) { return floor(x + 0.5); }\n";
            continue;
        }
        text += s.name + " _fxRound(" + s.name + " x) {\n" + "  " + s.name + " f = floor(x);\n" + "  " + s.name +
                " d = x - f;\n" + "  " + s.name + " odd = f - 2 * floor(f * 0.5);\n" + "  return f + (" + s.name +
                ")(d > 0.5) + (" + s.name + ")(d == 0.5) * odd; }\n";
    }
    for (const Shape& m : floatMatrixShapes())
        text += rowWise(m, m.name, "_fxRound", m.name + " x",
                        [](const std::string& i) { return "_fxRound(x[" + i + "])"; });
    return text;
}

// Cg's fixed-point types run as float here, as they do on every profile that
// has no fixed-point unit; half is known to the HLSL front end already.
std::string cgTypes() {
    std::string preamble = "typedef float fixed;\n";
    for (int n = 1; n <= 4; ++n) preamble += "typedef float" + std::to_string(n) + " fixed" + std::to_string(n) + ";\n";
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            // One row or one column runs as the padded matrix (UnitMatrixTypes.h).
            std::string padded = std::to_string(r == 1 ? 2 : r) + "x" + std::to_string(c == 1 ? 2 : c);
            preamble += "typedef float" + padded + " fixed" + std::to_string(r) + "x" + std::to_string(c) + ";\n";
        }
    return preamble;
}

// A library name and the name of our own definitions it is routed to.
struct Replacement {
    const char* library;
    const char* ours;
};

struct Section {
    std::vector<const char*> words; // any of them in the program text asks for the section
    std::string text;
    std::vector<Replacement> replaces;
    std::string cgText; // where Cg's library differs; empty when the same
};

// The library functions we define ourselves, each section with the macros
// that route the library's names to it, which come after the functions,
// whose bodies mean the built-ins. A macro renames the name wherever it
// stands, so a function or variable of the program's own with that name
// keeps working under the new one, whatever its arguments.
std::vector<Section> librarySections() {
    return {
        {{"fmod"}, fmodFunctions(), {{"fmod", "_fxFmod"}}, {}},
        {{"any", "all"}, anyAllFunctions(), {{"any", "_fxAny"}, {"all", "_fxAll"}}, {}},
        {{"ldexp", "frexp"}, ldexpFrexpFunctions(), {{"ldexp", "_fxLdexp"}, {"frexp", "_fxFrexp"}}, {}},
        {{"modf"}, modfFunctions(), {{"modf", "_fxModf"}}, {}},
        {{"asin", "acos"}, inverseSineCosine(), {{"asin", "_fxAsin"}, {"acos", "_fxAcos"}}, {}},
        {{"lit"}, litFunction(Dialect::D3D9), {{"lit", "_fxLit"}}, litFunction(Dialect::Cg)},
        {{"round"}, roundFunctions(Dialect::D3D9), {{"round", "_fxRound"}}, roundFunctions(Dialect::Cg)},
    };
}

// The functions the passes' rewrites call (PassList.cpp), then the library's.
std::vector<Section> buildSections() {
    std::vector<Section> sections;
    for (const PreambleSection& section : passPreambleSections())
        sections.push_back({section.words, section.text(), {}, {}});
    for (Section& section : librarySections()) sections.push_back(std::move(section));
    return sections;
}

// The section's definitions less those the program defines itself (same
// name, same parameter types), then the macros.
std::string sectionFor(const Section& section, const std::string& text, const std::string& program) {
    std::string out = text;
    std::string macros;
    for (const Replacement& replacement : section.replaces) {
        out = withoutDefinitions(out, replacement.ours, declaredSignatures(program, replacement.library));
        macros += std::string("#define ") + replacement.library + " " + replacement.ours + "\n";
    }
    return out + macros;
}

} // namespace

// all() and any() of bool matrices of every shape but 4x4 (which the
// section has), after the section's macros: `all` in their bodies is ours.
std::string boolMatrixAnyAll() {
    std::string text;
    for (const char* name : {"_fxAny", "_fxAll"})
        for (const Shape& m : floatMatrixShapes())
            if (m.name != "float4x4")
                text += std::string("bool ") + name + "(bool" + m.name.substr(5) + " x) { return " + name + "((" +
                        m.name + ")x); }\n";
    return text;
}

// mul() of int and uint matrices and vectors, and of one of them with a
// float one, computed on float values (exact below 2^24).
std::string intMatrixProducts() {
    std::string text;
    auto matrix = [](const std::string& element, int rows, int columns) {
        return element + std::to_string(rows) + "x" + std::to_string(columns);
    };
    for (const char* element : {"int", "uint"})
        for (int r = 2; r <= 4; ++r)
            for (int k = 2; k <= 4; ++k) {
                const std::string a = matrix(element, r, k);
                const std::string fa = matrix("float", r, k);
                const std::string row = element + std::to_string(k);
                const std::string column = element + std::to_string(r);
                // vector times matrix and matrix times vector
                text += row + " mul(" + column + " v, " + a + " m) { return (" + row + ")mul((float" +
                        std::to_string(r) + ")v, (" + fa + ")m); }\n";
                text += column + " mul(" + a + " m, " + row + " v) { return (" + column + ")mul((" + fa + ")m, (float" +
                        std::to_string(k) + ")v); }\n";
                for (int c = 2; c <= 4; ++c) {
                    const std::string b = matrix(element, k, c);
                    const std::string fb = matrix("float", k, c);
                    const std::string product = matrix(element, r, c);
                    const std::string floatProduct = matrix("float", r, c);
                    text += product + " mul(" + a + " a, " + b + " b) { return (" + product + ")mul((" + fa + ")a, (" +
                            fb + ")b); }\n";
                    text += floatProduct + " mul(" + a + " a, " + fb + " b) { return mul((" + fa + ")a, b); }\n";
                    text += floatProduct + " mul(" + fa + " a, " + b + " b) { return mul(a, (" + fb + ")b); }\n";
                }
            }
    return text;
}

PreambleForms wantedForms(const std::string& log) {
    PreambleForms forms;
    auto noOverload = [&log](const char* name) {
        return log.find(std::string("'") + name + "'" + glslang_wording::kNoMatchingOverload) != std::string::npos;
    };
    forms.boolMatrixForms = noOverload("_fxAll") || noOverload("_fxAny");
    // Where the program also multiplies one-component vectors, an int
    // matrix is refused first by the identity its argument goes through.
    forms.intMatrixProducts = noOverload("mul") || noOverload("_fxFactor");
    return forms;
}

std::string languagePreamble(Dialect dialect, const std::string& program, const PreambleForms& forms) {
    static const std::vector<Section> sections = buildSections();
    static const std::string cgTypeNames = cgTypes();
    // Only what the program may call: the preamble is parsed with every program.
    std::string text = dialect == Dialect::Cg ? cgTypeNames : "";
    for (const Section& section : sections)
        for (const char* word : section.words)
            if (program.find(word) != std::string::npos) {
                const std::string& functions =
                    dialect == Dialect::Cg && !section.cgText.empty() ? section.cgText : section.text;
                text += sectionFor(section, functions, program);
                if (forms.boolMatrixForms && section.replaces.size() == 2 &&
                    std::string(section.replaces[0].ours) == "_fxAny")
                    text += boolMatrixAnyAll();
                break;
            }
    if (forms.intMatrixProducts) text += intMatrixProducts();
    if (dialect == Dialect::Cg && mayUseRectangleTextures(program)) text += rectangleLookupFunctions();
    // Last: its macro must not reach the definitions above.
    if (mayMultiplyOneComponentVector(program)) text += oneComponentProductFunctions(forms.intMatrixProducts);
    return text;
}

std::string withLibraryNames(std::string log) {
    static const std::pair<const char*, const char*> names[] = {
        {"_fxFmod", "fmod"},   {"_fxAny", "any"},       {"_fxAll", "all"},        {"_fxLit", "lit"},
        {"_fxLdexp", "ldexp"}, {"_fxFrexp", "frexp"},   {"_fxAsin", "asin"},      {"_fxAcos", "acos"},
        {"_fxModf", "modf"},   {"_fxRound", "round"},   {"_fxRem", "operator %"}, {"_fxMul", "operator *"},
        {"_fxFactor", "mul"},  {kOtherCountMul, "mul"},
    };
    // mul() may be a macro of ours (OneComponentProducts.h); a call with
    // the wrong number of arguments is the function's fault, not a macro's.
    const std::string wrongCounts[] = {std::string(glslang_wording::kMacroTooFewArguments) + "mul",
                                       std::string(glslang_wording::kMacroTooManyArguments) + "mul"};
    const std::string noMul = std::string("'mul'") + glslang_wording::kNoMatchingOverload + " found";
    for (const std::string& from : wrongCounts)
        for (size_t at = log.find(from); at != std::string::npos; at = log.find(from, at + 1))
            log.replace(at, from.size(), noMul);
    for (const auto& name : names) {
        const std::string from = name.first;
        for (size_t at = log.find(from); at != std::string::npos; at = log.find(from, at + 1))
            log.replace(at, from.size(), name.second);
    }
    return log;
}

} // namespace fx
