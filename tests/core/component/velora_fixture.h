// A velora component on a recording host, with a fake editor view, and
// helpers that write slot blocks into a state block.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/framework/component_doubles.h"
#include "core/framework/state_block.h"
#include "core/component/velora.h"

namespace velora_test {

// Offsets in the state block of a component with 23 parameters.
inline constexpr std::size_t velora_section = 8 + 48 * 23;   // 1112
inline constexpr std::size_t slot_block_size = 78876;
inline constexpr std::size_t slot_name_length_at = 78616;
inline constexpr std::size_t slot_name_at = 78620;
inline std::size_t slot_block(std::size_t n) { return velora_section + 8 + slot_block_size * n; }

// identity + shift (alpha lane included), unclamped.
inline kl1::lut17 shifted_lut(kl1::float4 shift)
{
    kl1::lut17 table = kl1::lut17_identity();
    for (auto& entry : table)
        entry = entry + shift;
    return table;
}

// Writes a loaded slot n into a state block: its table and a name stored
// as the component stores it (full length, at most 254 bytes of it).
inline void put_slot(kl1::state_bytes& blob, std::size_t n, const kl1::lut17& table, const std::string& name,
                     std::int32_t stored_length = -1)
{
    const std::size_t block = slot_block(n);
    blob[block + 4] = 1;
    std::memcpy(blob.data() + block + 8, table.data(), sizeof(kl1::float4) * kl1::lut17_size);
    kl1::state_block::write<std::int32_t>(blob, block + slot_name_length_at,
                                          stored_length >= 0 ? stored_length : static_cast<std::int32_t>(name.size()));
    std::memset(blob.data() + block + slot_name_at, 0, 256);
    std::memcpy(blob.data() + block + slot_name_at, name.data(), std::min<std::size_t>(name.size(), 254));
}

inline void put_unloaded_slot(kl1::state_bytes& blob, std::size_t n)
{
    const std::size_t block = slot_block(n);
    std::memset(blob.data() + block + 4, 0, slot_block_size - 4);
}

// A folder of its own for a test's LUT files, removed afterwards.
class temp_folder {
public:
    temp_folder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("velora-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~temp_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    // The UTF-8 path of a file in the folder.
    std::string file(const std::string& name) const
    {
        const auto text = (path_ / name).u8string();
        return std::string(text.begin(), text.end());
    }

private:
    std::filesystem::path path_;
};

// A 17-point CUBE file of identity + shift; `points` cuts the data short.
inline void write_cube(const std::string& path, kl1::float4 shift, int points = 4913)
{
    std::ofstream out(std::filesystem::u8path(path));
    out << "TITLE \"test\"\nLUT_3D_SIZE 17\n";
    int written = 0;
    for (int b = 0; b < 17; ++b)
        for (int g = 0; g < 17; ++g)
            for (int r = 0; r < 17 && written < points; ++r, ++written)
                out << r / 16.0f + shift.r << ' ' << g / 16.0f + shift.g << ' ' << b / 16.0f + shift.b << '\n';
}

// A 17-point 3DL file of 12-bit values (read back divided by 4096) of
// identity + shift, limited to 0..4095; `points` cuts the data short.
inline void write_3dl(const std::string& path, kl1::float4 shift, int points = 4913)
{
    std::ofstream out(std::filesystem::u8path(path));
    out << "3DMESH\nMesh 4 12\n0 256 512 768 1024 1280 1536 1792 2048 2304 2560 2816 3072 3328 3584 3840 4095\n";
    auto value = [](float v) { return std::min(std::max(static_cast<int>(v * 4096.0f + 0.5f), 0), 4095); };
    int written = 0;
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17 && written < points; ++b, ++written)
                out << value(r / 16.0f + shift.r) << ' ' << value(g / 16.0f + shift.g) << ' '
                    << value(b / 16.0f + shift.b) << '\n';
}

class viewed_velora : public kl1::velora {
public:
    std::shared_ptr<fake_view> next_view = std::make_shared<fake_view>();
    std::shared_ptr<kl1::iview_v1> create_view() override
    {
        view = next_view;
        return view;
    }
    const kl1::state_bytes& initial() const { return initial_state; }
};

struct velora_fixture : ::testing::Test {
    attached<viewed_velora> c;
    std::shared_ptr<viewed_velora>& component = c.component;
    std::shared_ptr<fake_view> view = component->next_view;

    template <typename T>
    std::shared_ptr<T> param_as(const std::string& name)
    {
        auto p = c.param_as<T>(name);
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    void render_setup() { c.host->on_event(kl1::component_event(kl1::event_render_setup, kl1::invalid_id)); }

    // A small shift of its own for each slot, so that mixes stay inside [0, 1].
    static kl1::float4 delta(std::size_t n)
    {
        const float k = static_cast<float>(n + 1);
        return {0.0f, 0.02f * k, -0.01f * k, 0.015f * k};
    }
};

} // namespace velora_test
