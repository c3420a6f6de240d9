// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace ui::detail {

// Keeps an X11 window out of the task bar and the pager: call before it is mapped. The toolkit has
// no flag for it, and merges its own window states with these.
void skipTaskbarAndPager(QWidget* window);

} // namespace ui::detail
