// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/drawing/fonts.h"

#include "ui/core/failure.h"
#include "ui/core/qt_text.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace ui::detail {

namespace {

// This exact spelling, full-width letters included, keys both the substitutions and the check in
// warnWithoutJapaneseFonts().
const QString kProportionalGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kFixedGothic = QStringLiteral("ＭＳ ゴシック");
const FcChar8* const kJapanese = reinterpret_cast<const FcChar8*>("ja");

// Fontconfig's objects are released by its own functions, not by delete.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
// Destroying a set also destroys the patterns in it, so strings and language sets read from them
// are valid only while the set lives.
struct FontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// A pattern that names only the family. Fontconfig copies the string, so `name` may go when the
// function returns.
Pattern familyPattern(const QString& family) {
    Pattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(name.constData()));
    return pattern;
}

// Every family name of every installed font that carries `family` among its names, whatever
// the language of each.
QStringList namesOfFontsNamed(const QString& family) {
    // The pattern selects the fonts, while the object set limits what is listed of each to its
    // family names.
    const Pattern pattern = familyPattern(family);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    const FontSet fonts(FcFontList(nullptr, pattern.get(), objects));
    FcObjectSetDestroy(objects);
    QStringList names;
    for (int font = 0; fonts != nullptr && font < fonts->nfont; ++font) {
        FcChar8* name = nullptr;
        // A font may carry several family names, one per language for instance. The index runs
        // until fontconfig has no further value, and each name is copied out because the set owns
        // it.
        for (int at = 0;
             FcPatternGetString(fonts->fonts[font], FC_FAMILY, at, &name) == FcResultMatch; ++at) {
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(name)));
        }
    }
    return names;
}

} // namespace

// Each list is in order of preference, and each ends with the other style's IPA face as a last
// resort. This must run before a FontFaces first looks up either family, since renderedFace()
// remembers its answer.
void substituteJapaneseFonts() {
    QFont::insertSubstitutions(kProportionalGothic,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
                                QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(
        kFixedGothic,
        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
         QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic"), QStringLiteral("IPAPGothic")});
}

// Candidate order decides, not the order of `installed`. Going through all of a font's names lets
// a candidate match when `installed` lists the font under another one: "ＭＳ ゴシック" can be found as
// "MS Gothic". The result is in the spelling of `installed`, or empty when no candidate is there.
QString firstInstalledFace(const QStringList& candidates, const QStringList& installed) {
    for (const QString& candidate : candidates) {
        for (const QString& name : namesOfFontsNamed(candidate)) {
            const auto listed =
                std::find_if(installed.cbegin(), installed.cend(), [&](const QString& known) {
                    return known.compare(name, Qt::CaseInsensitive) == 0;
                });
            if (listed != installed.cend()) {
                return *listed;
            }
        }
    }
    return {};
}

// Asks for fontconfig's fallback order for the family with Japanese wanted, and looks for a font
// in it that covers the language. The answer is therefore true also when only a fallback font, not
// the family itself, has Japanese.
bool drawsJapanese(const QString& family) {
    const Pattern pattern = familyPattern(family);
    FcLangSet* japanese = FcLangSetCreate();
    FcLangSetAdd(japanese, kJapanese);
    FcPatternAddLangSet(pattern.get(), FC_LANG, japanese);
    // The pattern holds its own copy of the language set, so this one is released here.
    FcLangSetDestroy(japanese);
    // Fontconfig expects both substitutions on a pattern before it is sorted: first the configured
    // rules, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FontSet fonts(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
    for (int font = 0; fonts != nullptr && font < fonts->nfont; ++font) {
        FcLangSet* languages = nullptr;
        // Only full coverage of the language counts. The language set belongs to the font's
        // pattern and is not freed here.
        if (FcPatternGetLangSet(fonts->fonts[font], FC_LANG, 0, &languages) == FcResultMatch &&
            FcLangSetHasLang(languages, kJapanese) == FcLangEqual) {
            return true;
        }
    }
    return false;
}

// Both Gothic families must be able to show Japanese, otherwise one warning goes to stderr and the
// program carries on. The lookups also fill the cache in renderedFace().
void FontFaces::warnWithoutJapaneseFonts() {
    if (drawsJapanese(renderedFace(kProportionalGothic)) &&
        drawsJapanese(renderedFace(kFixedGothic))) {
        return;
    }
    std::fputs("nupera-bench: warning: no Japanese Gothic font is installed; "
               "install the fonts-ipafont-gothic package\n",
               stderr);
}

// The family itself when it is installed, else its first installed substitute, else the
// family as named, for the toolkit's own fallback.
QString FontFaces::renderedFace(const QString& family) {
    // Resolving a family asks fontconfig about each candidate in turn, so every answer is kept,
    // including a fall back to the name itself. A font installed later goes unnoticed for a family
    // already looked up.
    if (const auto known = faces_.constFind(family); known != faces_.cend()) {
        return *known;
    }
    // The family comes first in the list, so a substitute is used only when the family itself is
    // not installed.
    QString face = firstInstalledFace(QStringList{family} + QFont::substitutes(family),
                                      QFontDatabase::families());
    if (face.isEmpty()) { // cppcheck-suppress knownConditionTrueFalse ; none installed
        face = family;
    }
    faces_.insert(family, face);
    return face;
}

// An empty family or a size that is not positive leaves the toolkit's default for that property.
QFont FontFaces::toQFont(std::string_view family, double pointSize) {
    QFont qfont;
    if (!family.empty()) {
        qfont.setFamily(renderedFace(toQString(family)));
    }
    if (pointSize > 0) {
        qfont.setPointSizeF(pointSize);
    }
    qfont.setWeight(QFont::Normal);
    // The hint guides the toolkit's choice when the named family is not available.
    qfont.setStyleHint(QFont::SansSerif);
    return qfont;
}

} // namespace ui::detail
