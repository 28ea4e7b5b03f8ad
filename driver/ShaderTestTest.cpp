#include "driver/ShaderTest.h"

#include "driver/HarnessTexts.h"
#include "render/FakeBackend.h"
#include "support/StringUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace nimbra {
namespace {

using Builder = ShaderTest* (*)(const DefineMap&, const IncludePathSet&, Device*, const std::string&);

struct BuilderCase {
    const char* label;
    Builder build;
    const char* harness;
    bool (*isRightClass)(ShaderTest*);
};

const BuilderCase builders[] = {
    {"pixel", createPixelTest, pixelHarness,
     [](ShaderTest* t) { return dynamic_cast<ShaderPixelTest*>(t) != nullptr; }},
    {"vertex", createVertexTest, vertexHarness,
     [](ShaderTest* t) { return dynamic_cast<ShaderVertexTest*>(t) != nullptr; }},
};

TEST(ShaderTestBuilders, IncludeTheFileWithForwardSlashesButNameItAsTyped)
{
    const DefineMap definitions = {{"A", "1"}, {"FLAG", ""}};
    const IncludePathSet includePaths = {".", "inc\\dir"};
    for (const BuilderCase& c : builders) {
        SCOPED_TRACE(c.label);
        FakeBackend backend;
        std::unique_ptr<Device> device(backend.makeDevice());
        std::unique_ptr<ShaderTest> test(c.build(definitions, includePaths, device.get(), "tests\\sub\\mat.fx"));
        ASSERT_NE(nullptr, test);
        EXPECT_TRUE(c.isRightClass(test.get()));
        EXPECT_EQ(replaceAll(c.harness, "__thetest.fx", "tests/sub/mat.fx"), backend.lastSource);
        EXPECT_EQ("tests\\sub\\mat.fx", backend.lastFileName);
        EXPECT_EQ(definitions, backend.lastDefinitions);
        EXPECT_EQ(includePaths, backend.lastIncludePaths);   // unchanged, backslash and all
        EXPECT_EQ(test->getShader(), test->getTestShader());
    }
}

TEST(ShaderTestBuilders, EffectThatDoesNotCompileGivesNoTest)
{
    for (const BuilderCase& c : builders) {
        SCOPED_TRACE(c.label);
        FakeBackend backend;
        backend.compileResult = false;
        std::unique_ptr<Device> device(backend.makeDevice());
        EXPECT_EQ(nullptr, c.build({}, {}, device.get(), "t.fx"));
    }
}

TEST(ShaderTestBuilders, TestOwnsAndDestroysItsShader)
{
    for (const BuilderCase& c : builders) {
        SCOPED_TRACE(c.label);
        FakeBackend backend;
        std::unique_ptr<Device> device(backend.makeDevice());
        ShaderTest* test = c.build({}, {}, device.get(), "t.fx");
        ASSERT_EQ(2, backend.liveObjects);
        delete test;
        EXPECT_EQ(1, backend.liveObjects);
        EXPECT_EQ("~Shader", backend.calls.back());
    }
}

} // namespace
} // namespace nimbra
