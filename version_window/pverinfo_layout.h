// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/windowing.h"

// The version window as it is laid out: a fixed 197 × 119 window with a title bar and a close
// box, the 200 × 120 banner drawn from the top-left (its last 3 columns and last row fall
// outside), the name and version on a peach patch, and OK at the bottom right.
namespace pverinfo_layout {

inline constexpr ui::WindowLayout kPverinfo = {
    .name = "Pverinfo",
    .title = "ﾊﾞｰｼﾞｮﾝ情報",
    .border = ui::Border::FixedSingle,
    .taskbarEntry = true,
    .placement = ui::Placement::CenterOwner,
    .clientSize = {197, 119},
    .background = ":/pictures/version_banner.png",
    .icon = "",
};

// The text is wider than the label: it wraps inside it, losing no character.
inline constexpr ui::LabelLayout kLabel1 = {
    .name = "Label1",
    .geometry = {8, 48, 81, 25},
    .text = "ぬぺらベンチver2.0",
    .font = {"ＭＳ ゴシック", 9.75},
    .alignment = ui::Alignment::Center,
    .transparent = false,
    .background = {255, 224, 192},
    .wordWrap = true,
};

// The toolkit's default font.
inline constexpr ui::ButtonLayout kCommand1 = {
    .name = "Command1",
    .geometry = {152, 88, 33, 17},
    .caption = "OK",
    .font = {},
};

} // namespace pverinfo_layout
