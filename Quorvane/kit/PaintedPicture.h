// SPDX-FileCopyrightText: 2026 Velliscor Studio
// SPDX-License-Identifier: LicenseRef-Proprietary
#pragma once

#include <QList>
#include <QQuickItem>
#include <QRect>
#include <QtQml/qqmlregistration.h>

class QPainter;

/**
 * @brief An item whose picture is painted once per size and look, as a QQuickPaintedItem's is,
 * and handed to the scene graph as one texture made from the painted image.
 *
 * A QQuickPaintedItem under the software renderer keeps its picture twice for as long as it lives
 * (the node's pixmap, and the texture made from it, which its first painting copies away from).
 * Rims and shadows cover whole cards and sheets, so that was megabytes held for pictures that
 * seldom change. The picture is painted as the painted item's is (its size rounded to whole
 * points, times the device pixel ratio, painted smoothly when antialiased) and drawn over the same
 * rounded size, so it looks the same. A picture that animates paints a new image for each frame
 * and lets the last one go, so it too is held once, where the painted item would hold its frame
 * twice (a full-window background is a megabyte a copy). A border (a card's rim) keeps only the
 * strips along its edges, painted as their part of the whole, and not its clear middle. A picture
 * whose columns are alike but near its sides (a vertical gradient in a rounded rectangle) keeps its
 * two sides and one column of its middle, stretched across: a full-window background held as a
 * few kilobytes rather than a megabyte, or four at twice the pixels, and a border's top and
 * bottom strips as their corners and one column. One whose rows are alike too but near its top and
 * bottom (a rectangle's soft shadow) keeps its four corners, a row of each side and a column of
 * each end, and one pixel of its middle, all stretched across.
 *
 * A tall picture is handed over in bands of fewer rows than the raster engine shares out among its
 * worker threads (96): under the software renderer a full-window picture is copied again on every
 * frame that repaints the window, and waking those threads for it costs the GUI thread more than
 * copying the rows itself. The bands are views of the one painted image, not copies of its rows,
 * and the image keeps only its pixels, not the engine that painted them.
 */
class PaintedPicture : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedPicture(QQuickItem *parent = nullptr);

    /// Paints the picture in item coordinates onto a transparent image.
    virtual void paint(QPainter *painter) = 0;
    /// Something the picture shows changed: it is painted again for the next frame.
    void redraw();

    /// The parts of a picture of that many pixels to paint and keep: the whole, or, when nothing
    /// lies deeper than `depth` pixels inside its edges, the four strips along them (none when
    /// `depth` is negative or the strips would meet).
    [[nodiscard]] static QList<QRect> inkedStrips(QSize pixels, int depth);
    /// A part of a picture that is painted and kept (`painted`), and the pixels it covers
    /// (`shown`): the same, or, for the one column kept of an alike middle, the whole middle.
    struct Piece
    {
        QRect painted;
        QRect shown;

        bool operator==(const Piece &) const = default;
    };
    /// The parts of a picture of that many pixels whose columns are all alike but for the `side`
    /// pixels nearest its left and right edges: those two sides, and its first middle column shown
    /// across the middle; the whole when `side` is negative or no middle lies between the sides.
    [[nodiscard]] static QList<Piece> stretchedColumns(QSize pixels, int side);
    /// The same for rows: a picture alike from top to bottom but for the `end` pixels nearest its
    /// top and bottom edges keeps those two ends and its first middle row, shown down the middle.
    [[nodiscard]] static QList<Piece> stretchedRows(QSize pixels, int end);
    /// The pieces of a picture of that many pixels to paint and keep: its strips (`inkedStrips`),
    /// each strip across its whole width kept as its sides and one stretched column
    /// (`stretchedColumns`) when `side` is not negative, and each strip down its whole height as
    /// its ends and one stretched row (`stretchedRows`) when `end` is not negative; top to bottom,
    /// left to right within a strip.
    [[nodiscard]] static QList<Piece> keptPieces(QSize pixels, int depth, int side, int end = -1);
    /// The most rows of pixels one band of a picture holds.
    static constexpr int kBandRows = 95;
    /// A piece of a picture cut across into bands of at most `kBandRows` rows, top to bottom.
    [[nodiscard]] static QList<QRect> bands(const QRect &piece);

protected:
    /// How far inside its edges, in points, the picture may draw anything; a negative depth (the
    /// default) when it may draw anywhere. A border says how deep it is, and its clear middle is
    /// neither painted nor kept.
    [[nodiscard]] virtual qreal inkDepth() const;
    /// How far in from its left and right edges, in points, the picture's columns may differ; a
    /// negative width (the default) when they may differ anywhere. Between its sides every column
    /// must be alike: one is painted, kept and stretched unsmoothed across the rest. With an ink depth, the
    /// strips along its top and bottom are so kept.
    [[nodiscard]] virtual qreal sideWidth() const;
    /// How far in from its top and bottom edges, in points, the picture's rows may differ; a
    /// negative height (the default) when they may differ anywhere. Between its ends every row must
    /// be alike: one is painted, kept and stretched unsmoothed down the rest.
    [[nodiscard]] virtual qreal endHeight() const;

    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool m_stale = true;
};
