#pragma once

#include "print/labelprintoptions.h"

#include "generation/batchsettings.h"
#include "labels/labelcanvases.h"
#include "labels/labeloptions.h"

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPagedPaintDevice;
class QPainter;

// The pages of a batch's labels: one label per code in batch order, each drawn by putting its
// code on the label canvas in use with the label preview and rendering that canvas, scaled to the
// label's size: frame lines and the symbol's modules as filled rectangles, the texts as text in
// the label fonts. Everything that could stop a document half made is decided when it is built,
// before a page exists: the batch's refusals, the label size, the sheet's fit and gaps.
class LabelDocument
{
public:
    LabelDocument(const BatchSettings &settings, const LabelOptions &options, const LabelPrintOptions &print,
                  const LabelCanvases &canvases);

    // Why these labels cannot be printed so, in plain words naming the value; empty when they can.
    const QString &refusal() const { return m_refusal; }

    // The page every label is drawn on (portrait or landscape as the paper lies), no margins.
    QPageLayout pageLayout() const;
    QSizeF pageSizeMm() const { return m_pageMm; }
    QSizeF labelSizeMm() const { return m_labelMm; }
    // Where the labels of one page go, in millimetres from the page's top left corner, row by row.
    const QVector<QRectF> &placesMm() const { return m_places; }
    // The symbol's module edge on the printed label: smallest and largest in the batch.
    double smallestModuleMm() const { return m_smallestModuleMm; }
    double largestModuleMm() const { return m_largestModuleMm; }

    // Draws every label on device, whose painter is active with pageLayout() in force, starting
    // on its current (first) page. False when a label could not be drawn (failure() says which);
    // a document without refusal is always drawn whole.
    bool paint(QPainter &painter, QPagedPaintDevice &device);
    const QString &failure() const { return m_failure; }
    qint64 labelsDrawn() const { return m_labels; }
    qint64 pagesDrawn() const { return m_pages; }

private:
    QString check();

    const BatchSettings m_settings;
    const LabelOptions m_options;
    const LabelPrintOptions m_print;
    const LabelCanvases m_canvases;

    QString m_refusal;
    QSizeF m_labelMm;
    QSizeF m_pageMm;
    QVector<QRectF> m_places;
    double m_scale = 0; // millimetres per canvas pixel
    double m_smallestModuleMm = 0;
    double m_largestModuleMm = 0;

    QString m_failure;
    qint64 m_labels = 0;
    qint64 m_pages = 0;
};
