// The version text and build number of the banner, the -v answer and the compile log.
#pragma once

namespace lumo {

constexpr const char* kVersionText = "VANTIX_5 V5.00";
constexpr const char* kBuildNumber = "167";

}  // namespace lumo
