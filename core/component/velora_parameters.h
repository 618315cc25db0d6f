// The names of the velora component's parameters. The component builds its
// parameter list from them, and the editor finds the parameters and tags its
// controls (with the ids of these names) by them, so a name is written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kl1::velora_parameters {

inline constexpr std::size_t slot_count = 5;

inline constexpr const char* global_bypass = "Global Bypass";
inline constexpr const char* solo_selector = "Solo Selector";
inline constexpr const char* saved_mute_state = "Saved Mute State";
inline constexpr const char* master_average = "Master Average";
inline constexpr const char* master_all = "Master All";
inline constexpr const char* protect_skin_tones = "Protect Skin Tones";
inline constexpr const char* boost_skin_tones = "Boost Skin Tones";
inline constexpr const char* skin_tone_hue = "Skin Tone Hue";

// A slot's own parameters carry its label before these: "LUT 1 Intensity".
inline constexpr const char* intensity = "Intensity";
inline constexpr const char* enabled = "Enabled";
inline constexpr const char* mix_mode = "Mix Mode";

// The values of a slot's mix mode, and of the solo selector when no slot is
// soloed.
inline constexpr std::int32_t mix_sum = 0;
inline constexpr std::int32_t mix_average = 1;
inline constexpr std::int32_t no_solo = -1;

// Slots count from 0, as load_lut has them; their labels from 1: slot 0 is
// "LUT 1" (also the editor's row label).
std::string slot_label(std::size_t slot);
// slot_parameter(0, intensity) is "LUT 1 Intensity".
std::string slot_parameter(std::size_t slot, const char* what);

} // namespace kl1::velora_parameters
