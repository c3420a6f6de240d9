// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

class QWindow;

namespace ui::detail {

// Asks the window system to activate `window`, if it is still on the screen with a platform
// window of its own. The request is made on behalf of the window with the focus, and while that
// one is being taken down (a modal window closing) it has no platform window to ask with: the
// request then waits until the event loop has let the teardown finish, and is dropped if the
// window has left the screen meanwhile.
void requestActivation(QWindow* window);

} // namespace ui::detail
