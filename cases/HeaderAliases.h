// Column headers in Chinese: a table may name its columns with the window's own captions (the
// label of each input, the prompt of each selection) instead of the keys. The keys stay the
// documented format; these are read as the keys they stand for.
#pragma once

#include <optional>
#include <string_view>

namespace cases {

struct HeaderAlias {
    const char* key;      // "t"
    const char* caption;  // "排放温度(℃)": the window's label for the key's control (a dialog's, for the
                          // options and the valve)
};

// One caption for every input column, in the order of the case file (the info and detail keys
// first), then the options and the chosen valve's columns: the 28 keys, drainage_credit, water,
// q_from_if97 and the nine valve_ columns.
inline constexpr int kHeaderAliasCount = 40;
extern const HeaderAlias kHeaderAliases[kHeaderAliasCount];

// The key a caption stands for (with ASCII or full-width parentheses, blanks at either end
// ignored). Nothing when it is no caption.
std::optional<std::string_view> KeyOfCaption(std::string_view header);

// The caption of a key; the key itself when it has none.
std::string_view CaptionOfKey(std::string_view key);

}  // namespace cases
