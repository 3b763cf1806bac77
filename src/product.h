#pragma once

// The loader's name, version and maker, shared by every text that shows them.
namespace product {

inline constexpr const char* name = "YAKRO Loader";
inline constexpr const char* version = "v0.6";
// The caption of the loader's own message boxes.
inline constexpr const char* app_title = "YAKRO Loader";
inline constexpr const char* maker_email = "yakroloader@users.example.org";
inline constexpr const char* maker_web = "https://yakroloader.example.org/";

}  // namespace product
