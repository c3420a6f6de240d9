// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The real clock's adapter, fed chosen instants instead of the machine's clock.

#include "run/local_clock.h"

#include <QTest>

#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <unistd.h>

namespace {

void useTimeZone(const char* zone) {
    // Through the toolkit, under its lock: the test watchdog thread reads the environment.
    qputenv("TZ", zone);
    tzset();
}

std::time_t scriptedNow = 0;
std::time_t scriptedSeconds(std::time_t*) {
    return scriptedNow;
}

} // namespace

class LocalClockTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("TZ"); }

    void timeOfDayIsLocal24HourTime_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<qint64>("instant");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTC midnight") << "UTC" << qint64{0} << "0:00:00";
        QTest::newRow("UTC last second of the day") << "UTC" << qint64{86399} << "23:59:59";
        QTest::newRow("Tokyo, one-digit hour") << "Asia/Tokyo" << qint64{1797897605} << "9:00:05";
        QTest::newRow("Tokyo, two-digit hour") << "Asia/Tokyo" << qint64{1797901205} << "10:00:05";
        QTest::newRow("half-hour zone") << "Asia/Kolkata" << qint64{0} << "5:30:00";
        // 2026-03-08, New York springs forward from 1:59:59 EST to 3:00:00 EDT.
        QTest::newRow("New York before the change")
            << "America/New_York" << qint64{1772953199} << "1:59:59";
        QTest::newRow("New York after the change")
            << "America/New_York" << qint64{1772953200} << "3:00:00";
        QTest::newRow("New York, afternoon")
            << "America/New_York" << qint64{1772996400} << "15:00:00";
    }
    void timeOfDayIsLocal24HourTime() {
        QFETCH(QString, zone);
        QFETCH(qint64, instant);
        QFETCH(QString, text);
        useTimeZone(zone.toLatin1().constData());
        QCOMPARE(QString::fromLatin1(run::localTimeOfDay(static_cast<std::time_t>(instant)).view()),
                 text);
    }

    // Users' locales write the time otherwise (en_US in 12-hour form, ja_JP with 時分秒); the
    // clock's text is the same under each. The suite compiles them into LOCPATH.
    void theUsersLocaleDoesNotChangeTheText_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English (United States)") << "en_US.UTF-8";
        QTest::newRow("Japanese") << "ja_JP.UTF-8";
    }
    void theUsersLocaleDoesNotChangeTheText() {
        QFETCH(QString, locale);
        if (std::setlocale(LC_ALL, locale.toLatin1().constData()) == nullptr) {
            QFAIL("the locale is not in LOCPATH (run.locales_compiled compiles it there)");
        }
        useTimeZone("UTC");
        const std::time_t afternoon = 13 * 3600 + 5;
        std::tm local{};
        gmtime_r(&afternoon, &local);
        char localeText[64] = {};
        std::strftime(localeText, sizeof localeText, "%X", &local);
        const run::TimeOfDayText ours = run::localTimeOfDay(afternoon);
        const QString written = QString::fromLatin1(ours.view().data(), ours.length);
        std::setlocale(LC_ALL, "C");
        QVERIFY2(QString::fromUtf8(localeText) != QStringLiteral("13:00:05"),
                 "the locale writes the time as C does; it shows nothing");
        QCOMPARE(written, QStringLiteral("13:00:05"));
    }

    void theClockConvertsOncePerSecondAndFollowsAZoneChange() {
        useTimeZone("UTC");
        run::LocalClock clock(&scriptedSeconds);
        scriptedNow = 9 * 3600 + 59 * 60 + 59;
        QCOMPARE(clock.ReadSecondText().view(), std::string_view("59"));

        // Within the same second the digits are the ones already cut, whatever the zone now
        // says (this zone is half a minute ahead of UTC).
        useTimeZone("HALF-0:00:30");
        QCOMPARE(clock.ReadSecondText().view(), std::string_view("59"));

        // The next second is converted afresh, in the zone now in force.
        ++scriptedNow;
        QCOMPARE(clock.ReadSecondText().view(), std::string_view("30"));
        QCOMPARE(run::localTimeOfDay(scriptedNow).view(), std::string_view("10:00:30"));
    }

    // The pass's reading: new seconds only when the clock's second changes, whichever way.
    void aNewSecondTextComesOnlyWithANewSecond_data() {
        QTest::addColumn<qint64>("step"); // seconds the clock moves after the first reading
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("the same second") << qint64{0} << false << "59";
        QTest::newRow("the next second") << qint64{1} << true << "00";
        QTest::newRow("set back ten seconds") << qint64{-10} << true << "49";
        QTest::newRow("set forward a minute") << qint64{60} << true << "59";
    }
    void aNewSecondTextComesOnlyWithANewSecond() {
        QFETCH(qint64, step);
        QFETCH(bool, isNew);
        QFETCH(QString, seconds);
        useTimeZone("UTC");
        run::LocalClock clock(&scriptedSeconds);
        scriptedNow = 9 * 3600 + 59 * 60 + 59;
        run::SecondText nowSecond = clock.ReadSecondText();
        scriptedNow += static_cast<std::time_t>(step);
        QCOMPARE(clock.ReadNewSecondText(nowSecond), isNew);
        QCOMPARE(QString::fromLatin1(nowSecond.view()), seconds);
        // Read again in that second, nothing is new.
        QVERIFY(!clock.ReadNewSecondText(nowSecond));
        QCOMPARE(QString::fromLatin1(nowSecond.view()), seconds);
    }

    // A clock that cannot be read ends the program with one line and status 1, rather than
    // giving a text that never matches a stop second.
    void aClockThatCannotBeReadEndsTheProgram_data() {
        QTest::addColumn<qint64>("instant");
        QTest::addColumn<QString>("line");
        QTest::newRow("time() fails")
            << qint64{-1} << "nupera-bench: read the clock failed: time() returned -1";
        QTest::newRow("the instant has no local time")
            << qint64{std::numeric_limits<std::time_t>::max()}
            << "nupera-bench: read the clock failed: no local time for the instant "
               "9223372036854775807 (Value too large for defined data type)";
    }
    void aClockThatCannotBeReadEndsTheProgram() {
        QFETCH(qint64, instant);
        QFETCH(QString, line);
        useTimeZone("UTC");
        scriptedNow = static_cast<std::time_t>(instant);
        int output[2];
        QVERIFY(pipe(output) == 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            dup2(output[1], STDERR_FILENO);
            run::LocalClock clock(&scriptedSeconds);
            clock.ReadSecondText();
            std::_Exit(0); // the reading returned: the fault went unnoticed
        }
        close(output[1]);
        QByteArray said;
        char chunk[256];
        for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;) {
            said.append(chunk, got);
        }
        close(output[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);
        QCOMPARE(QString::fromUtf8(said), line + QLatin1Char('\n'));
    }
};

QTEST_GUILESS_MAIN(LocalClockTest)
#include "test_local_clock.moc"
