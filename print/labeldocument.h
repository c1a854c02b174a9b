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

#include <functional>

class LabelPreview;
struct LabelCall;
class QPagedPaintDevice;
class QPainter;
class QTransform;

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
    // Asked between two labels while paint() draws: true stops the drawing there (a signal that
    // ends the program); paint() then fails, with stopped() set.
    void setStopCheck(std::function<bool()> stopRequested) { m_stopRequested = std::move(stopRequested); }
    bool stopped() const { return m_stopped; }

    // The labels and pages of the document: one page per label on a roll, one per placesMm() labels
    // on a sheet (the last one may hold fewer).
    qint64 labelCount() const { return m_labelCount; }
    qint64 pageCount() const;
    // Draws page `page` (from 0) alone, `toDevice` taking millimetres from the page's top left
    // corner to the painter's device: what a preview shows, drawn as it is shown, one page at a
    // time whatever the size of the batch. False, with failure(), when a label could not be drawn.
    // The canvases then show the page's labels: settleCanvases() puts the batch's last ones back.
    bool paintPage(QPainter &painter, qint64 page, const QTransform &toDevice);
    // Puts the batch's last labels back on the canvases, as paint() and a batch leave them.
    void settleCanvases();
    qint64 labelsDrawn() const { return m_labels; }
    qint64 pagesDrawn() const { return m_pages; }

private:
    QString check();
    // Draws `call` at place `place` of the page through `preview`; false when it has no symbol.
    bool drawLabel(QPainter &painter, LabelPreview &preview, const LabelCall &call, int place,
                   const QTransform &toDevice);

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
    qint64 m_labelsPerDevice = 0;
    qint64 m_labelCount = 0;

    QString m_failure;
    std::function<bool()> m_stopRequested;
    bool m_stopped = false;
    qint64 m_labels = 0;
    qint64 m_pages = 0;
};
