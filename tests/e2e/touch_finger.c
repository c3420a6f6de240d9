// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// A finger on a KWin Wayland session's touch screen, through KWin's fake-input protocol: the
// compositor makes the touches as its own touch screen would and hands them to the window under
// them. Reads commands from standard input, one a line, in the compositor's coordinates:
//   down X Y      the finger touches the screen
//   move X Y      the finger moves
//   up            the finger lifts
// and answers each with "ok" once the compositor has taken it (a round trip). Exit status 2
// when the compositor offers no fake input, 1 on a malformed command or a lost connection.

#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

enum { kFinger = 0 };

static struct org_kde_kwin_fake_input* fakeInput;

static void announced(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    (void)data;
    // Touch came with the second version.
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 2) {
        fakeInput = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 2);
    }
}

static void withdrawn(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = {announced, withdrawn};

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "touch_finger: no Wayland display to connect to\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "touch_finger: the compositor did not answer\n");
        return 1;
    }
    if (fakeInput == NULL) {
        fprintf(stderr, "touch_finger: the compositor offers no org_kde_kwin_fake_input with "
                        "touch\n");
        return 2;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "nupera-bench tests", "a finger for tests");

    char line[128];
    while (fgets(line, sizeof line, stdin) != NULL) {
        double x = 0;
        double y = 0;
        if (sscanf(line, "down %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_touch_down(fakeInput, kFinger, wl_fixed_from_double(x),
                                               wl_fixed_from_double(y));
        } else if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_touch_motion(fakeInput, kFinger, wl_fixed_from_double(x),
                                                 wl_fixed_from_double(y));
        } else if (strncmp(line, "up", 2) == 0) {
            org_kde_kwin_fake_input_touch_up(fakeInput, kFinger);
        } else {
            fprintf(stderr, "touch_finger: not a command: %s", line);
            return 1;
        }
        org_kde_kwin_fake_input_touch_frame(fakeInput);
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "touch_finger: the connection to the compositor was lost\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
