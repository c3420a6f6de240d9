// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/drawing/pictures.h"

#include "ui/core/failure.h"
#include "ui/core/pixel_grid.h"
#include "ui/core/qt_text.h"
#include "ui/drawing/picture_difference.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QScreen>

namespace ui::detail {

namespace {

// ":/pictures/frame0.png" -> ":/pictures/frame0@2x.png": the twice-size render beside a picture.
QString doubleSizeName(const QString& resource) {
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = resource.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1) {
        return resource + QStringLiteral("@2x");
    }
    return resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
}

// A reader of a picture resource as the format its name ends in. Named outright, with the
// format not guessed, the built-in decoder reads it; otherwise the reader would load every image
// format plugin installed to ask each whether it knows the format.
class PictureReader {
public:
    explicit PictureReader(const QString& resource)
        : reader_(resource, resource.section(QLatin1Char('.'), -1).toLatin1().toLower()) {
        reader_.setAutoDetectImageFormat(false);
    }

    QSize size() const { return reader_.size(); } // from the header alone
    QImage read() { return reader_.read(); }

private:
    QImageReader reader_;
};

} // namespace

PictureStore::Entry& PictureStore::entry(std::string_view resource) {
    if (const auto found = pictures_.find(resource); found != pictures_.end()) {
        return found->second;
    }
    Entry entry;
    entry.resource = toQString(resource);
    if (!QFile::exists(entry.resource)) {
        fail("load picture", resource);
    }
    if (const QString doubled = doubleSizeName(entry.resource); QFile::exists(doubled)) {
        entry.doubleSize = doubled;
    }
    // A picture that cannot be read fails here, at once, even when its pixels come later.
    const QSize size = PictureReader(entry.resource).size();
    if (!size.isValid() ||
        (!entry.doubleSize.isEmpty() && PictureReader(entry.doubleSize).size() != size * 2)) {
        fail("load picture", entry.resource.toStdString());
    }
    entry.size = size;
    Entry& kept = pictures_.emplace(std::string(resource), std::move(entry)).first->second;
    byPicture_.emplace(&kept.pixmap, &kept);
    return kept;
}

QPixmap PictureStore::made(const Entry& entry, qreal ratio) {
    const bool doubled = ratio > 1 && !entry.doubleSize.isEmpty();
    const QString& render = doubled ? entry.doubleSize : entry.resource;
    QImage image = PictureReader(render).read();
    if (image.isNull()) {
        fail("load picture", render.toStdString());
    }
    QPixmap loaded = QPixmap::fromImage(std::move(image));
    const qreal renderRatio = doubled ? 2 : 1;
    loaded.setDevicePixelRatio(renderRatio);
    if (!qFuzzyCompare(renderRatio, ratio)) {
        // Other densities: the same picture at the size the layout gives it, scaled smoothly.
        QPixmap scaled =
            loaded.scaled(entry.size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        loaded = std::move(scaled);
    }
    return loaded;
}

void PictureStore::decode(Entry& entry) {
    entry.pixmap = made(entry, qGuiApp->devicePixelRatio());
    entry.decoded = true;
}

const QPixmap* PictureStore::picture(std::string_view resource) {
    Entry& found = entry(resource);
    if (!found.decoded) {
        decode(found);
    }
    return &found.pixmap;
}

const QPixmap* PictureStore::deferredPicture(std::string_view resource) {
    return &entry(resource).pixmap;
}

void PictureStore::decodeDeferred() {
    for (auto& [resource, found] : pictures_) {
        if (!found.decoded) {
            decode(found);
        }
        for (const QScreen* screen : QGuiApplication::screens()) {
            atRatio(&found.pixmap, screen->devicePixelRatio());
        }
    }
}

std::vector<const QPixmap*> PictureStore::decodedAtRatio(qreal ratio) {
    std::vector<const QPixmap*> decoded;
    for (auto& [resource, found] : pictures_) {
        if (found.decoded) {
            decoded.push_back(&atRatio(&found.pixmap, ratio));
        }
    }
    return decoded;
}

const QPixmap& PictureStore::atRatio(const QPixmap* picture, qreal ratio) {
    const auto found = byPicture_.find(picture);
    if (found == byPicture_.end() || picture->isNull() ||
        qFuzzyCompare(picture->devicePixelRatio(), ratio)) {
        return *picture;
    }
    Entry& named = *found->second;
    for (const QPixmap& known : named.atOtherRatios) {
        if (qFuzzyCompare(known.devicePixelRatio(), ratio)) {
            return known;
        }
    }
    return named.atOtherRatios.emplace_back(made(named, ratio));
}

QRect PictureStore::changedArea(const QPixmap* from, const QPixmap* to) {
    const auto covered = [](const QPixmap* picture) {
        return picture != nullptr ? QRect(QPoint(0, 0), picture->deviceIndependentSize().toSize())
                                  : QRect();
    };
    if (from == to) {
        return {};
    }
    if (from == nullptr || to == nullptr || from->isNull() || to->isNull() ||
        from->devicePixelRatio() != to->devicePixelRatio()) {
        return covered(from).united(covered(to));
    }
    const auto key = std::less<>()(from, to) ? std::pair(from, to) : std::pair(to, from);
    if (const auto found = changedAreas_.find(key); found != changedAreas_.end()) {
        return found->second;
    }
    // From the pixmaps' own pixels to layout pixels, outwards: every device pixel that differs
    // lies inside.
    const QRect pixels = differingArea(from->toImage(), to->toImage());
    const QRect area =
        pixels.isEmpty() ? QRect() : layoutPixelsOf(pixels, from->devicePixelRatio());
    changedAreas_.emplace(key, area);
    return area;
}

} // namespace ui::detail
