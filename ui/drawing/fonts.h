// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <string_view>

namespace ui::detail {

// The Japanese Gothic faces the layouts name, mapped to the free faces a Linux desktop has.
// Before any widget exists.
void substituteJapaneseFonts();

// The first of `candidates` that names one of the fonts fontconfig lists, by any of the names
// those fonts carry, as the toolkit knows it (one of `installed`); empty for none. Fontconfig
// names a font's family in the locale's language first (「IPA Pゴシック」 under Japanese,
// IPAPGothic elsewhere), and the toolkit lists it by that name alone.
QString firstInstalledFace(const QStringList& candidates, const QStringList& installed);

// Whether the text of `family`'s Japanese would be drawn in a font that has Japanese: the
// fonts fontconfig gives for the family and the Japanese language, as the toolkit falls back
// through them, in whatever language the desktop speaks.
bool drawsJapanese(const QString& family);

// The toolkit's fonts for the layouts' fonts. A layout's family is handed to the toolkit as the
// face that renders it, worked out once a family: that spares the toolkit working out a
// fallback list for a family no Linux desktop has before it takes the substitute.
class FontFaces {
public:
    // A face by name at a size in points, regular weight; an empty family, or no size, is the
    // toolkit's default.
    QFont toQFont(std::string_view family, double pointSize);

    // Without a Japanese face the layouts' Japanese texts show as empty boxes: says once what
    // to install.
    void warnWithoutJapaneseFonts();

private:
    QString renderedFace(const QString& family);

    QHash<QString, QString> faces_;
};

} // namespace ui::detail
