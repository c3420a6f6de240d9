// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The command line: --help and --version answer, Qt's own options pass through to the toolkit,
// and anything else is a usage error of one line.

#include "main_window/command_line.h"

#include <QTest>

#include <string>
#include <vector>

namespace {

// Checks startup::readCommandLine as a plain function: arguments and an identity go in, and the
// answer tells whether to run, the exit status and the text for each output stream. Each
// table-driven test takes its rows from the _data slot of the same name, and all calls go through
// read(). The identity is fixed here, so the expected texts do not change with the program's own
// version or summary.
const startup::CommandLineIdentity kIdentity{.name = "nupera-bench",
                                             .version = "1.00",
                                             .summary = "A toy benchmark.",
                                             .copyright = "2026 nupera-bench authors",
                                             .license = "License MIT."};

// Puts a program path in front of the arguments, as a real argv has. The expected messages begin
// with the bare name "nupera-bench", so the directory must not appear in them.
startup::CommandLineAnswer read(const QStringList& arguments) {
    std::vector<std::string> argv{"/usr/games/nupera-bench"};
    for (const QString& argument : arguments) {
        argv.push_back(argument.toStdString());
    }
    return startup::readCommandLine(argv, kIdentity);
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // The column name and type given here must match the QFETCH in the test below.
    void runsWithNothingButQtsOwnOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no arguments") << QStringList{};
        QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"};
        QTest::newRow("--platform offscreen") << QStringList{"--platform", "offscreen"};
        QTest::newRow("-platform with options") << QStringList{"-platform", "xcb:nomitshm"};
        QTest::newRow("-style fusion") << QStringList{"-style", "fusion"};
        // Name and value in a single argument; the row above passes the same option as two.
        QTest::newRow("-style=fusion") << QStringList{"-style=fusion"};
        QTest::newRow("-display and -name") << QStringList{"-display", ":1", "-name", "bench"};
        QTest::newRow("-reverse") << QStringList{"-reverse"};
        QTest::newRow("-qwindowtitle") << QStringList{"-qwindowtitle", "x"};
        QTest::newRow("-platformtheme") << QStringList{"-platformtheme", "gtk3"};
        QTest::newRow("-session") << QStringList{"-session", "1234_5"};
        // -name takes the next argument as its value whatever it looks like, so this -h must not
        // bring up the help.
        QTest::newRow("a value that looks like -h") << QStringList{"-name", "-h"};
    }
    void runsWithNothingButQtsOwnOptions() {
        QFETCH(QStringList, arguments);
        const startup::CommandLineAnswer answer = read(arguments);
        // Both streams must stay empty as well: a normal start prints nothing.
        QVERIFY(answer.run);
        QCOMPARE(answer.standardOutput, std::string());
        QCOMPARE(answer.standardError, std::string());
    }

    void answersHelpAndVersion_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("-h") << QStringList{"-h"} << "Usage: nupera-bench [OPTION]...";
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: nupera-bench [OPTION]...";
        // The Qt option and its value are passed over, and the --help behind them is still
        // answered.
        QTest::newRow("--help beside a Qt option")
            << QStringList{"-platform", "xcb", "--help"} << "Usage: nupera-bench [OPTION]...";
        QTest::newRow("-v") << QStringList{"-v"} << "nupera-bench 1.00";
        QTest::newRow("--version") << QStringList{"--version"} << "nupera-bench 1.00";
    }
    void answersHelpAndVersion() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const startup::CommandLineAnswer answer = read(arguments);
        QVERIFY(!answer.run);
        QCOMPARE(answer.exitStatus, 0);
        QCOMPARE(answer.standardError, std::string());
        // split() yields at least one element even for empty output, so constFirst() has something
        // to return and a missing text shows up as a failed comparison.
        const QStringList lines = QString::fromStdString(answer.standardOutput).split('\n');
        QCOMPARE(lines.constFirst(), firstLine);
        QVERIFY(answer.standardOutput.ends_with('\n'));
    }

    void helpSaysWhatItIsWhereTheManualIsAndNamesQtsOptions() {
        const std::string help = read({"--help"}).standardOutput;
        for (const char* part : {"A toy benchmark.", "-h, --help", "-v, --version", "-platform",
                                 "-style", "-display", "man 6 nupera-bench"}) {
            // The part itself is the failure message, so a failed run names the text that the help
            // lacks.
            QVERIFY2(help.find(part) != std::string::npos, part);
        }
    }

    void versionFollowsTheGnuLayout() {
        const QStringList lines =
            QString::fromStdString(read({"--version"}).standardOutput).split('\n');
        // value() gives an empty string for an index past the end, so output that is too short
        // fails the comparison instead of reading out of range.
        QCOMPARE(lines.value(1), "Copyright (C) 2026 nupera-bench authors");
        QCOMPARE(lines.value(2), "License MIT.");
        QVERIFY(lines.contains("There is NO WARRANTY, to the extent permitted by law."));
    }

    void refusesAnythingElseInOneLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("unknown long option")
            << QStringList{"--frobnicate"} << "unknown option '--frobnicate'";
        QTest::newRow("unknown single-dash option") << QStringList{"-x"} << "unknown option '-x'";
        QTest::newRow("unknown option with a value")
            << QStringList{"--speed=3"} << "unknown option '--speed=3'";
        // An error outranks a help request: the whole line has to be read before anything is
        // answered, and the help text must not be printed.
        QTest::newRow("unknown option after --help")
            << QStringList{"--help", "--frobnicate"} << "unknown option '--frobnicate'";
        QTest::newRow("an argument") << QStringList{"file.txt"} << "unexpected argument 'file.txt'";
        QTest::newRow("an argument after --version")
            << QStringList{"--version", "now"} << "unexpected argument 'now'";
        // After "--" a leading dash no longer makes an option, so -h is refused as an argument
        // instead of being answered.
        QTest::newRow("an option after --")
            << QStringList{"--", "-h"} << "unexpected argument '-h'";
        // The option is known, but the line ends where its value should be, which calls for a
        // complaint of its own.
        QTest::newRow("a Qt option without its value")
            << QStringList{"-platform"} << "missing value after '-platform'";
    }
    // Usage errors exit with status 2 and leave standard output empty, so a script reading that
    // stream never receives the complaint.
    void refusesAnythingElseInOneLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, complaint);
        const startup::CommandLineAnswer answer = read(arguments);
        QVERIFY(!answer.run);
        QCOMPARE(answer.exitStatus, 2);
        QCOMPARE(answer.standardOutput, std::string());
        // Compared whole, final newline included: for -x the text is "nupera-bench: unknown option
        // '-x'; try 'nupera-bench --help'" and one line end.
        QCOMPARE(QString::fromStdString(answer.standardError),
                 "nupera-bench: " + complaint + "; try 'nupera-bench --help'\n");
    }
};

// Runs the tests without creating an application object, since they only compare strings and
// statuses.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
