// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/fonts.h"

#include "ui/qt_text.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstdio>

namespace ui::detail {

namespace {
// Fills the toolkit's substitution table for two Japanese families and turns a layout's font into
// a QFont with a face that is installed. The warning and renderedFace read that table back through
// QFont::substitutes, so substituteJapaneseFonts has to run before either. Both leave the choice
// of face to firstInstalledFace.
const QString kProportionalGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kFixedGothic = QStringLiteral("ＭＳ ゴシック");
} // namespace

void substituteJapaneseFonts() {
    // The order is the preference. IPAGothic closes this list and opens the fixed one, and
    // IPAPGothic the reverse, so each family can fall back on the other's first choice.
    QFont::insertSubstitutions(kProportionalGothic,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
                                QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(
        kFixedGothic,
        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
         QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic"), QStringLiteral("IPAPGothic")});
}

void warnWithoutJapaneseFonts() {
    const QStringList faces =
        QFont::substitutes(kProportionalGothic) + QFont::substitutes(kFixedGothic);
    // One installed face from either list is enough to keep quiet.
    if (!firstInstalledFace(faces, QFontDatabase::families(QFontDatabase::Japanese)).isEmpty()) {
        return;
    }
    std::fputs("nupera-bench: warning: no Japanese Gothic font is installed; "
               "install the fonts-ipafont-gothic package\n",
               stderr);
}

// The candidates' order decides, not the installed list's: for ipagothic, vl gothic against VL
// Gothic, IPAGothic it yields IPAGothic, in the installed spelling.
QString firstInstalledFace(const QStringList& candidates, const QStringList& installed) {
    for (const QString& candidate : candidates) { // substitutes come lowercased
        const auto match =
            std::find_if(installed.cbegin(), installed.cend(), [&](const QString& name) {
                return name.compare(candidate, Qt::CaseInsensitive) == 0;
            });
        if (match != installed.cend()) {
            return *match;
        }
    }
    return {};
}

// The family itself when it is installed, else its first installed substitute, else the
// family as named, for the toolkit's own fallback.
QString FontFaces::renderedFace(const QString& family) {
    if (const auto known = faces_.constFind(family); known != faces_.cend()) {
        return *known;
    }
    QString face = firstInstalledFace(QStringList{family} + QFont::substitutes(family),
                                      QFontDatabase::families());
    if (face.isEmpty()) { // cppcheck-suppress knownConditionTrueFalse ; none installed
        face = family;
    }
    // A family without a match is kept too, under its own name, so the font database is searched
    // once for each family.
    faces_.insert(family, face);
    return face;
}

// An empty family or a size of zero or less leaves the toolkit's default for that part; weight and
// style hint are set regardless.
QFont FontFaces::toQFont(const Font& font) {
    QFont qfont;
    if (!font.family.empty()) {
        qfont.setFamily(renderedFace(toQString(font.family)));
    }
    if (font.pointSize > 0) {
        qfont.setPointSizeF(font.pointSize);
    }
    qfont.setWeight(QFont::Normal);
    qfont.setStyleHint(QFont::SansSerif);
    return qfont;
}

} // namespace ui::detail
