// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// One handler at a time: which handlers the gate admits while another runs or waits.

#include "ui/handler_gate.h"

#include <QTest>

#include <stdexcept>

class HandlerGateTest : public QObject {
    Q_OBJECT

private slots:
    void aRunningHandlerShutsOutEveryOther() {
        ui::detail::HandlerGate gate;
        const int window = 0;
        QVERIFY(gate.admits(&window));
        {
            const ui::detail::HandlerGate::Busy busy(gate);
            QVERIFY(gate.busy());
            QVERIFY(!gate.admits(&window));
        }
        QVERIFY(!gate.underWay());
        QVERIFY(gate.admits(&window));
    }

    void aHandlerThatThrowsLeavesTheGateOpen() {
        ui::detail::HandlerGate gate;
        const int window = 0;
        try {
            const ui::detail::HandlerGate::Busy busy(gate);
            throw std::runtime_error("a handler gave up");
        } catch (const std::runtime_error&) {
        }
        QVERIFY(!gate.busy());
        QVERIFY(gate.admits(&window));
    }

    void aWaitingHandlerAdmitsOnlyWhatItWaitsOn() {
        ui::detail::HandlerGate gate;
        const int window = 0;
        const int menu = 0;
        const int modal = 0;
        const ui::detail::HandlerGate::Busy busy(gate);
        {
            const ui::detail::HandlerGate::Wait onMenu(gate, &menu);
            QVERIFY(!gate.busy());
            QVERIFY(gate.underWay());
            QVERIFY(gate.admits(&menu));
            QVERIFY(!gate.admits(&window));
            {
                const ui::detail::HandlerGate::Busy pick(gate);
                QVERIFY(!gate.admits(&menu)); // one pick at a time
                const ui::detail::HandlerGate::Wait onModal(gate, &modal);
                QVERIFY(gate.admits(&modal));
                QVERIFY(!gate.admits(&menu));
            }
            QVERIFY(gate.admits(&menu));
        }
        QVERIFY(gate.busy());
        QVERIFY(!gate.admits(&window));
    }
};

QTEST_GUILESS_MAIN(HandlerGateTest)
#include "test_handler_gate.moc"
