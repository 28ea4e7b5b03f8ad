#pragma once

#include <string>

namespace nimbra {

// What the harness's include directive says for the test file that the run
// loop opened as `fileName`: the name with its backslashes turned into
// forward slashes, as compilers take Windows-style names, unless that would
// name a different file than the one opened (on systems where a backslash is
// an ordinary character of a file name); then the name as it is.
//
// False, with `reason` set, for a name that no directive can carry
// unchanged: a double quote would end the directive's string early and the
// rest of the name would become effect source; a control character would
// break its line; a final backslash would escape the closing quote.
bool includeNameFor(const std::string& fileName, std::string& includeName, std::string& reason);

} // namespace nimbra
