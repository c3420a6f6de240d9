// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// One handler at a time: which handlers the gate admits while another runs or waits.

#include "ui/core/handler_gate.h"

#include <QTest>

#include <optional>

namespace {

// The deepest road a handler takes: it runs, waits on its popup menu, a pick of the menu runs
// and waits on a modal window. Each scope opens in this order and closes in the reverse one.
enum Depth { Idle, HandlerRuns, WaitsOnMenu, PickRuns, PickWaitsOnModal };

// What the handlers belong to.
const int kWindow = 0;
// Only the addresses of these three objects count: the gate is handed &kMenu and the like, so
// holding the same value does not make them one owner. Separate objects have separate addresses.
const int kMenu = 0;
const int kModal = 0;

// The gate is declared first, so it is destroyed last, after the scopes opened on it. The
// optionals are destroyed in reverse order too, so a road left at any depth still closes from the
// innermost scope outwards.
struct Road {
    ui::detail::HandlerGate gate;
    std::optional<ui::detail::HandlerGate::Busy> handler;
    std::optional<ui::detail::HandlerGate::Wait> onMenu;
    std::optional<ui::detail::HandlerGate::Busy> pick;
    std::optional<ui::detail::HandlerGate::Wait> onModal;

    // Goes down to `reached`, then back up to `now`.
    void walk(Depth reached, Depth now) {
        // The comparisons rely on the order of Depth: reaching one depth opens the scopes of the
        // shallower ones first.
        if (reached >= HandlerRuns) {
            handler.emplace(gate);
        }
        if (reached >= WaitsOnMenu) {
            onMenu.emplace(gate, &kMenu);
        }
        if (reached >= PickRuns) {
            pick.emplace(gate);
        }
        if (reached >= PickWaitsOnModal) {
            onModal.emplace(gate, &kModal);
        }
        // Closing starts at the deepest scope. A reset of an empty optional does nothing, so
        // depths never reached need no check. For example, walk(PickWaitsOnModal, WaitsOnMenu)
        // opens all four scopes, then drops onModal and pick and keeps handler and onMenu.
        if (now < PickWaitsOnModal) {
            onModal.reset();
        }
        if (now < PickRuns) {
            pick.reset();
        }
        if (now < WaitsOnMenu) {
            onMenu.reset();
        }
        if (now < HandlerRuns) {
            handler.reset();
        }
    }
};

} // namespace

class HandlerGateTest : public QObject {
    Q_OBJECT

private slots:
    void theGateAdmitsWhatTheRunningHandlerAllows_data() {
        QTest::addColumn<int>("reached");
        QTest::addColumn<int>("now");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("underWay");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("modal");
        QTest::newRow("no handler")
            << int(Idle) << int(Idle) << false << false << true << true << true;
        QTest::newRow("a handler running")
            << int(HandlerRuns) << int(HandlerRuns) << true << true << false << false << false;
        QTest::newRow("a handler ended")
            << int(HandlerRuns) << int(Idle) << false << false << true << true << true;
        // A wait lifts busy but not underWay: the handler has not ended, and only the owner it
        // waits on gets in.
        QTest::newRow("waiting on its menu")
            << int(WaitsOnMenu) << int(WaitsOnMenu) << false << true << false << true << false;
        QTest::newRow("a pick running, one at a time")
            << int(PickRuns) << int(PickRuns) << true << true << false << false << false;
        // The innermost wait decides alone: the menu, still waited on further out, is shut off
        // while the modal window is open.
        QTest::newRow("the pick waiting on a modal window")
            << int(PickWaitsOnModal) << int(PickWaitsOnModal) << false << true << false << false
            << true;
        QTest::newRow("the modal window closed, the pick running on")
            << int(PickWaitsOnModal) << int(PickRuns) << true << true << false << false << false;
        // Closing the inner scopes must bring back the outer wait's state, so this row expects the
        // same answers as "waiting on its menu", which never went deeper.
        QTest::newRow("the pick ended, the menu waiting again")
            << int(PickWaitsOnModal) << int(WaitsOnMenu) << false << true << false << true << false;
        QTest::newRow("the menu closed, the handler running on")
            << int(PickWaitsOnModal) << int(HandlerRuns) << true << true << false << false << false;
        QTest::newRow("everything ended")
            << int(PickWaitsOnModal) << int(Idle) << false << false << true << true << true;
    }
    void theGateAdmitsWhatTheRunningHandlerAllows() {
        QFETCH(int, reached);
        QFETCH(int, now);
        QFETCH(bool, busy);
        QFETCH(bool, underWay);
        QFETCH(bool, window);
        QFETCH(bool, menu);
        QFETCH(bool, modal);
        // Each row walks a fresh gate, so no scope carries over from one row to the next.
        Road road;
        road.walk(static_cast<Depth>(reached), static_cast<Depth>(now));
        QCOMPARE(road.gate.busy(), busy);
        QCOMPARE(road.gate.underWay(), underWay);
        QCOMPARE(road.gate.admits(&kWindow), window);
        QCOMPARE(road.gate.admits(&kMenu), menu);
        QCOMPARE(road.gate.admits(&kModal), modal);
    }
};

QTEST_GUILESS_MAIN(HandlerGateTest)
#include "test_handler_gate.moc"
