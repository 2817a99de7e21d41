#pragma once

namespace lumo {

constexpr const char* kVersionText = "VANTIX_5 V5.00";
constexpr const char* kBuildNumber = "167";

}  // namespace lumo
