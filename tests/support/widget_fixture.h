// A frame in a test window, with the test program's own resources.
#pragma once

#include <gtest/gtest.h>

#include "core/framework/module.h"
#include "support/frame_driver.h"
#include "support/recording_listener.h"
#include "support/win32_helpers.h"
#include "widgets/vstgui.h"

namespace velora_test {

class widget_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(have_display()) << "widget tests need an X display (Xvfb)";
        kl1::set_module_handle(GetModuleHandleW(nullptr));
        VSTGUI::CControl::kDefaultValueModifier = VSTGUI::kControl;
    }
    void TearDown() override
    {
        if (frame) {
            frame->close();
            frame = nullptr;
        }
    }
    // A frame of width × height points at the zoom, opened in the window.
    VSTGUI::CFrame* open_frame(double width, double height, double zoom = 1)
    {
        parent = std::make_unique<test_parent>(int(width * zoom) + 20, int(height * zoom) + 20);
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, width, height), nullptr);
        frame->setZoom(zoom);
        frame->setBackgroundColor(VSTGUI::CColor(47, 47, 47, 255));
        EXPECT_TRUE(frame->open(parent->handle()));
        driver = std::make_unique<frame_driver>(frame);
        return frame;
    }

    // Outlives the frame, which may still report to it while it closes.
    recording_listener listener;
    std::unique_ptr<test_parent> parent;
    VSTGUI::SharedPointer<VSTGUI::CFrame> frame;
    std::unique_ptr<frame_driver> driver;
};

} // namespace velora_test
