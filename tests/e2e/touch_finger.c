// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// A finger on a KWin Wayland session's touch screen, through KWin's fake-input protocol: the
// compositor makes the touches as its own touch screen would and hands them to the window under
// them. Reads commands from standard input, one a line, in the compositor's coordinates:
//   down X Y      the finger touches the screen
//   move X Y      the finger moves
//   up            the finger lifts
// and answers each with "ok" once the compositor has taken it (a round trip). First it says
// "ready" once the compositor's seat has a touch screen: KWin 6 gives the seat one only while a
// fake input is bound, and a client that connects after that binds its touch at once. Exit
// status 2 when the compositor offers no fake input, 3 when its seat gets no touch screen, 1 on
// a malformed command or a lost connection.

#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

enum { kFinger = 0 };

static struct org_kde_kwin_fake_input* fakeInput;
static struct wl_seat* seat;
static uint32_t seatCapabilities;

static void seatChanged(void* data, struct wl_seat* changed, uint32_t capabilities) {
    (void)data;
    (void)changed;
    seatCapabilities = capabilities;
}

static void seatNamed(void* data, struct wl_seat* named, const char* name) {
    (void)data;
    (void)named;
    (void)name;
}

static const struct wl_seat_listener seatListener = {seatChanged, seatNamed};

static void announced(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    (void)data;
    // Touch came with the second version.
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 2) {
        fakeInput = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 2);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && seat == NULL) {
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
        wl_seat_add_listener(seat, &seatListener, NULL);
    }
}

static void withdrawn(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = {announced, withdrawn};

// Moves the finger as standard input says, until it ends; the exit status.
static int follow(struct wl_display* display) {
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
    // The seat's capabilities come on the round trip after its binding; a touch screen added
    // for the fake input comes with them or on the next.
    for (int trip = 0; trip < 2 && (seatCapabilities & WL_SEAT_CAPABILITY_TOUCH) == 0; ++trip) {
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "touch_finger: the connection to the compositor was lost\n");
            return 1;
        }
    }
    if ((seatCapabilities & WL_SEAT_CAPABILITY_TOUCH) == 0) {
        fprintf(stderr,
                "touch_finger: the compositor's seat has no touch screen (wl_seat "
                "capabilities %u): no client would get a touch\n",
                (unsigned)seatCapabilities);
        return 3;
    }
    printf("ready\n");
    fflush(stdout);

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
    return 0;
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "touch_finger: no Wayland display to connect to\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    const int status = follow(display);
    // Everything handed back, so that a leak check at exit has nothing to report.
    if (fakeInput != NULL) {
        org_kde_kwin_fake_input_destroy(fakeInput);
    }
    if (seat != NULL) {
        wl_seat_destroy(seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return status;
}
