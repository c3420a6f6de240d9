// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace ui::detail {

// An X11 window's legacy title (WM_NAME) in UTF-8, as tools that read only it expect in any
// locale: the toolkit writes it in the locale's encoding, Latin-1 under the C locale. Call once
// the window is created, after the toolkit has written its own.
void writeLegacyTitle(QWidget* window);

} // namespace ui::detail
