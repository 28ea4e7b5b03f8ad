#include "render/DeviceFactory.h"

#include "render/FakeBackend.h"
#include "support/testing/StreamCapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace nimbra {
namespace {

TEST(CreateDevice, UnknownBackendCodesYieldNothingAndSayNothing)
{
    // Fakes stand in for both real backends, so any construction would show.
    FakeBackend openGl, directX;
    FakeBackendInstall installGl(BACKEND_OPENGL, openGl);
    FakeBackendInstall installDx(BACKEND_DIRECTX, directX);

    for (int code : {0, 3, -1, 1000}) {
        testsupport::StreamCapture out(std::cout);
        testsupport::StreamCapture err(std::cerr);
        EXPECT_EQ(nullptr, createDevice(static_cast<BackendType>(code))) << code;
        EXPECT_EQ("", out.text());
        EXPECT_EQ("", err.text());
    }
    EXPECT_TRUE(openGl.calls.empty());
    EXPECT_TRUE(directX.calls.empty());
}

TEST(CreateDevice, InitialisesTheChosenBackendAtTheTargetSize)
{
    for (BackendType type : {BACKEND_OPENGL, BACKEND_DIRECTX}) {
        FakeBackend chosen;
        FakeBackendInstall install(type, chosen);
        std::unique_ptr<Device> device(createDevice(type));
        ASSERT_NE(nullptr, device) << type;
        EXPECT_EQ((std::vector<std::string>{"Device", "initialize(200,200)"}), chosen.calls);
    }
}

TEST(CreateDevice, DeviceThatFailsToInitialiseIsDestroyed)
{
    FakeBackend backend;
    backend.initializeResult = false;
    FakeBackendInstall install(BACKEND_OPENGL, backend);
    EXPECT_EQ(nullptr, createDevice(BACKEND_OPENGL));
    EXPECT_EQ((std::vector<std::string>{"Device", "initialize(200,200)", "~Device"}), backend.calls);
    EXPECT_EQ(0, backend.liveObjects);
}

TEST(CreateDevice, MakerThatYieldsNoDeviceGivesNull)
{
    DeviceMaker previous = replaceDeviceMaker(BACKEND_DIRECTX, [] { return nullptr; });
    EXPECT_EQ(nullptr, createDevice(BACKEND_DIRECTX));
    replaceDeviceMaker(BACKEND_DIRECTX, previous);
}

TEST(CreateDevice, InstallingAFakeIsUndoneAtTheEndOfItsScope)
{
    FakeBackend outer, inner;
    FakeBackendInstall installOuter(BACKEND_OPENGL, outer);
    {
        FakeBackendInstall installInner(BACKEND_OPENGL, inner);
        delete createDevice(BACKEND_OPENGL);
    }
    delete createDevice(BACKEND_OPENGL);
    EXPECT_EQ(3u, inner.calls.size());
    EXPECT_EQ(3u, outer.calls.size());
    // Codes without a backend cannot be given one.
    EXPECT_FALSE(replaceDeviceMaker(BACKEND_NONE, [&outer] { return outer.makeDevice(); }));
    EXPECT_EQ(nullptr, createDevice(BACKEND_NONE));
}

} // namespace
} // namespace nimbra
