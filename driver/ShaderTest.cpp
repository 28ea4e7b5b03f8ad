#include "driver/ShaderTest.h"

#include "driver/HarnessTexts.h"
#include "support/StringUtils.h"

namespace nimbra {

ShaderTest::ShaderTest(Shader* compiled) : shader(compiled) {}

ShaderTest::~ShaderTest()
{
    delete shader;
}

Shader* ShaderTest::getTestShader()
{
    return shader;
}

Shader* ShaderTest::getShader()
{
    return shader;
}

ShaderPixelTest::ShaderPixelTest(Shader* compiled) : ShaderTest(compiled) {}
ShaderPixelTest::~ShaderPixelTest() = default;

ShaderVertexTest::ShaderVertexTest(Shader* compiled) : ShaderTest(compiled) {}
ShaderVertexTest::~ShaderVertexTest() = default;

namespace {

// Compilers take forward slashes on every platform, so the include directive
// gets them; the device still sees the path as typed, for its messages.
Shader* compileHarness(const char* harness, const DefineMap& definitions,
                       const IncludePathSet& includePaths, Device* device,
                       const std::string& fileName)
{
    const std::string path = replaceAll(fileName, "\\", "/");
    const std::string source = replaceAll(harness, kTestFilePlaceholder, path);
    return device->createShader(source, fileName, definitions, includePaths);
}

} // namespace

ShaderTest* createPixelTest(const DefineMap& definitions, const IncludePathSet& includePaths,
                            Device* device, const std::string& fileName)
{
    Shader* shader = compileHarness(pixelHarness, definitions, includePaths, device, fileName);
    return shader ? new ShaderPixelTest(shader) : nullptr;
}

ShaderTest* createVertexTest(const DefineMap& definitions, const IncludePathSet& includePaths,
                             Device* device, const std::string& fileName)
{
    Shader* shader = compileHarness(vertexHarness, definitions, includePaths, device, fileName);
    return shader ? new ShaderVertexTest(shader) : nullptr;
}

} // namespace nimbra
