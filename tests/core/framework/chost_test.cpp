#include <gtest/gtest.h>

#include "core/framework/chost.h"
#include "support/fake_component.h"

namespace {

using kl1::component_event;

struct host_fixture : ::testing::Test {
    std::shared_ptr<velora_test::fake_component> component = std::make_shared<velora_test::fake_component>();
    std::shared_ptr<kl1::chost_v1> host = std::make_shared<kl1::chost_v1>(component);
};

TEST_F(host_fixture, StartsWithBothFlagsClearAndDefaultAnswers)
{
    EXPECT_FALSE(host->is_render_needed());
    EXPECT_FALSE(host->has_unconverted_parameters());
    EXPECT_EQ(host->get_host_kind(), kl1::host_default);
    EXPECT_EQ(host->get_vendor(), "Korvane Labs");
    EXPECT_EQ(host->get_name(), "KL Default Host V1");
    const auto v = host->get_version();
    EXPECT_EQ((std::vector<int>{v.major, v.minor, v.third, v.fourth}), (std::vector<int>{3, 2, 0, 0}));
    EXPECT_EQ(host->get_language(), kl1::language_english);
    EXPECT_FALSE(host->has_display_transform());
    const auto info = host->get_display_info();
    EXPECT_EQ(info.handle, nullptr);
    EXPECT_EQ(info.bits, 24);

    void* window = reinterpret_cast<void*>(0x1234);
    EXPECT_FALSE(host->get_parent_window(&window));
    EXPECT_EQ(window, reinterpret_cast<void*>(0x1234));

    float colour[4] = {1, 0.5f, 0.25f, 0};
    EXPECT_FALSE(host->from_display_color(colour));
    EXPECT_EQ(colour[1], 0.5f);

    void* out = nullptr;
    EXPECT_TRUE(host->query_interface("chost_v1", &out));
    EXPECT_EQ(out, host.get());
    EXPECT_FALSE(host->query_interface("ihost_v1", &out));
}

TEST_F(host_fixture, EventsSetAndClearTheFlagsByType)
{
    struct step {
        int type;
        bool render_needed;
        bool unconverted;
    };
    // Each step applies one event and shows the flags afterwards.
    const step steps[] = {
        {kl1::event_parameter_changed, true, false},
        {kl1::event_render, true, false},
        {kl1::event_render_setdown, true, false},
        {kl1::event_render_setup, false, false},
        {kl1::event_parameter_changed_by_host, true, false},
        {kl1::event_render_setup, false, false},
        {kl1::event_parameter_not_converted, false, true},
        {kl1::event_detach, false, true},
        {kl1::event_attach, false, false},
        {kl1::event_refresh, true, false},
        {kl1::event_editor_cancel, true, false},
        {kl1::event_parameter_enabled_changed, true, false},
    };
    for (const auto& s : steps) {
        host->on_event(component_event(s.type, kl1::invalid_id));
        EXPECT_EQ(host->is_render_needed(), s.render_needed) << "after event " << s.type;
        EXPECT_EQ(host->has_unconverted_parameters(), s.unconverted) << "after event " << s.type;
    }
}

TEST_F(host_fixture, RelaysEveryEventWithItsIdAndImages)
{
    auto source = std::make_shared<kl1::image>(1, 1, kl1::pixel_argb32f);
    auto result = std::make_shared<kl1::image>(1, 1, kl1::pixel_argb32f);
    host->on_event(component_event(kl1::event_render, 77, source, result));
    host->on_event(component_event(kl1::event_parameter_changed, 42));
    ASSERT_EQ(component->events.size(), 2u);
    EXPECT_EQ(component->events[0].type, kl1::event_render);
    EXPECT_EQ(component->events[0].id, 77u);
    EXPECT_TRUE(component->events[0].has_source);
    EXPECT_TRUE(component->events[0].has_result);
    EXPECT_EQ(component->events[1].type, kl1::event_parameter_changed);
    EXPECT_EQ(component->events[1].id, 42u);
    EXPECT_FALSE(component->events[1].has_result);
}

TEST_F(host_fixture, RequestRedrawGoesThroughTheVirtualEventHandler)
{
    struct counting_host : kl1::chost_v1 {
        using chost_v1::chost_v1;
        int refreshes = 0;
        void on_event(component_event e) override
        {
            if (e.type == kl1::event_refresh)
                ++refreshes;
            chost_v1::on_event(e);
        }
    };
    auto counting = std::make_shared<counting_host>(component);
    EXPECT_TRUE(counting->request_redraw());
    EXPECT_EQ(counting->refreshes, 1);
    EXPECT_TRUE(counting->is_render_needed());
    ASSERT_EQ(component->events.size(), 1u);
    EXPECT_EQ(component->events[0].type, kl1::event_refresh);
    EXPECT_EQ(component->events[0].id, kl1::invalid_id);
}

TEST_F(host_fixture, KeepsWorkingAfterItsComponentIsGone)
{
    component.reset();
    host->on_event(component_event(kl1::event_parameter_not_converted, 5));
    host->on_event(component_event(kl1::event_parameter_changed, 5));
    EXPECT_TRUE(host->has_unconverted_parameters());
    EXPECT_TRUE(host->is_render_needed());
}

} // namespace
