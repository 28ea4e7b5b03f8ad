// The registry of live handles and the handle tree over a compiled effect.

#include "CgEffect.h"

#include <unordered_set>

namespace platform::cg {

namespace {

std::unordered_set<const void*>& liveHandles() {
    static std::unordered_set<const void*> handles;
    return handles;
}

} // namespace

void registerHandle(const void* handle) { liveHandles().insert(handle); }
void unregisterHandle(const void* handle) { liveHandles().erase(handle); }
bool isLiveHandle(const void* handle) { return liveHandles().count(handle) != 0; }

std::unique_ptr<CGeffectObject> wrapEffect(CGcontextObject* context, std::unique_ptr<fx::Effect> compiled) {
    auto effect = std::make_unique<CGeffectObject>();
    effect->context = context;
    effect->compiled = std::move(compiled);
    const fx::Effect& model = *effect->compiled;

    for (size_t i = 0; i < model.parameters().size(); ++i) {
        auto parameter = std::make_unique<CGparameterObject>();
        parameter->effect = effect.get();
        parameter->index = static_cast<int>(i);
        effect->parameters.push_back(std::move(parameter));
    }
    for (size_t i = 0; i < model.programs().size(); ++i) {
        auto program = std::make_unique<CGprogramObject>();
        program->effect = effect.get();
        program->index = static_cast<int>(i);
        effect->programs.push_back(std::move(program));
    }
    for (size_t t = 0; t < model.techniques().size(); ++t) {
        auto technique = std::make_unique<CGtechniqueObject>();
        technique->effect = effect.get();
        technique->index = static_cast<int>(t);
        const fx::TechniqueInfo& techniqueInfo = model.techniques()[t];
        for (size_t p = 0; p < techniqueInfo.passes.size(); ++p) {
            auto pass = std::make_unique<CGpassObject>();
            pass->technique = technique.get();
            pass->index = static_cast<int>(p);
            const fx::PassInfo& passInfo = techniqueInfo.passes[p];
            for (size_t s = 0; s < passInfo.states.size(); ++s) {
                auto assignment = std::make_unique<CGstateassignmentObject>();
                assignment->pass = pass.get();
                assignment->index = static_cast<int>(s);
                int program = passInfo.states[s].program;
                if (program >= 0 && static_cast<size_t>(program) < effect->programs.size())
                    assignment->program = effect->programs[static_cast<size_t>(program)].get();
                pass->assignments.push_back(std::move(assignment));
            }
            technique->passes.push_back(std::move(pass));
        }
        effect->techniques.push_back(std::move(technique));
    }
    return effect;
}

} // namespace platform::cg

CGeffectObject::~CGeffectObject() {
    // A pass left set would keep its program bound and its states changed.
    if (activePass && compiled) compiled->endPass();
}
