#include "BackEnd.h"
#include "ParsedEffect.h"

namespace fx {

std::unique_ptr<Effect> compileEffect(const std::string& source, const CompileOptions& options,
                                      std::vector<Diagnostic>& diagnostics) {
    PreprocessedSource preprocessed;
    if (!preprocess(source, options, preprocessed, diagnostics)) return nullptr;
    ParsedEffect parsed;
    if (!parseEffect(preprocessed, options.dialect, parsed, diagnostics)) return nullptr;
    return buildEffect(parsed, options, diagnostics);
}

} // namespace fx
