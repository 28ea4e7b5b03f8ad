#include "InitializerValues.h"

#include "EffectTypes.h"
#include "IfExpression.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace fx {

namespace {

constexpr int kMaxNesting = 64;
constexpr size_t kMaxValues = 1u << 16;

// `value` rounded to single precision, which float constants have in both
// languages: each literal and each result of an operation on floats.
double single(double value) {
    if (std::isnan(value)) return value;
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        // Past the largest float, unless it rounds down to it.
        const double halfStep = std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
        if (std::fabs(value) >= std::numeric_limits<float>::max() + halfStep)
            return std::copysign(std::numeric_limits<double>::infinity(), value);
        return std::copysign(static_cast<double>(std::numeric_limits<float>::max()), value);
    }
    return static_cast<double>(static_cast<float>(value));
}

void makeSingle(std::vector<double>& values) {
    for (double& v : values) v = single(v);
}

bool readNumber(const std::string& text, double& value) {
    ConstantValue integer;
    if (parseIntegerLiteral(text, integer)) {
        value = integer.isUnsigned ? static_cast<double>(integer.bits) : static_cast<double>(integer.asSigned());
        return true;
    }
    // A floating literal with an optional f, h or l suffix.
    std::string digits = text;
    if (!digits.empty() && (digits.back() == 'f' || digits.back() == 'F' || digits.back() == 'h' ||
                            digits.back() == 'H' || digits.back() == 'l' || digits.back() == 'L')) {
        digits.pop_back();
    }
    if (digits.empty() || digits.find_first_of("xX") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    value = single(std::strtod(digits.c_str(), &end));
    return end == digits.c_str() + digits.size();
}

class Reader {
public:
    Reader(const std::vector<Token>& tokens, size_t begin, size_t end, Dialect dialect)
        : tokens_(tokens), at_(begin), end_(end), dialect_(dialect) {}

    bool run(std::vector<double>& values) {
        bool whole = false;
        return expression(values, whole, 0) && at_ == end_;
    }

private:
    bool is(const char* punct) const { return at_ < end_ && tokens_[at_].is(punct); }

    // Arithmetic of constants, as the compilers fold it into the initial
    // value: + and - of terms, * and / of factors, element by element, a
    // single value spread over the other operand's elements. `whole` says
    // every number in it was an integer (`1 / 2` is 0 then, as in HLSL).
    bool expression(std::vector<double>& values, bool& whole, int depth) {
        if (!term(values, whole, depth)) return false;
        while (is("+") || is("-")) {
            const bool add = is("+");
            ++at_;
            std::vector<double> right;
            bool rightWhole = false;
            if (!term(right, rightWhole, depth) ||
                !combine(values, right, [add](double a, double b) { return add ? a + b : a - b; }))
                return false;
            whole = whole && rightWhole;
            if (!whole) makeSingle(values);
        }
        return true;
    }

    bool term(std::vector<double>& values, bool& whole, int depth) {
        if (!factor(values, whole, depth)) return false;
        while (is("*") || is("/")) {
            const bool multiply = is("*");
            ++at_;
            std::vector<double> right;
            bool rightWhole = false;
            if (!factor(right, rightWhole, depth)) return false;
            const bool wholeDivision = !multiply && whole && rightWhole;
            if (!multiply) {
                for (double divisor : right)
                    if (divisor == 0 && wholeDivision) return false; // no value to give
            }
            if (!combine(values, right, [multiply, wholeDivision](double a, double b) {
                    if (multiply) return a * b;
                    return wholeDivision ? std::trunc(a / b) : a / b;
                }))
                return false;
            whole = whole && rightWhole;
            if (!whole) makeSingle(values);
        }
        return true;
    }

    // A leading sign, or one value.
    bool factor(std::vector<double>& values, bool& whole, int depth) {
        if (depth > kMaxNesting) return false;
        if (is("-") || is("+")) {
            const bool negate = is("-");
            ++at_;
            if (!factor(values, whole, depth + 1)) return false;
            if (negate)
                for (double& v : values) v = -v;
            return true;
        }
        return value(values, whole, depth + 1);
    }

    template <typename Operation>
    static bool combine(std::vector<double>& left, const std::vector<double>& right, Operation operation) {
        if (left.empty() || right.empty()) return false;
        if (left.size() == 1 && right.size() > 1) left.assign(right.size(), left[0]);
        if (right.size() != left.size() && right.size() != 1) return false;
        for (size_t i = 0; i < left.size(); ++i) left[i] = operation(left[i], right[right.size() == 1 ? 0 : i]);
        return true;
    }

    // Library functions of constants the compilers fold.
    bool call(const std::string& name, std::vector<double>& values, bool& whole, int depth) {
        std::vector<std::vector<double>> arguments;
        if (!is(")")) {
            for (;;) {
                std::vector<double> argument;
                bool argumentWhole = false;
                if (!expression(argument, argumentWhole, depth + 1)) return false;
                arguments.push_back(argument);
                if (is(",")) {
                    ++at_;
                    continue;
                }
                break;
            }
        }
        if (!is(")")) return false;
        ++at_;
        whole = false;
        using Unary = double (*)(double);
        static const std::pair<const char*, Unary> unary[] = {
            {"sqrt", [](double x) { return std::sqrt(x); }},
            {"rsqrt", [](double x) { return 1 / std::sqrt(x); }},
            {"sin", [](double x) { return std::sin(x); }},
            {"cos", [](double x) { return std::cos(x); }},
            {"tan", [](double x) { return std::tan(x); }},
            {"exp", [](double x) { return std::exp(x); }},
            {"exp2", [](double x) { return std::exp2(x); }},
            {"log", [](double x) { return std::log(x); }},
            {"log2", [](double x) { return std::log2(x); }},
            {"abs", [](double x) { return std::fabs(x); }},
            {"floor", [](double x) { return std::floor(x); }},
            {"ceil", [](double x) { return std::ceil(x); }},
            {"radians", [](double x) { return x * 3.14159265358979323846 / 180; }},
            {"degrees", [](double x) { return x * 180 / 3.14159265358979323846; }},
        };
        for (const auto& entry : unary)
            if (name == entry.first) {
                if (arguments.size() != 1) return false;
                values = arguments[0];
                for (double& v : values) v = single(entry.second(v));
                return true;
            }
        if ((name == "pow" || name == "min" || name == "max") && arguments.size() == 2) {
            values = arguments[0];
            return combine(values, arguments[1], [&name](double a, double b) {
                return single(name == "pow" ? std::pow(a, b) : name == "min" ? std::min(a, b) : std::max(a, b));
            });
        }
        if ((name == "length" || name == "normalize") && arguments.size() == 1) {
            double sum = 0;
            for (double v : arguments[0]) sum = single(sum + single(v * v));
            if (name == "length") {
                values.assign(1, single(std::sqrt(sum)));
                return true;
            }
            if (sum == 0) return false;
            values = arguments[0];
            for (double& v : values) v = single(v / single(std::sqrt(sum)));
            return true;
        }
        if (name == "dot" && arguments.size() == 2 && arguments[0].size() == arguments[1].size()) {
            double sum = 0;
            for (size_t i = 0; i < arguments[0].size(); ++i)
                sum = single(sum + single(arguments[0][i] * arguments[1][i]));
            values.assign(1, sum);
            return true;
        }
        return false;
    }

    // Reads one value; a list in braces or a constructor adds all its numbers.
    bool value(std::vector<double>& values, bool& whole, int depth) {
        if (depth > kMaxNesting || at_ >= end_ || values.size() > kMaxValues) {
            return false;
        }
        const Token& token = tokens_[at_];
        if (token.is("{")) {
            ++at_;
            whole = false;
            return list(values, "}", depth);
        }
        if (token.is("(")) {
            ++at_;
            if (!expression(values, whole, depth + 1) || !is(")")) {
                return false;
            }
            ++at_;
            return true;
        }
        if (token.kind == TokenKind::Number) {
            double number = 0;
            if (!readNumber(token.text, number)) {
                return false;
            }
            ConstantValue integer;
            whole = parseIntegerLiteral(token.text, integer);
            values.push_back(number);
            ++at_;
            return true;
        }
        if (token.isIdent("true") || token.isIdent("false")) {
            values.push_back(token.text == "true" ? 1.0 : 0.0);
            whole = true;
            ++at_;
            return true;
        }
        TypeSpec type;
        if (token.kind == TokenKind::Identifier && builtinTypeFromName(token.text, dialect_, type) &&
            type.kind == TypeKind::Numeric && at_ + 1 < end_ && tokens_[at_ + 1].is("(")) {
            at_ += 2;
            whole = false;
            return list(values, ")", depth);
        }
        if (token.kind == TokenKind::Identifier && at_ + 1 < end_ && tokens_[at_ + 1].is("(")) {
            at_ += 2;
            std::vector<double> result;
            if (!call(token.text, result, whole, depth)) return false;
            values.insert(values.end(), result.begin(), result.end());
            return true;
        }
        return false;
    }

    bool list(std::vector<double>& values, const char* close, int depth) {
        if (is(close)) {
            ++at_;
            return true;
        }
        for (;;) {
            std::vector<double> item;
            bool itemWhole = false;
            if (!expression(item, itemWhole, depth + 1)) {
                return false;
            }
            values.insert(values.end(), item.begin(), item.end());
            if (is(",")) {
                ++at_;
                if (is(close)) { // a trailing comma in a brace list
                    ++at_;
                    return true;
                }
                continue;
            }
            if (is(close)) {
                ++at_;
                return true;
            }
            return false;
        }
    }

    const std::vector<Token>& tokens_;
    size_t at_;
    size_t end_;
    Dialect dialect_;
};

} // namespace

bool readConstantInitializer(const std::vector<Token>& tokens, size_t begin, size_t end, Dialect dialect,
                             std::vector<double>& values) {
    values.clear();
    Reader reader(tokens, begin, end, dialect);
    if (!reader.run(values)) {
        values.clear();
        return false;
    }
    return true;
}

} // namespace fx
