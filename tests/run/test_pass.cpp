// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The timed pass with a scripted clock and a window made of plain records.

#include "run/pass.h"
#include "run/second_text.h"
#include "scripted_clock.h"

#include <QTest>

#include <array>
#include <string>
#include <vector>

namespace {

// Stands in for the main window: records what the pass does to it.
struct RecordingForm {
    struct Holder {
        // The only thing kept of a holder is its number, so a test can compare the picture shown
        // as a plain int.
        int frame;
    };
    struct Caption {
        std::vector<std::string>* log;
        // Appends rather than replaces, so the order and the number of caption changes can be
        // checked; the string is a copy and outlives the caller's view.
        void setCaption(std::string_view text) { log->emplace_back(text); }
    };
    struct Text {
        std::string current;
        // Keeps the latest text only; runScriptedPass copies it after each step when a test needs
        // the history.
        void setText(std::string_view text) { current = text; }
    };

    // Command1 points into this very form. A copied form would go on logging to the original's
    // captions, so the tests hand it round by reference.
    RecordingForm() : Command1{&captions} {}

    void setBackgroundPicture(const Holder& holder) { background = holder.frame; }

    std::vector<std::string> captions;
    Caption Command1;
    Text Label1;
    // Holder i carries frame i, so the value left in background tells which holder the pass
    // picked.
    std::array<Holder, 3> Image1{{{0}, {1}, {2}}};
    int background = 0;

    std::int64_t bowlCount = 0;
    run::SecondText stopSecond;
    // Carries over from one pass on a form to the next, unlike bowlCount; a test that wants the
    // cadence from its beginning needs a new form.
    int frameStep = 0;
};

// Reads exactly two characters, so the tens digit must be there even when it is zero: "05", not
// "5".
run::SecondText second(const char* digits) {
    return {{digits[0], digits[1]}};
}

// What the window shows after each step: the frame and the result line.
struct Step {
    int frame;
    std::string label;
};

// Runs one pass of `steps` steps: the clock shows `start` until the last step reads `stop`.
std::vector<Step> runScriptedPass(RecordingForm& form, std::string_view start, std::int64_t steps,
                                  std::string_view stop) {
    // Gives steps + 1 readings in all: one that sets the stop second, then one at the end of each
    // step, the last of them showing `stop`. `stop` must be ten seconds after `start`, or the
    // script runs out and the test fails.
    ScriptedClock clock({{start, steps}, {stop, 1}});
    std::vector<Step> seen;
    clock.onReading([&](std::int64_t reading) {
        // Reading 0 comes before the first step and is left out. Reading n is taken once step n
        // has changed the form, so 23 steps give readings 0 to 23 and 23 records. The closing
        // frame and result line are set after the last reading and are not among them; tests look
        // for those in the form.
        if (reading > 0) {
            seen.push_back({form.background, form.Label1.current});
        }
    });
    run::runPass(form, clock);
    return seen;
}

} // namespace

// Qt Test calls each _data function first and then runs the test of the same name once a row.
// Forms and clocks are local to each test, so no cadence leaks from one test or row into another.
class PassTest : public QObject {
    Q_OBJECT

private slots:
    void stopSecondIsTenSecondsLaterWrappingAtTheMinute_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        // Covers every second there is; from 50 on the sum wraps, as 55 + 10 = 65 gives "05".
        for (int start = 0; start < 60; ++start) {
            const int stop = (start + 10) % 60;
            QTest::addRow("%02d", start)
                << QString::asprintf("%02d", start) << QString::asprintf("%02d", stop);
        }
    }
    void stopSecondIsTenSecondsLaterWrappingAtTheMinute() {
        QFETCH(QString, start);
        QFETCH(QString, stop);
        const std::string startText = start.toStdString();
        QCOMPARE(QString::fromLatin1(run::ComputeStopSecond(second(startText.c_str())).view()),
                 stop);
    }

    void secondsAreCutFromOneAndTwoDigitHours_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("one-digit hour") << "9:59:07"
                                        << "07";
        QTest::newRow("two-digit hour") << "10:00:42"
                                        << "42";
        QTest::newRow("midnight") << "0:00:00"
                                  << "00";
        QTest::newRow("last second of the day") << "23:59:59"
                                                << "59";
    }
    void secondsAreCutFromOneAndTwoDigitHours() {
        QFETCH(QString, time);
        QFETCH(QString, seconds);
        const std::string timeText = time.toStdString();
        run::TimeOfDayText text;
        for (const char c : timeText) {
            // The length grows with the text: 7 characters for "9:59:07", where the seconds begin
            // at index 5, and 8 for "10:00:42", where they begin at index 6. A cut at a fixed
            // index would fail one of the rows.
            text.chars[text.length++] = c;
        }
        QCOMPARE(QString::fromLatin1(run::secondsOf(text).view()), seconds);
        // The clock reads the same digits from the instant that shows that time.
        ScriptedClock clock({{timeText, 1}});
        QCOMPARE(QString::fromLatin1(clock.ReadSecondText().view()), seconds);
    }

    void aPassCrossingFromNineToTenOClockStopsOnTime() {
        RecordingForm form;
        ScriptedClock clock({{"9:59:55", 1}, {"9:59:59", 500}, {"10:00:04", 200}, {"10:00:05", 1}});
        run::runPass(form, clock);
        QCOMPARE(form.stopSecond, second("05"));
        // 1 + 500 + 200 + 1: the pass read through both sides of the hour's change of width and
        // ended at the first "05".
        QCOMPARE(clock.readings(), std::int64_t{702});
    }

    void firstPassFollowsTheElevenStepCadence() {
        RecordingForm form;
        const auto steps = runScriptedPass(form, "12:00:30", 23, "12:00:40");
        // frames 0 ×4, 1 ×3, 2 ×3, then the counting step, twice over, then frame 0 again
        const std::vector<int> frames = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 0,
                                         0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 0};
        // Must come before the loop: QCOMPARE leaves the test on a mismatch, which keeps the
        // indexing below within bounds.
        QCOMPARE(static_cast<int>(steps.size()), 23);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            QCOMPARE(steps[i].frame, frames[i]);
        }
        QCOMPARE(steps.front().label, std::string("0"));
        QCOMPARE(steps[9].label, std::string("0"));
        QCOMPARE(steps[10].label, std::string("1")); // the first bowl, on the 11th step
        QCOMPARE(steps[21].label, std::string("2"));
        QCOMPARE(form.bowlCount, std::int64_t{2});
        // 23 steps are two rounds of eleven and one step more.
        QCOMPARE(form.frameStep, 1);
    }

    void aPassEndsOnFrameTwoWithTheScoreAndTheFullWidthCaption_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("result");
        QTest::newRow("no bowl at all") << 1 << "0杯たべたよ☆";
        // Step 12 shows frame 0 and step 5 frame 1, so these rows prove that the pass itself puts
        // frame 2 up at its end. In the last row, 110000 / 11 gives the 10000 bowls.
        QTest::newRow("ended on frame 0") << 12 << "1杯たべたよ☆";
        QTest::newRow("ended on frame 1") << 5 << "0杯たべたよ☆";
        QTest::newRow("many bowls") << 110'000 << "10000杯たべたよ☆";
    }
    void aPassEndsOnFrameTwoWithTheScoreAndTheFullWidthCaption() {
        QFETCH(int, steps);
        QFETCH(QString, result);
        RecordingForm form;
        runScriptedPass(form, "8:15:50", steps, "8:16:00");
        QCOMPARE(form.background, 2);
        QCOMPARE(QString::fromStdString(form.Label1.current), result);
        // The whole log is compared, so a caption set again on each step would fail here.
        const std::vector<std::string> captions = {"☆食事中☆", "ＳＴＡＲＴ"};
        QCOMPARE(form.captions, captions);
    }

    void frameStepCarriesOverSoAPassEndingOnTenCountsABowlAtOnce() {
        RecordingForm form;
        runScriptedPass(form, "12:00:00", 10, "12:00:10");
        QCOMPARE(form.frameStep, 10);
        QCOMPARE(form.bowlCount, std::int64_t{0});

        // The same form goes on from step 10, so this pass's first step is the eleventh of the
        // round: it counts a bowl and brings frameStep back to 0.
        const auto steps = runScriptedPass(form, "12:00:10", 1, "12:00:20");
        QCOMPARE(steps.front().label, std::string("1"));
        QCOMPARE(form.frameStep, 0);
        QCOMPARE(form.bowlCount,
                 std::int64_t{1}); // counted afresh: the last pass's bowls are not added
    }

    void aPassThatMissesItsStopSecondRunsOnToTheNextMinute() {
        RecordingForm form;
        // A step took longer than a second: second 10 is never read, so the pass carries on
        // until the clock next shows it, a minute later.
        ScriptedClock clock({{"12:00:00", 1},
                             {"12:00:09", 5},
                             {"12:00:11", 5},
                             {"12:00:59", 5},
                             {"12:01:09", 5},
                             {"12:01:10", 1}});
        run::runPass(form, clock);
        // 1 + 5 + 5 + 5 + 5 + 1 readings, the first before any step; the 21 steps left hold one
        // full round of eleven, hence one bowl.
        QCOMPARE(clock.readings(), std::int64_t{22});
        QCOMPARE(QString::fromStdString(form.Label1.current), QString("1杯たべたよ☆"));
    }

    // The clock may be set back or forward, or change zone, while a pass runs: the pass still
    // ends at the first reading whose seconds are the stop second.
    void aPassSurvivesClockFaults_data() {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<int>("stepsBeforeTheStop");
        QTest::newRow("stepped back an hour")
            << QStringList{"12:00:30", "12:00:31", "11:00:32", "11:00:40"} << 2;
        // The seconds fall to 20, below the start's 30, and the pass must still wait for 40: it
        // looks for an equal second, not a later one.
        QTest::newRow("stepped back past the start")
            << QStringList{"12:00:30", "12:00:35", "12:00:20", "12:00:40"} << 2;
        QTest::newRow("jumped over the stop second")
            << QStringList{"12:00:30", "12:00:39", "12:00:41", "12:00:59", "12:01:39", "12:01:40"}
            << 4;
        QTest::newRow("zone change to a one-digit hour")
            << QStringList{"12:00:35", "12:00:36", "3:00:37", "3:00:45"} << 2;
        QTest::newRow("zone change to a two-digit hour")
            << QStringList{"9:59:55", "9:59:58", "15:59:59", "16:00:05"} << 2;
        QTest::newRow("daylight saving starts")
            << QStringList{"1:59:58", "1:59:59", "3:00:00", "3:00:08"} << 2;
    }
    void aPassSurvivesClockFaults() {
        QFETCH(QStringList, times);
        QFETCH(int, stepsBeforeTheStop);
        std::vector<std::string> texts;
        for (const QString& time : times) {
            texts.push_back(time.toStdString());
        }
        // Run holds only a view of its time, so the script is built once texts is complete: a
        // vector that grows may move its strings and leave earlier views dangling. For the same
        // reason texts must outlive the clock.
        std::vector<ScriptedClock::Run> script;
        for (const std::string& text : texts) {
            script.push_back({text, 1});
        }
        RecordingForm form;
        ScriptedClock clock(script);
        run::runPass(form, clock);
        // The starting reading, the steps that miss the stop second, and the one that reads it: 1
        // + 2 + 1 for a row of four times.
        QCOMPARE(clock.readings(), std::int64_t{1 + stepsBeforeTheStop + 1});
        QVERIFY(
            QString::fromStdString(form.Label1.current).endsWith(QStringLiteral("杯たべたよ☆")));
    }

    void aThousandPassesInARowKeepTheCadence() {
        RecordingForm form;
        std::int64_t steps = 0;
        for (int pass = 0; pass < 1000; ++pass) {
            // Lengths run from 1 to 37 and repeat. One such cycle is 703 steps, 10 more than a
            // multiple of 11, so each cycle begins at another point of the cadence, and over the
            // 27 full cycles every length starts from all eleven points.
            const int length = 1 + pass % 37;
            runScriptedPass(form, "12:00:00", length, "12:00:10");
            steps += length;
            // Checked after every pass, so a slip shows at the pass that made it: after lengths 1
            // to 5, 15 steps leave frameStep at 4.
            QCOMPARE(form.frameStep, static_cast<int>(steps % 11));
        }
    }
};

// No GUI application is needed, since the form is plain records and the clock is scripted.
QTEST_GUILESS_MAIN(PassTest)
#include "test_pass.moc"
