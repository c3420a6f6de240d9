// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace ui::detail {

// Asks the X server to send a held key's repeats as presses alone (XKB's detectable auto-repeat),
// with no release between them. The toolkit tells a repeat's release from a real one by the press
// queued behind it, which a busy machine has not read yet: each repeat would then be a press and
// release of its own. Yields whether the server agreed.
bool askForDetectableAutoRepeat();

} // namespace ui::detail
