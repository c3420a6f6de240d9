// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The input drain's judgement of input after a busy handler, on each platform's clock. The
// clock is scripted: each case says what it reads when the handler returns.

#include "ui/input/input_drain.h"

#include <QTest>

#include <cstdint>

namespace {

// What happens to input, in order: a held event, the handler's return, a passing event.
struct Input {
    // The stamp counts for Held and Passes only; a Returned entry leaves it at 0, and the test
    // does not read it.
    enum Kind { Held, Returned, Passes } kind;
    std::uint64_t stamp = 0;
    bool stale = false; // for Passes: whether the drain throws it away
};
using Inputs = QList<Input>;

} // namespace

// Lets QTest carry the type in a data column; with Input declared, Qt handles QList<Input> by
// itself. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(ui::detail::InputClock)

class InputDrainTest : public QObject {
    Q_OBJECT

private slots:
    // Stamps are 32-bit milliseconds, which start again from 0 after about 49.7 days, so a plain
    // comparison would fail there. From 0xFFFF'FFF0 to 5 is 21 ms forward, though 5 is the smaller
    // number.
    void stampsAreJudgedAcrossTheWrap_data() {
        QTest::addColumn<quint32>("stamp");
        QTest::addColumn<quint32>("moment");
        QTest::addColumn<bool>("noLater");
        QTest::newRow("made before") << 999u << 1000u << true;
        QTest::newRow("made in the same millisecond") << 1000u << 1000u << true;
        QTest::newRow("made after") << 1001u << 1000u << false;
        QTest::newRow("made before the wrap, returned after it") << 0xFFFF'FFF0u << 5u << true;
        QTest::newRow("returned before the wrap, made after it") << 5u << 0xFFFF'FFF0u << false;
        // A day is 86,400,000 ms, far below half the 32-bit range (about 24.9 days), within which
        // before and after can still be told apart.
        QTest::newRow("made a day before") << 1000u << 1000u + 86'400'000u << true;
        QTest::newRow("made a day after") << 1000u + 86'400'000u << 1000u << false;
    }
    void stampsAreJudgedAcrossTheWrap() {
        QFETCH(quint32, stamp);
        QFETCH(quint32, moment);
        QFETCH(bool, noLater);
        QCOMPARE(ui::detail::stampedNoLaterThan(stamp, moment), noLater);
    }

    void inputMadeBeforeTheReturnIsThrownAway_data() {
        using ui::detail::InputClock;
        QTest::addColumn<InputClock>("clock");
        QTest::addColumn<quint32>("clockAtReturn");
        QTest::addColumn<Inputs>("inputs");
        // The moment of the return itself counts as before it: with the clock at 5000, stamp 5000
        // is stale and 5001 passes.
        QTest::newRow("X11: late input before the return, then the next gesture")
            << InputClock::ServerTime << 5000u
            << Inputs{{Input::Held, 4000},          {Input::Returned},
                      {Input::Passes, 4990, true},  {Input::Passes, 5000, true},
                      {Input::Passes, 5001, false}, {Input::Passes, 5002, false}};
        // Once 6000 has passed, the judging is over until another return, so 4000 passes although
        // it lies before 5000.
        QTest::newRow("stale only until the first newer event")
            << InputClock::ServerTime << 5000u
            << Inputs{
                   {Input::Returned}, {Input::Passes, 6000, false}, {Input::Passes, 4000, false}};
        // Stamp 0 stands for no stamp. Such an event passes without ending the judging: 4999 after
        // it is still thrown away.
        QTest::newRow("events without a stamp always pass")
            << InputClock::ServerTime << 5000u
            << Inputs{{Input::Returned}, {Input::Passes, 0, false}, {Input::Passes, 4999, true}};
        QTest::newRow("nothing is stale before any handler returned")
            << InputClock::ServerTime << 5000u << Inputs{{Input::Passes, 10, false}};
        // The reading, 90,000, is 10,000 ms ahead of the held event and is accepted as the limit,
        // so 85,000 is stale although it is newer than that event.
        QTest::newRow("Wayland: the monotonic clock near the input is trusted")
            << InputClock::Monotonic << 90'000u
            << Inputs{{Input::Held, 80'000},
                      {Input::Returned},
                      {Input::Passes, 85'000, true},
                      {Input::Passes, 90'001, false}};
        // Here the reading is 820,000 ms ahead of the held event, so the newest stamp seen,
        // 80,000, becomes the limit instead. That is why 85,000 passes.
        QTest::newRow("Wayland: a reading far from the input is not its clock")
            << InputClock::Monotonic << 900'000u
            << Inputs{{Input::Held, 80'000},
                      {Input::Returned},
                      {Input::Passes, 80'000, true},
                      {Input::Passes, 85'000, false}};
        // A clock that had stamped an event 80,000 could not read 70,000 afterwards.
        QTest::newRow("Wayland: a reading behind the input is not its clock")
            << InputClock::Monotonic << 70'000u
            << Inputs{{Input::Held, 80'000}, {Input::Returned}, {Input::Passes, 80'001, false}};
        // The newest stamp counts, not the last one to arrive: after 300 and then 200 the limit is
        // 300.
        QTest::newRow("no clock: the newest input seen stands in for it")
            << InputClock::None << 0u
            << Inputs{{Input::Held, 300},
                      {Input::Held, 200},
                      {Input::Returned},
                      {Input::Passes, 300, true},
                      {Input::Passes, 301, false}};
        // Without a reading or a held stamp there is no limit to compare with, so even stamp 1
        // passes.
        QTest::newRow("no clock and no input seen: nothing is judged stale")
            << InputClock::None << 0u << Inputs{{Input::Returned}, {Input::Passes, 1, false}};
    }
    void inputMadeBeforeTheReturnIsThrownAway() {
        QFETCH(ui::detail::InputClock, clock);
        QFETCH(quint32, clockAtReturn);
        QFETCH(Inputs, inputs);
        int readings = 0;
        // The lambda holds references to readings and clockAtReturn, which are declared before the
        // drain and so outlive it.
        ui::detail::InputDrain drain(clock, [&] {
            ++readings;
            return clockAtReturn;
        });
        int returns = 0;
        for (const Input& input : inputs) {
            switch (input.kind) {
            case Input::Held:
                drain.held(input.stamp);
                break;
            case Input::Returned:
                drain.handlerReturned();
                ++returns;
                break;
            case Input::Passes:
                // The inputs go through one drain in list order, because each answer depends on
                // the events before it. A failed comparison leaves the test function at once,
                // skipping the rest of the row.
                QCOMPARE(drain.stale(input.stamp), input.stale);
                break;
            }
        }
        // The clock is read once a return, and never without one.
        QCOMPARE(readings, clock == ui::detail::InputClock::None ? 0 : returns);
    }
};

QTEST_GUILESS_MAIN(InputDrainTest)
#include "test_input_drain.moc"
