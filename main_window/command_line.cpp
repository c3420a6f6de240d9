// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "main_window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace startup {

namespace {

// Decides from the arguments whether the program runs or ends with a text and a status.
// readCommandLine() only decides: it parses, turns a failure into a usageError(), then looks at
// stray arguments, help and version in that order. answerCommandLine() acts on the result, either
// returning or writing the texts and exiting. Qt's options are recognised only to be let by, and
// argv stays as it was for the toolkit.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The options QGuiApplication, QApplication and the X11 platform plugin take out of argv
// themselves, with and without the value each needs. They are accepted here, unlisted, so
// that they reach the toolkit.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowtitle",
    "title",
    "qwindowicon",
    "icon",
    "session",
    "style",
    "stylesheet",
    "display",
    "name",
    "visual",
};
// These take no value, so in "-reverse blue" the second word is a stray argument and is refused.
constexpr const char* kQtFlags[] = {
    "reverse", "testability", "widgetcount", "nograb", "dograb", "sync",
};

// Both %1 places take the name. The texts go in through one arg() call, which replaces in a single
// pass, so a "%1" inside the summary would stay as written.
QString helpText(const CommandLineIdentity& identity) {
    const QString name = toQString(identity.name);
    return QStringLiteral("Usage: %1 [OPTION]...\n"
                          "%2\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "  -v, --version  show the version and exit\n"
                          "\n"
                          "Qt's own options are passed on to Qt, among them -platform NAME,\n"
                          "-style NAME, -reverse, and on X11 -display DISPLAY and -name NAME.\n"
                          "\n"
                          "Exit status: 0 when the window is closed or the program ends from\n"
                          "its menu, 1 when a window operation fails, 2 for a usage error.\n"
                          "\n"
                          "The manual: man 6 %1\n")
        .arg(name, toQString(identity.summary));
}

QString versionText(const CommandLineIdentity& identity) {
    return QStringLiteral("%1 %2\n"
                          "Copyright (C) %3\n"
                          "%4\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(toQString(identity.name), toQString(identity.version), toQString(identity.copyright),
             toQString(identity.license));
}

// The complaint can quote what the user typed. Name and complaint go in by one arg() call, so a
// "%1" typed by the user is shown and not replaced.
CommandLineAnswer usageError(const CommandLineIdentity& identity, const QString& complaint) {
    const QString name = toQString(identity.name);
    return {.run = false,
            .exitStatus = kUsageErrorStatus,
            .standardOutput = {},
            .standardError =
                QStringLiteral("%1: %2; try '%1 --help'\n").arg(name, complaint).toStdString()};
}

// The argument as it was written that carries the option the parser did not know.
QString writtenOption(const QStringList& arguments, const QString& optionName) {
    // Skips the program's path; sliced(1) needs at least one element, which readCommandLine()
    // ensures.
    for (const QString& argument : arguments.sliced(1)) {
        // What follows "--" is positional to the parser, so the unknown option cannot be there.
        if (argument == QLatin1String("--")) {
            break;
        }
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-'))) {
            bare.remove(0, 1);
        }
        // The parser names an option without dashes or value, so the argument is cut down the same
        // way: "--colour=red" becomes "colour=red", then "colour", and the whole argument is
        // returned for the message.
        if (bare.section(QLatin1Char('='), 0, 0) == optionName) {
            return argument;
        }
    }
    return optionName;
}

} // namespace

CommandLineAnswer readCommandLine(const std::vector<std::string>& arguments,
                                  const CommandLineIdentity& identity) {
    QStringList written;
    for (const std::string& argument : arguments) {
        // Arguments arrive in the locale's encoding, unlike the identity texts, which are read as
        // UTF-8.
        written += QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size()));
    }
    // With argc 0 there is no path. The parser takes the first entry as the program's name, so one
    // is put in its place.
    if (written.isEmpty()) {
        written += toQString(identity.name);
    }

    QCommandLineParser parser;
    // Qt's options are single words after one dash (-platform), as are -h and -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        // A value name is what makes the option take a value; without it the "xcb" of "-platform
        // xcb" would be refused as a stray argument.
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // parse() only reports failure, where process() would print and exit by itself.
    if (!parser.parse(written)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return usageError(identity, QStringLiteral("unknown option '%1'")
                                            .arg(writtenOption(written, unknown.constFirst())));
        }
        // "Missing value after '-platform'." and the like.
        QString complaint = parser.errorText();
        // Fits the parser's sentence into the middle of the usage line, with a small first letter
        // and no full stop.
        complaint[0] = complaint[0].toLower();
        if (complaint.endsWith(QLatin1Char('.'))) {
            complaint.chop(1);
        }
        return usageError(identity, complaint);
    }
    // Comes before help and version, so "--help extra" is a usage error with status 2.
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(identity, QStringLiteral("unexpected argument '%1'")
                                        .arg(parser.positionalArguments().constFirst()));
    }
    // Help wins when both help and version are given.
    if (parser.isSet(help)) {
        return {.run = false,
                .exitStatus = 0,
                .standardOutput = helpText(identity).toStdString(),
                .standardError = {}};
    }
    if (parser.isSet(version)) {
        return {.run = false,
                .exitStatus = 0,
                .standardOutput = versionText(identity).toStdString(),
                .standardError = {}};
    }
    // The defaults of CommandLineAnswer mean run, with nothing to write.
    return {};
}

void answerCommandLine(int argc, char** argv, const CommandLineIdentity& identity) {
    const CommandLineAnswer answer = readCommandLine({argv, argv + argc}, identity);
    if (answer.run) {
        return;
    }
    // An answer fills one of the two texts; the other is empty and writes nothing.
    std::fputs(answer.standardOutput.c_str(), stdout);
    std::fputs(answer.standardError.c_str(), stderr);
    std::exit(answer.exitStatus);
}

} // namespace startup
