// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

class QObject;

namespace ui::detail {

// On Wayland: when the compositor gives the focus to a window that a modal window blocks, the
// program asks for the modal window to be activated instead (xdg-activation), minimised or not.
// The toolkit hands the focus on by itself only on X11, and on Wayland it drops a blocked
// window's input before the program sees it, so the focus is all there is to go by: a
// compositor that focuses the owner when the modal window is minimised (KWin) gets the modal
// window back at once, and the blocked owner is never left alone on the screen. A compositor
// that activates the owner without giving it the keyboard (KWin 6) says only that the modal
// window is off the screen: it is asked back then. Owned by `application`. (X11's:
// ui/x11/modal_recall.h.)
void installWaylandModalRecall(QObject* application);

} // namespace ui::detail
