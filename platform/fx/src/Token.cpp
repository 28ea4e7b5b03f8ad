#include "Token.h"

#include <algorithm>
#include <iterator>

namespace fx {

bool hidden(const Token& token, const std::string& name)
{
    return token.hide && std::binary_search(token.hide->begin(), token.hide->end(), name);
}

HideSet withName(const HideSet& set, const std::string& name)
{
    auto names = set ? *set : std::vector<std::string>();
    auto at = std::lower_bound(names.begin(), names.end(), name);
    if (at != names.end() && *at == name) {
        return set;
    }
    names.insert(at, name);
    return std::make_shared<const std::vector<std::string>>(std::move(names));
}

HideSet intersect(const HideSet& a, const HideSet& b)
{
    if (!a || !b) {
        return nullptr;
    }
    std::vector<std::string> names;
    std::set_intersection(a->begin(), a->end(), b->begin(), b->end(), std::back_inserter(names));
    if (names.empty()) {
        return nullptr;
    }
    return std::make_shared<const std::vector<std::string>>(std::move(names));
}

} // namespace fx
