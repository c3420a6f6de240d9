// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/windowing.h"

#include <array>

// The main window as it is laid out: a 225 × 257 borderless window, the picture filling its
// top 224 rows, the result line over the picture's lower part and START underneath.
namespace form1_layout {

inline constexpr ui::Font kGothic15 = {"ＭＳ Ｐゴシック", 15.75};
inline constexpr ui::Font kGothic21 = {"ＭＳ Ｐゴシック", 21.75};

inline constexpr ui::WindowLayout kForm1 = {
    .name = "Form1",
    .title = "ぬぺらベンチマーク",
    .border = ui::Border::None,
    .taskbarEntry = false,
    .placement = ui::Placement::CenterScreen,
    .clientSize = {225, 257},
    .background = ":/pictures/frame0.png",
    .icon = ":/pictures/icon.png",
};

inline constexpr ui::ButtonLayout kCommand1 = {
    .name = "Command1",
    .geometry = {0, 224, 225, 33},
    .caption = "START",
    .font = kGothic15,
};

inline constexpr ui::LabelLayout kLabel1 = {
    .name = "Label1",
    .geometry = {0, 184, 225, 33},
    .text = "",
    .font = kGothic21,
    .alignment = ui::Alignment::Right,
    .transparent = true,
    .background = {},
    .wordWrap = false,
};

// The frame holders: in the window's layout they lie right of the 225-pixel client area, at
// (240, 0), (240, 48) and (240, 96), and never show.
inline constexpr std::array<ui::PictureHolderLayout, 3> kImage1 = {{
    {.picture = ":/pictures/frame0.png"},
    {.picture = ":/pictures/frame1.png"},
    {.picture = ":/pictures/frame2.png"},
}};

// Hidden: the menu opens only as the popup of a right-button press.
inline constexpr ui::MenuLayout kGmenu = {.name = "gmenu", .title = "メニュー"};
inline constexpr ui::MenuItemLayout kGver = {.name = "gver", .text = "ﾊﾞｰｼﾞｮﾝ情報"};
inline constexpr ui::MenuItemLayout kGend = {.name = "gend", .text = "終了"};

} // namespace form1_layout
