#pragma once

#include <cstdint>

// How a float format string is applied when a value is shown.
enum TFormatType : uint8_t {
    ft_Auto,          // SigDigs significant digits
    ft_Fixed,         // the format string as it is; a units change replaces it
    ft_AutoOverride,  // significant digits below 10^(2 - Decimals), the format string above
    ft_Manual,        // the format string as it is; a units change keeps it
};
