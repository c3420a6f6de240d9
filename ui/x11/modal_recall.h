// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

class QObject;

namespace ui::detail {

// On X11: a press on a window that a modal window blocks asks the window manager to activate the
// modal window, minimised or not. The toolkit hands the focus on to the modal window only while
// it is on the screen, and a minimised one without a task bar has no way back. Watches the
// toolkit's X events from now on; owned by `application`. (Wayland's: ui/wayland/modal_recall.h.)
void installX11ModalRecall(QObject* application);

} // namespace ui::detail
