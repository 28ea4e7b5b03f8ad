#include "dx9/DxDevice.h"

#include "dx9/DxTestSupport.h"
#include "support/testing/ScratchDirectory.h"
#include "support/testing/StreamCapture.h"
#include "render/RenderLoop.h"

#include "d3d9/TestControl.h"
#include "win/TestControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace nimbra {
namespace {

using platform::d3d9test::Call;

class DxDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::d3d9test::clearFaults();
        platform::wintest::clearFaults();
    }
    void TearDown() override {
        platform::d3d9test::clearFaults();
        platform::wintest::clearFaults();
        // Whatever a device made, its destructor released.
        EXPECT_EQ(platform::d3d9test::liveObjectCount(), 0);
        EXPECT_EQ(platform::wintest::liveWindowCount(), 0);
    }
};

TEST_F(DxDeviceTest, EachFailingStepOfInitializeWritesItsLineAndLeavesTheRestToTheDestructor) {
    const struct {
        const char* what;
        std::function<void()> arm;
        const char* message;
    } cases[] = {
        {"window", [] { platform::wintest::failCall(platform::wintest::Call::CreateWindow); },
         "Failed to create window\n"},
        {"Direct3D object", [] { platform::d3d9test::failCall(Call::Direct3DCreate9); },
         "Failed to create D3D object for SDK 32\n"},
        {"device", [] { platform::d3d9test::failCall(Call::CreateDevice); }, "Failed to create software device\n"},
        {"render target", [] { platform::d3d9test::failCall(Call::CreateTexture); },
         "Failed to create render target texture\n"},
        {"system memory texture", [] { platform::d3d9test::failCall(Call::CreateTexture, 1); },
         "Failed to create system memory texture\n"},
    };
    for (const auto& c : cases) {
        c.arm();
        auto device = std::make_unique<DxDevice>();
        testsupport::StreamCapture errors(std::cerr);
        EXPECT_FALSE(device->initialize(200, 200)) << c.what;
        EXPECT_EQ(errors.text(), c.message) << c.what;
        device.reset();
        EXPECT_EQ(platform::d3d9test::liveObjectCount(), 0) << c.what;
        EXPECT_EQ(platform::wintest::liveWindowCount(), 0) << c.what;
    }
}

TEST_F(DxDeviceTest, AFrameWithNothingDrawnReadsBackOpaqueBlack) {
    DxDevice device;
    testsupport::StreamCapture errors(std::cerr);
    ASSERT_TRUE(device.initialize(200, 200));
    device.beginFrame();
    device.endFrame();
    float rgba[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    ASSERT_TRUE(device.readPixel(rgba));
    EXPECT_EQ(rgba[0], 0.0f);
    EXPECT_EQ(rgba[1], 0.0f);
    EXPECT_EQ(rgba[2], 0.0f);
    EXPECT_EQ(rgba[3], 1.0f);
    EXPECT_EQ(errors.text(), "");
}

TEST_F(DxDeviceTest, AFailedCopyOrLockReadsNothing) {
    for (Call call : {Call::GetRenderTargetData, Call::LockRect}) {
        DxDevice device;
        ASSERT_TRUE(device.initialize(200, 200));
        device.beginFrame();
        device.endFrame();
        platform::d3d9test::failCall(call);
        float rgba[4] = {0.25f, 0.25f, 0.25f, 0.25f};
        testsupport::StreamCapture errors(std::cerr);
        EXPECT_FALSE(device.readPixel(rgba));
        EXPECT_EQ(rgba[0], 0.25f);
        EXPECT_EQ(rgba[3], 0.25f);
        EXPECT_EQ(errors.text(), "");
        EXPECT_TRUE(device.readPixel(rgba)); // the fault was used up; nothing is stuck
    }
}

TEST_F(DxDeviceTest, TwoDevicesInARowShareNothing) {
    for (int i = 0; i < 2; ++i) {
        auto device = std::make_unique<DxDevice>();
        ASSERT_TRUE(device->initialize(200, 200));
        EXPECT_EQ(platform::wintest::liveWindowCount(), 1);
        // Direct3D object, device and its back buffer, two textures.
        EXPECT_EQ(platform::d3d9test::liveObjectCount(), 5);
        device.reset();
        EXPECT_EQ(platform::d3d9test::liveObjectCount(), 0);
        EXPECT_EQ(platform::wintest::liveWindowCount(), 0);
    }
}

TEST_F(DxDeviceTest, CompilesAndRendersATestThroughTheIncludeDirectories) {
    testsupport::ScratchDirectory scratch;
    scratch.write("tests/pass.fx", "bool runTest() { return g_testVector.w == 3; }\n");
    DxDevice device;
    ASSERT_TRUE(device.initialize(200, 200));
    testsupport::StreamCapture errors(std::cerr);
    std::unique_ptr<Shader> shader(device.createShader(dxtest::pixelEffect("tests/pass.fx"), "tests\\pass.fx", {},
                                                       {scratch.path().string()}));
    ASSERT_NE(shader, nullptr) << errors.text();
    const float vector[4] = {0, 1, 2, 3};
    ASSERT_TRUE(shader->setVector("g_testVector", vector));
    std::unique_ptr<Mesh> mesh(device.createMesh());
    ASSERT_NE(mesh, nullptr);
    device.beginFrame();
    renderMesh(mesh.get(), shader.get());
    device.endFrame();
    float rgba[4] = {};
    ASSERT_TRUE(device.readPixel(rgba));
    EXPECT_EQ(rgba[0], 0.0f);
    EXPECT_EQ(rgba[1], 1.0f);
    EXPECT_EQ(rgba[2], 0.0f);
    EXPECT_EQ(rgba[3], 1.0f);
    EXPECT_EQ(errors.text(), "");
    mesh.reset();
    shader.reset();
}

TEST_F(DxDeviceTest, WithoutAnIncludeDirectoryTheTestFileIsNotFound) {
    testsupport::ScratchDirectory scratch;
    scratch.write("t.fx", "bool runTest() { return true; }\n");
    DxDevice device;
    ASSERT_TRUE(device.initialize(200, 200));
    testsupport::StreamCapture errors(std::cerr);
    std::unique_ptr<Shader> shader(
        device.createShader(dxtest::pixelEffect((scratch.path() / "t.fx").string()), "t.fx", {}, {}));
    EXPECT_EQ(shader, nullptr);
    EXPECT_NE(errors.text().find("t.fx"), std::string::npos) << errors.text();
}

} // namespace
} // namespace nimbra
