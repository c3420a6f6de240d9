// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/windowing.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

namespace ui::detail {

// The Japanese Gothic faces the layouts name, mapped to the free faces a Linux desktop has.
// Before any widget exists.
void substituteJapaneseFonts();

// Without a Japanese face every text but START shows as empty boxes: says what to install.
void warnWithoutJapaneseFonts();

// The first of `candidates` among the `installed` font families, as installed; empty for none.
QString firstInstalledFace(const QStringList& candidates, const QStringList& installed);

// The toolkit's fonts for the layouts' fonts. A layout's family is handed to the toolkit as the
// face that renders it, worked out once a family: that spares the toolkit working out a
// fallback list for a family no Linux desktop has before it takes the substitute.
class FontFaces {
public:
    QFont toQFont(const Font& font);

private:
    QString renderedFace(const QString& family);

    QHash<QString, QString> faces_;
};

} // namespace ui::detail
